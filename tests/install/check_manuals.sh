#!/usr/bin/env bash
# Installs a build into a staging prefix and reads its manual pages with man: each renders
# without a warning from the formatter, names its program, and names every command and option
# that the program's own --help names; man finds them by name in the installed folder, and
# domicra-launch(1) leads to domicra(1).
# Usage: check_manuals.sh BUILD_DIR WORK_DIR SOURCE_DIR HAVE_GUI
set -euo pipefail
build=$1 work=$2 src=$3 gui=$4
here=$(cd "$(dirname "$0")" && pwd)

fail() { echo "FAIL: $*" >&2; exit 1; }
step() { echo "== $*"; }
command -v man >/dev/null || fail "man is missing (scripts/apt-packages.txt lists man-db)"

rm -rf -- "$work"
mkdir -p -- "$work"
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log"; fail "install"; }
mandir="$prefix/share/man"
export MANWIDTH=80 LC_ALL=C.UTF-8 MANPAGER=cat PAGER=cat

# The page as a reader sees it; the formatter's warnings fail the page. Its words are then read
# from a copy set wide and without hyphenation, so no name is broken across lines.
render() {
  local page=$1 out=$2
  man --warnings -l "$page" >"$out" 2>"$out.err" || { cat "$out.err"; fail "man -l $page"; }
  [ ! -s "$out.err" ] || { cat "$out.err"; fail "man -l $page warns"; }
  [ -s "$out" ] || fail "$page renders empty"
  MANWIDTH=250 man --nh --nj -l "$page" >"$out" 2>/dev/null || fail "man -l $page, wide"
}
# The word stands in the page as a word of its own.
names() { grep -q -E -- "(^|[^a-z-])$2([^a-z-]|\$)" "$1" || fail "$(basename "$1") does not name $2"; }

step "domicra-site(1)"
page="$mandir/man1/domicra-site.1"
[ -f "$page" ] || fail "domicra-site(1) is not installed"
render "$page" "$work/domicra-site.txt"
grep -q -E '^ +domicra-site - ' "$work/domicra-site.txt" || fail "domicra-site(1) has no NAME line"
site="$prefix/bin/domicra-site"
commands=$(bash "$here/help_options.sh" "$site")
[ -n "$commands" ] || fail "domicra-site --help names no commands"
# The style options have a section of their own, which an entry names.
awk '/^STYLE OPTIONS/ { on = 1; next } /^[A-Z]/ { on = 0 } on' "$work/domicra-site.txt" >"$work/style.txt"
[ -s "$work/style.txt" ] || fail "domicra-site(1) has no STYLE OPTIONS section"
for command in $commands; do
  # Each command has its own entry in COMMANDS (up to the next entry or section), which names
  # every option the help gives it.
  awk -v c="$command" '/^COMMANDS/ { on = 1; next } /^[A-Z]/ { on = 0 }
    on && /^       [a-z]/ { mine = ($1 == c) } on && mine' "$work/domicra-site.txt" >"$work/entry-$command.txt"
  [ -s "$work/entry-$command.txt" ] || fail "domicra-site(1) has no entry for $command"
  for option in $(bash "$here/help_options.sh" "$site" "$command"); do
    if grep -q 'STYLE OPTIONS' "$work/entry-$command.txt" && grep -q -E -- "(^|[^a-z-])$option([^a-z-]|\$)" "$work/style.txt"; then
      continue
    fi
    names "$work/entry-$command.txt" "$option"
  done
  echo "$command: $(bash "$here/help_options.sh" "$site" "$command" | tr '\n' ' ')"
done
for option in $("$site" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
  names "$work/domicra-site.txt" "$option"
done

if [ "$gui" = 1 ]; then
  step "domicra(1)"
  page="$mandir/man1/domicra.1"
  [ -f "$page" ] || fail "domicra(1) is not installed"
  render "$page" "$work/domicra.txt"
  grep -q -E '^ +domicra - ' "$work/domicra.txt" || fail "domicra(1) has no NAME line"
  options=$(QT_QPA_PLATFORM=offscreen "$prefix/bin/domicra" --help | grep -o -- '--[a-z][a-z-]*' | sort -u)
  [ -n "$options" ] || fail "domicra --help names no options"
  for option in $options; do names "$work/domicra.txt" "$option"; done
  names "$work/domicra.txt" domicra-launch
  echo "domicra: $(echo $options)"
fi

step "man finds the pages by name"
for name in domicra-site domicra domicra-launch; do
  [ "$name" != domicra-site ] && [ "$gui" != 1 ] && continue
  man -M "$mandir" "$name" >"$work/by-name.txt" 2>"$work/by-name.err" || { cat "$work/by-name.err"; fail "man $name"; }
  expected=$name
  [ "$name" = domicra-launch ] && expected=domicra  # the launcher's page is domicra(1)
  grep -q -E "^ +$expected - " "$work/by-name.txt" || fail "man $name does not show $expected(1)"
  echo "man $name: $expected(1)"
done

echo "manual check passed"
