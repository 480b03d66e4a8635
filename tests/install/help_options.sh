#!/usr/bin/env bash
# What `domicra-site --help` says: with no argument the commands, one a line; with a command the
# options of `domicra-site COMMAND --help` (its "Options:" part) but the global ones, --help and
# --quiet, which every command takes.
# Usage: help_options.sh DOMICRA_SITE [COMMAND]
site=$1 command=${2-}
if [ -z "$command" ]; then
  help=$("$site" --help) || exit 1
  awk '/^Commands:/ { on = 1; next } /^[^ ]/ { on = 0 } on && /^  [a-z]/ { print $1 }' <<<"$help"
  exit 0
fi
help=$("$site" "$command" --help) || { echo "the help has no command $command" >&2; exit 1; }
awk '/^Options:/ { on = 1; next } /^[^ ]/ { on = 0 } on && /^  -/' <<<"$help" |
  grep -o -- '--[a-z][a-z-]*' | grep -v -x -e --help -e --quiet | LC_ALL=C sort -u
