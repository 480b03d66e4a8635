#!/usr/bin/env bash
# Installs a build into a staging prefix and checks, as a user would meet it:
#   1. the layout: programs, data folder, manual, sample, translations, desktop entry and icons;
#   2. the launcher, with a stand-in program that records where it was started: the per-user
#      folder is made and filled on first start, a later start keeps the user's own files and
#      brings back missing ones, XDG_DATA_HOME is honoured, a moved or linked install still works;
#   3. the real desktop program started through the desktop entry's command line (offscreen),
#      running in the per-user folder;
#   4. the installed domicra-site generating the sample's site from the per-user folder;
#   5. its media module (pictures, flyer, SFTP) loaded from where it is installed, and only then.
# Usage: check_install.sh BUILD_DIR WORK_DIR SOURCE_DIR HAVE_GUI
set -euo pipefail
build=$1 work=$2 src=$3 gui=$4

fail() { echo "FAIL: $*" >&2; exit 1; }
step() { echo "== $*"; }
same() { cmp -s -- "$1" "$2" || fail "$2 differs from $1"; }

rm -rf -- "$work"
mkdir -p -- "$work/tmp"
chmod 700 "$work/tmp"
# The program's single-instance lock lives in these folders: keep it apart from any other copy.
export TMPDIR="$work/tmp" XDG_RUNTIME_DIR="$work/tmp"
prefix="$work/prefix"

step "cmake --install into $prefix"
cmake --install "$build" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log"; fail "install"; }
data="$prefix/share/domicra"

step "layout"
programs=(domicra-site domicra-launch)
[ "$gui" = 1 ] && programs+=(domicra)
for p in "${programs[@]}"; do
  [ -x "$prefix/bin/$p" ] || fail "bin/$p is missing or not executable"
