#!/usr/bin/env bash
# Prints what bash completion offers, sorted, one a line, for a command line typed up to its
# end, with the completions found as bash-completion finds installed ones (XDG_DATA_DIRS).
# Bash splits the line into words at blanks and, as its COMP_WORDBREAKS says, around "=".
# Usage: complete_line.bash 'domicra-site generate --st'
line=$1
for script in /usr/share/bash-completion/bash_completion \
              "$(pkg-config --variable=datadir bash-completion 2>/dev/null)/bash-completion/bash_completion"; do
  [ -f "$script" ] && break
done
# shellcheck disable=SC1090
source "$script" || { echo "cannot read $script" >&2; exit 3; }

read -r -a parts <<<"$line"
COMP_WORDS=()
for part in "${parts[@]}"; do
  if [[ $part == --*=* ]]; then
    COMP_WORDS+=("${part%%=*}" "=")
    [[ -n ${part#*=} ]] && COMP_WORDS+=("${part#*=}")
  else
    COMP_WORDS+=("$part")
  fi
done
[[ $line == *' ' ]] && COMP_WORDS+=("")
COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
COMP_LINE=$line
COMP_POINT=${#line}
COMP_TYPE=9
COMP_KEY=9

program=${COMP_WORDS[0]}
__load_completion "$program" || { echo "no completion found for $program" >&2; exit 3; }
registered=$(complete -p "$program") || exit 3
function=$(sed -n 's/.* -F \([^ ]*\) .*/\1/p' <<<"$registered")
[ -n "$function" ] || { echo "no completion function in: $registered" >&2; exit 3; }
COMPREPLY=()
"$function" "$program" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
[ ${#COMPREPLY[@]} -eq 0 ] || printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort
