#!/usr/bin/env bash
# Installs a build into a staging prefix and checks the installed shell completions in bash, as
# bash-completion loads them on first use: the commands and each command's options are those
# that `domicra-site --help` names, option values, and the files each place takes, on a table of
# command lines typed in a folder of sample files. The zsh and fish files are checked by their
# shells when those are installed.
# Usage: check_completion.sh BUILD_DIR WORK_DIR SOURCE_DIR
set -euo pipefail
build=$1 work=$2 src=$3
here=$(cd "$(dirname "$0")" && pwd)

fail() { echo "FAIL: $*" >&2; exit 1; }
step() { echo "== $*"; }

rm -rf -- "$work"
mkdir -p -- "$work"
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log"; fail "install"; }
site="$prefix/bin/domicra-site"
[ -f "$prefix/share/bash-completion/completions/domicra-site" ] || fail "the bash completion is not installed"

# The installed completions, and only those: the user's own and the system's stay out.
export XDG_DATA_DIRS="$prefix/share" HOME="$work/home" BASH_COMPLETION_USER_DIR="$work/home/none"
mkdir -p -- "$HOME"
files="$work/files"
mkdir -p -- "$files/sub"
touch -- "$files/a.qvt" "$files/B.QVT" "$files/page.html" "$files/flyer.pdf" "$files/notes.txt" "$files/listings.json" "$files/L.CSV"

offered() { (cd "$files" && bash "$here/complete_line.bash" "$1") | tr '\n' ' ' | sed 's/ $//'; }
check() {
  local line=$1 expected=$2 got
  got=$(offered "$line") || fail "completing '$line' failed"
  [ "$got" = "$expected" ] || fail "'$line' offers [$got], expected [$expected]"
  echo "'$line' -> $got"
}
words() { LC_ALL=C sort -u | tr '\n' ' ' | sed 's/ $//'; }

step "commands and options, as the help names them"
commands=$(bash "$here/help_options.sh" "$site" | words)
[ -n "$commands" ] || fail "no commands in domicra-site --help"
check "domicra-site " "$commands"
check "domicra-site -" "--help --quiet --version"
check "domicra-site --quiet gen" "generate"
for command in $commands; do
  check "domicra-site $command --" "$({ bash "$here/help_options.sh" "$site" "$command"; echo --help; echo --quiet; } | words)"
  check "domicra-site ${command:0:3}" "$command"
done

step "option values and files"
while IFS='|' read -r line expected; do
  check "$line" "$expected"
done <<'CASES'
domicra-site generate --style |classic modern
domicra-site batch --style=m|modern
domicra-site flyer a.qvt out.pdf --paper |a4 letter
domicra-site show |B.QVT a.qvt sub
domicra-site show --format |reso
domicra-site import --format |csv reso
domicra-site export --format=|csv reso
domicra-site import |L.CSV listings.json sub
domicra-site import --pictures-dir |sub
domicra-site import listings.json |
domicra-site export |B.QVT a.qvt sub
domicra-site export --output |L.CSV listings.json sub
domicra-site set --output |B.QVT a.qvt sub
domicra-site set a.qvt --currency |
domicra-site generate --currency |
domicra-site publish --timeout |
domicra-site show a.qvt |
domicra-site set |B.QVT a.qvt sub
domicra-site set -- |B.QVT a.qvt sub
domicra-site generate a.qvt |page.html sub
domicra-site generate --data-folder sub a.qvt |page.html sub
domicra-site generate --data-folder=sub --open a.qvt |page.html sub
domicra-site generate --data-folder |sub
domicra-site generate --site-address |
domicra-site flyer a.qvt |flyer.pdf sub
domicra-site batch --out-dir sub a.qvt |B.QVT a.qvt sub
domicra-site batch --out-dir sub |B.QVT L.CSV a.qvt listings.json sub
domicra-site batch --out-dir sub listings.json |
domicra-site publish |sub
domicra-site publish --identity |B.QVT L.CSV a.qvt flyer.pdf listings.json notes.txt page.html sub
domicra |B.QVT a.qvt sub
domicra -|-- --help --version
domicra a.qvt |
domicra --version |
domicra-launch |B.QVT a.qvt sub
CASES

step "zsh and fish files"
for shell in zsh fish; do
  if command -v "$shell" >/dev/null; then
    case $shell in
      zsh) zsh -n "$prefix/share/zsh/vendor-completions/_domicra-site" || fail "zsh syntax" ;;
      fish)
        fish --no-execute "$prefix/share/fish/vendor_completions.d/domicra-site.fish" || fail "fish syntax"
        # fish loads the completion of a command it finds on the PATH from its vendor folders.
        while IFS='|' read -r line expected; do
          got=$(cd "$files" && PATH="$prefix/bin:$PATH" fish -c "complete -C '$line'" | cut -f1 | words)
          [ "$got" = "$expected" ] || fail "fish: '$line' offers [$got], expected [$expected]"
          echo "fish: '$line' -> $got"
        done <<'CASES'
domicra-site gen|generate
domicra-site generate --st|--style
domicra-site flyer a.qvt --paper |a4 letter
domicra-site publish --dr|--dry-run
domicra-site import --format |csv reso
domicra-site show --format |reso
CASES
        ;;
    esac
    echo "$shell: read"
  else
    [ -f "$prefix/share/zsh/vendor-completions/_domicra-site" ] || fail "the zsh completion is not installed"
    [ -f "$prefix/share/fish/vendor_completions.d/domicra-site.fish" ] || fail "the fish completion is not installed"
    echo "$shell is not installed here: its file is installed, not read"
  fi
done

echo "completion check passed"