done
n=0
for gif in "$src"/data/Domicra_Images/*.gif; do
  same "$gif" "$data/Domicra_Images/$(basename "$gif")"
  n=$((n + 1))
done
[ "$n" -eq 11 ] || fail "expected the 11 site images, the source has $n"
if [ -f "$src/data/QV_Domicra.PDF" ]; then
  same "$src/data/QV_Domicra.PDF" "$data/QV_Domicra.PDF"
  [ "$(head -c 5 "$data/QV_Domicra.PDF")" = "%PDF-" ] || fail "the manual is not a PDF"
fi
same "$src/examples/Sample.qvt" "$data/examples/Sample.qvt"
# Every picture the sample names is installed under the same relative path.
pictures=$(tr -d '\r' <"$data/examples/Sample.qvt" | sed -n 's/^##RE_[A-Z_0-9]* *= \(examples\/.*\.jpg\)$/\1/p')
[ "$(echo "$pictures" | wc -l)" -eq 9 ] || fail "the sample should name nine pictures: $pictures"
for pic in $pictures; do
  same "$src/$pic" "$data/$pic"
done
if [ "$gui" = 1 ]; then
  # The window's translations, as lrelease made them at build.
  for lang in de es; do
    same "$build/stage/translations/domicra_$lang.qm" "$data/translations/domicra_$lang.qm"
    [ "$(head -c 4 "$data/translations/domicra_$lang.qm" | od -An -tx1 | tr -d ' ')" = 3cb86418 ] ||
      fail "domicra_$lang.qm is not a Qt translation file"
  done
fi
desktop="$prefix/share/applications/domicra.desktop"
[ -f "$desktop" ] || fail "no desktop entry"
for size in 16 24 32 48 64 128 256; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/domicra.png"
  [ "$(head -c 4 "$icon" | tail -c 3)" = "PNG" ] || fail "$icon is missing or not a PNG"
done

step "desktop entry"
entry() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(entry Type)" = Application ] || fail "Type is not Application"
[ "$(entry Icon)" = domicra ] || fail "Icon does not name the installed icon"
exec_line=$(entry Exec)
[ "${exec_line%% *}" = domicra-launch ] || fail "Exec does not start the launcher: $exec_line"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$desktop" || fail "desktop-file-validate"
fi

step "launcher with a stand-in program"
# A moved copy of the installation whose program records its folder, its arguments and the
# files it finds there.
moved="$work/moved"
cp -a -- "$prefix" "$moved"
cat >"$moved/bin/domicra" <<'STUB'
#!/bin/sh
{ pwd; echo "args: $*"; } >"$STUB_LOG"
STUB
chmod +x "$moved/bin/domicra"
mkdir -p -- "$work/links"
ln -s -- "$moved/bin/domicra-launch" "$work/links/domicra-launch"
export STUB_LOG="$work/stub.log"

home="$work/home"
mkdir -p -- "$home"
run_launcher() { env -u XDG_DATA_HOME HOME="$home" "$@"; }

(cd "$work" && run_launcher "$work/links/domicra-launch" one two) || fail "launcher exit status $?"
user="$home/.local/share/Domicra"
[ "$(sed -n 1p "$STUB_LOG")" = "$user" ] || fail "program started in $(sed -n 1p "$STUB_LOG"), not $user"
# The arguments are passed on; a relative project name still means the folder the launcher
# started in, though the program runs in the user's folder.
while IFS='|' read -r given passed; do
  # shellcheck disable=SC2086
  (cd "$work" && run_launcher "$work/links/domicra-launch" $given) || fail "launcher with $given"
  [ "$(sed -n 2p "$STUB_LOG")" = "args: ${passed//WORK/$work}" ] ||
    fail "'$given' was passed on as '$(sed -n 2p "$STUB_LOG")', expected 'args: ${passed//WORK/$work}'"
done <<'CASES'
one two|WORK/one WORK/two
/abs/house.qvt|/abs/house.qvt
--version|--version
-- -odd.qvt|-- WORK/-odd.qvt
sub/../house.qvt|WORK/sub/../house.qvt
CASES
(cd "$moved/share/domicra" && find . -type f) | while IFS= read -r f; do
  same "$moved/share/domicra/$f" "$user/$f"
done || exit 1

# A later start keeps what the user has, restores what is missing and refreshes the manual.
printf 'own logo' >"$user/Domicra_Images/qv_logo.gif"
printf 'settings' >"$user/QV_Domicra.INI"
rm -- "$user/examples/Sample/agent.jpg"
have_manual=0
if [ -f "$moved/share/domicra/QV_Domicra.PDF" ]; then
  have_manual=1
  printf 'old manual' >"$user/QV_Domicra.PDF"
fi
run_launcher "$moved/bin/domicra-launch" || fail "second start"
[ "$(cat "$user/Domicra_Images/qv_logo.gif")" = "own logo" ] || fail "the user's own logo was replaced"
[ "$(cat "$user/QV_Domicra.INI")" = settings ] || fail "the settings file was touched"
same "$moved/share/domicra/examples/Sample/agent.jpg" "$user/examples/Sample/agent.jpg"
[ "$have_manual" = 0 ] || same "$moved/share/domicra/QV_Domicra.PDF" "$user/QV_Domicra.PDF"

xdg="$work/xdg"
env HOME="$home" XDG_DATA_HOME="$xdg" "$moved/bin/domicra-launch" || fail "start with XDG_DATA_HOME"
[ "$(sed -n 1p "$STUB_LOG")" = "$xdg/Domicra" ] || fail "XDG_DATA_HOME not honoured"
[ -f "$xdg/Domicra/examples/Sample.qvt" ] || fail "XDG_DATA_HOME folder not filled"

rm -- "$moved/bin/domicra"
if run_launcher "$moved/bin/domicra-launch" 2>"$work/missing.err"; then fail "started without a program"; fi
grep -q "missing" "$work/missing.err" || fail "no message when the program is missing"

if [ "$gui" = 1 ]; then
  step "desktop program started from the desktop entry"
  ghome="$work/gui-home"
  gxdg="$work/gui-xdg"
  mkdir -p -- "$ghome"
  # No file to open: the field codes go, as a launcher drops them.
  argv=()
  for word in $exec_line; do
    case $word in %[fFuU]) ;; *) argv+=("$word") ;; esac
  done
  env PATH="$prefix/bin:$PATH" HOME="$ghome" XDG_DATA_HOME="$gxdg" QT_QPA_PLATFORM=offscreen \
    "${argv[@]}" >"$work/gui.out" 2>&1 &
  pid=$!
  started=0
  for _ in $(seq 1 300); do
    if [ "$(readlink -f "/proc/$pid/exe" 2>/dev/null)" = "$(readlink -f "$prefix/bin/domicra")" ]; then
      started=1
      break
    fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  [ "$started" = 1 ] || { cat "$work/gui.out"; fail "domicra did not start"; }
  sleep 2
  kill -0 "$pid" 2>/dev/null || { cat "$work/gui.out"; fail "domicra ended by itself right after starting"; }
  cwd=$(readlink -f "/proc/$pid/cwd")
  kill -TERM "$pid"
  wait "$pid" 2>/dev/null || true
  [ "$cwd" = "$(readlink -f "$gxdg/Domicra")" ] || fail "domicra runs in $cwd, not in the per-user folder"
  same "$data/examples/Sample.qvt" "$gxdg/Domicra/examples/Sample.qvt"
  [ "$have_manual" = 0 ] || same "$data/QV_Domicra.PDF" "$gxdg/Domicra/QV_Domicra.PDF"
  for gif in "$data"/Domicra_Images/*.gif; do
    same "$gif" "$gxdg/Domicra/Domicra_Images/$(basename "$gif")"
  done
fi

# grep -q reads from a string, not a pipe: with pipefail, a writer cut off by grep's early exit
# would fail the test on a busy machine.
if grep -q generate <<<"$("$prefix/bin/domicra-site" --help)"; then
  step "installed domicra-site writes the sample's site as the program would, from a per-user folder"
  # The desktop program's data folder is the folder it starts in; the sample's picture paths are
  # relative to it.
  folder="$xdg/Domicra"
  site="$work/site"
  (cd "$folder" && "$prefix/bin/domicra-site" generate --data-folder "$folder" examples/Sample.qvt "$site/index.html") \
    || fail "generate"
  for page in index.html _calculator.html _realtor.html _gallery.html _area.html _plan.html; do
    [ -s "$site/$page" ] || fail "$page was not written"
  done
  for gif in "$data"/Domicra_Images/*.gif; do
    same "$gif" "$site/ImagexOut/$(basename "$gif")"
  done
  for pair in agent:agent title:title area:area plan:plan kitchen:add_1 living:add_2 bedroom:add_3 bath:add_4 \
              garden:add_5; do
    same "$data/examples/Sample/${pair%%:*}.jpg" "$site/ImagexOut/${pair#*:}.jpg"
  done

  step "installed domicra-site finds its data folder from where it is installed"
  # The staging prefix is not the prefix the build was configured for.
  (cd "$folder" && "$prefix/bin/domicra-site" generate examples/Sample.qvt "$work/site2/index.html") \
    || fail "generate without --data-folder"
  for gif in "$data"/Domicra_Images/*.gif; do
    same "$gif" "$work/site2/ImagexOut/$(basename "$gif")"
  done
fi
step "installed domicra-site loads its media module from where it is installed, only when needed"
module="$prefix/lib/domicra/libdomicra-media.so"
[ -f "$module" ] || module=$(find "$prefix" -name libdomicra-media.so | head -n 1)
[ -n "$module" ] && [ -f "$module" ] || fail "the media module was not installed"
for p in "${programs[@]}"; do
  [ "$p" = domicra-launch ] && continue
  # The one core, found relative to the program (lib/domicra/), as the module finds it.
  libs=$(ldd "$prefix/bin/$p")
  grep -q "libdomicra-core.so => .*/lib/domicra/libdomicra-core.so" <<<"$libs" ||
    fail "bin/$p does not find lib/domicra/libdomicra-core.so: $(ldd "$prefix/bin/$p" | grep domicra)"
  if grep -E -q 'libvips|libcairo|libpango|libssh|libcurl' <<<"$libs"; then
    fail "bin/$p loads the picture, PDF, SSH or URL libraries at start: $(ldd "$prefix/bin/$p" | grep -E -o 'lib(vips|cairo|pango|ssh|curl)[^ ]*' | tr '\n' ' ')"
  fi
