#!/usr/bin/env bash
# Builds the Debian package with CPack, installs it on this machine with apt-get as a user
# would, runs the installed programs and removes the package again, also when a step fails:
#   1. the package: its files lie under /usr, its Depends name the package of every library
#      that its programs and module link (found by dpkg-shlibdeps);
#   2. apt-get install ./domicra_*.deb; the .qvt type and the manual pages are found by the
#      system's own tools; --version of both programs, a classic and a modern site and a flyer
#      of the installed sample;
#   3. apt-get remove --purge: nothing of the package is left in /usr and the type is gone.
# Needs root (apt-get); without it the test is skipped (77).
# Usage: check_package.sh BUILD_DIR WORK_DIR HAVE_GUI
set -euo pipefail
build=$1 work=$2 gui=$3

fail() { echo "FAIL: $*" >&2; exit 1; }
step() { echo "== $*"; }

if [ "$(id -u)" -ne 0 ]; then
  echo "SKIP: installing a package needs root"
  exit 77
fi
for tool in cpack apt-get dpkg-deb dpkg-query dpkg-shlibdeps objdump xdg-mime mimetype man; do
  command -v "$tool" >/dev/null || fail "$tool is missing"
done
export DEBIAN_FRONTEND=noninteractive
apt_get() { timeout 300 apt-get -y -q -o DPkg::Lock::Timeout=120 "$@"; }
installed() { grep -q 'install ok installed' <<<"$(dpkg-query -W -f='${Status}' domicra 2>/dev/null)"; }

# A package that a run of this test installed and could not remove (the run was killed) carries
# this mark; any other installed domicra package is the machine's own and stops the test.
mark="$build/tests/install/package-installed-by-test"
if installed; then
  [ -f "$mark" ] || fail "a domicra package is installed that this test did not install; remove it first"
  echo "removing the package that an earlier run left installed"
  apt_get remove --purge domicra >/dev/null || fail "could not remove the earlier run's package"
  rm -f -- "$mark"
fi

cleanup() {
  local status=$?
  if installed; then
    echo "== removing the package"
    if apt_get remove --purge domicra >"$work/remove.log" 2>&1; then
      rm -f -- "$mark"
    else
      cat "$work/remove.log" >&2
      status=1
    fi
  fi
  exit "$status"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

rm -rf -- "$work"
mkdir -p -- "$work/home"

step "cpack -G DEB"
timeout 900 cpack -G DEB -B "$work/cpack" --config "$build/CPackConfig.cmake" >"$work/cpack.log" 2>&1 ||
  { tail -n 40 "$work/cpack.log"; fail "cpack"; }
debs=("$work"/cpack/domicra_*.deb)
[ "${#debs[@]}" = 1 ] && [ -f "${debs[0]}" ] || fail "expected one domicra_*.deb: ${debs[*]}"
deb=${debs[0]}
echo "$(basename "$deb"): $(stat -c %s "$deb") bytes"

step "the package's fields and files"
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = domicra ] || fail "Package is $(field Package)"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture is $(field Architecture)"
version=$(field Version)
echo "Version: $version"
echo "Depends: $(field Depends)"
dpkg-deb --fsys-tarfile "$deb" | tar -t >"$work/files.txt"
outside=$(grep -v -E '^\./(usr/.*)?$' "$work/files.txt" | grep -v -E '^\./usr/?$' || true)
[ -z "$outside" ] || fail "files outside /usr: $outside"
for f in usr/bin/domicra-site usr/bin/domicra-launch usr/lib/domicra/libdomicra-media.so usr/lib/domicra/libdomicra-core.so \
         usr/share/applications/domicra.desktop usr/share/mime/packages/domicra.xml \
         usr/share/man/man1/domicra-site.1 usr/share/bash-completion/completions/domicra-site \
         usr/share/doc/domicra/copyright usr/share/domicra/examples/Sample.qvt; do
  grep -q -x -- "\./$f" "$work/files.txt" || fail "the package has no /$f"
done
[ "$gui" = 1 ] && { grep -q -x '\./usr/bin/domicra' "$work/files.txt" || fail "the package has no /usr/bin/domicra"; }

