#!/usr/bin/env bash
# What `domicra-site --help` says: with no argument the commands, one a line; with a command the
# options it takes (those in its part of the text, and the style options where it names them).
# Usage: help_options.sh DOMICRA_SITE [COMMAND]
site=$1 command=${2-}
help=$("$site" --help) || exit 1
if [ -z "$command" ]; then
  awk '/^Commands:/ { on = 1; next } /^[^ ]/ { on = 0 } on && /^  [a-z]/ { print $1 }' <<<"$help"
  exit 0
fi
block=$(awk -v c="$command" '/^Commands:/ { on = 1; next } /^[^ ]/ { on = 0; mine = 0 }
  on && /^  [a-z]/ { mine = ($1 == c) } on && mine' <<<"$help")
[ -n "$block" ] || { echo "the help has no command $command" >&2; exit 1; }
{
  grep -o -- '--[a-z][a-z-]*' <<<"$block"
  if grep -q '\[STYLE OPTIONS\]' <<<"$block"; then
    awk '/^Style options/ { on = 1; next } /^[^ ]/ { on = 0 } on' <<<"$help" | grep -o -- '--[a-z][a-z-]*'
  fi
} | LC_ALL=C sort -u