done
folder="$xdg/Domicra"
(cd "$folder" && "$prefix/bin/domicra-site" flyer examples/Sample.qvt "$work/flyer.pdf" >"$work/flyer.out" 2>&1) \
  || { cat "$work/flyer.out"; fail "flyer"; }
[ "$(head -c 5 "$work/flyer.pdf")" = "%PDF-" ] || fail "the flyer is not a PDF"
(cd "$folder" && "$prefix/bin/domicra-site" generate --style modern examples/Sample.qvt "$work/modern/index.html" \
  >"$work/modern.out" 2>&1) || { cat "$work/modern.out"; fail "modern site"; }
[ -s "$work/modern/images/title-480.webp" ] || fail "the modern site has no web pictures"
# A program and its core copied away from the module say which file is missing and write nothing.
mkdir -p -- "$work/alone/bin" "$work/alone/lib/domicra"
cp -- "$prefix/bin/domicra-site" "$work/alone/bin/"
cp -- "$(dirname "$module")/libdomicra-core.so" "$work/alone/lib/domicra/"
if (cd "$folder" && "$work/alone/bin/domicra-site" flyer examples/Sample.qvt "$work/alone/flyer.pdf" \
      >"$work/alone.out" 2>&1); then
  fail "a flyer was reported made without the media module"
fi
grep -q "libdomicra-media.so is missing" "$work/alone.out" || { cat "$work/alone.out"; fail "no message naming the module"; }
[ ! -e "$work/alone/flyer.pdf" ] || fail "a flyer file was left without the media module"

echo "install check passed"