# Every library that a program or the module links comes from a package that Depends names.
mkdir -p -- "$work/unpacked"
dpkg-deb -x "$deb" "$work/unpacked"
# The package that owns a library, under whichever of its names (with or without /usr, through
# its links) dpkg registered.
owner_of() {
  local path=$1 real candidate owner
  real=$(readlink -f "$path")
  for candidate in "$path" "$real" "/usr${path#/usr}" "${path#/usr}" "/usr${real#/usr}" "${real#/usr}"; do
    owner=$(dpkg -S "$candidate" 2>/dev/null | sed -n 1p | cut -d: -f1) && [ -n "$owner" ] && { echo "$owner"; return 0; }
  done
  return 1
}
depends=" $(field Depends | sed 's/([^)]*)//g; s/|/,/g' | tr -d ' ' | tr ',' ' ') "
ldconfig -p >"$work/ldconfig.txt"
checked=0
while IFS= read -r elf; do
  for soname in $(objdump -p "$elf" | awk '$1 == "NEEDED" { print $2 }'); do
    # The package's own core library, in its private folder.
    if [ "$soname" = libdomicra-core.so ]; then
      [ -f "$work/unpacked/usr/lib/domicra/$soname" ] || fail "$(basename "$elf") needs $soname, which the package lacks"
      continue
    fi
    path=$(awk -v s="$soname" '$1 == s { print $NF; exit }' "$work/ldconfig.txt")
    [ -n "$path" ] || fail "$soname, needed by $(basename "$elf"), is not on this machine"
    owner=$(owner_of "$path") || fail "no package owns $path ($soname)"
    [[ $depends == *" $owner "* ]] || fail "$(basename "$elf") links $soname from $owner, which Depends does not name"
    checked=$((checked + 1))
  done
done < <(find "$work/unpacked" -type f \( -perm -u+x -o -name '*.so' \) -exec sh -c 'head -c 4 "$1" | grep -q ELF' _ {} \; -print)
[ "$checked" -gt 10 ] || fail "only $checked linked libraries were checked"
echo "$checked linked libraries, each from a package that Depends names"

step "apt-get install ./$(basename "$deb")"
touch -- "$mark"
(cd "$work/cpack" && apt_get install --no-install-recommends "./$(basename "$deb")") >"$work/install.log" 2>&1 ||
  { tail -n 30 "$work/install.log"; fail "apt-get install"; }
installed || fail "the package is not installed after apt-get install"

step "the installed programs"
export HOME="$work/home"
unset XDG_DATA_HOME XDG_DATA_DIRS XDG_CONFIG_HOME XDG_CURRENT_DESKTOP
[ "$(/usr/bin/domicra-site --version)" = "domicra-site $version" ] || fail "domicra-site --version: $(/usr/bin/domicra-site --version)"
if [ "$gui" = 1 ]; then
  [ "$(env -u DISPLAY -u WAYLAND_DISPLAY /usr/bin/domicra --version)" = "domicra $version" ] || fail "domicra --version"
fi
folder="$work/folder"
mkdir -p -- "$folder"
cp -r /usr/share/domicra/examples "$folder/"
(cd "$folder" && /usr/bin/domicra-site generate examples/Sample.qvt "$work/classic/index.html") >"$work/classic.log" 2>&1 ||
  { cat "$work/classic.log"; fail "classic generate"; }
for page in index.html _calculator.html _realtor.html _gallery.html _area.html _plan.html; do
  [ -s "$work/classic/$page" ] || fail "the classic site has no $page"
done
for gif in /usr/share/domicra/Domicra_Images/*.gif; do
  cmp -s -- "$gif" "$work/classic/ImagexOut/$(basename "$gif")" || fail "the classic site's $(basename "$gif")"
done
(cd "$folder" && /usr/bin/domicra-site generate --style modern examples/Sample.qvt "$work/modern/index.html") \
  >"$work/modern.log" 2>&1 || { cat "$work/modern.log"; fail "modern generate"; }
[ -s "$work/modern/index.html" ] && [ -s "$work/modern/images/title-480.webp" ] || fail "the modern site is incomplete"
(cd "$folder" && /usr/bin/domicra-site flyer examples/Sample.qvt "$work/flyer.pdf") >"$work/flyer.log" 2>&1 ||
  { cat "$work/flyer.log"; fail "flyer"; }
[ "$(head -c 5 "$work/flyer.pdf")" = "%PDF-" ] || fail "the flyer is not a PDF"

step "the system's tools find what the package brought"
type=$(xdg-mime query filetype "$folder/examples/Sample.qvt")
[ "$type" = application/x-domicra-project ] || fail "Sample.qvt is $type after the install"
man -w domicra-site >/dev/null || fail "man does not find domicra-site(1)"
[ "$gui" = 1 ] && { man -w domicra >/dev/null || fail "man does not find domicra(1)"; }
echo "Sample.qvt: $type; man: $(man -w domicra-site)"

step "apt-get remove --purge domicra"
apt_get remove --purge domicra >"$work/remove.log" 2>&1 || { cat "$work/remove.log"; fail "apt-get remove"; }
rm -f -- "$mark"
! installed || fail "the package is still installed"
left=$(sed -n 's#^\./\(usr/.*[^/]\)$#/\1#p' "$work/files.txt" | while IFS= read -r f; do [ -e "$f" ] && echo "$f"; done || true)
[ -z "$left" ] || fail "left in /usr after the removal: $left"
type=$(xdg-mime query filetype "$folder/examples/Sample.qvt")
[ "$type" != application/x-domicra-project ] || fail "the .qvt type outlived the package"

echo "package check passed"
