#!/usr/bin/env bash
# Installs a build into a staging prefix and checks how the desktop meets it, with the desktop's
# own tools:
#   1. the desktop entry: desktop-file-validate, the project type it opens and its %f;
#   2. the .qvt type: update-mime-database on the installed XML, then xdg-mime query filetype on
#      a table of files (by name, and by first bytes for a project the program wrote under a
#      name without extension); the entry is the type's default application;
#   3. the AppStream metainfo: appstreamcli validate, and that what it names is installed;
#   4. the scalable icon beside the PNGs, the licence and the SPDX lines.
# Usage: check_desktop.sh BUILD_DIR WORK_DIR SOURCE_DIR
set -euo pipefail
build=$1 work=$2 src=$3

fail() { echo "FAIL: $*" >&2; exit 1; }
step() { echo "== $*"; }
for tool in desktop-file-validate update-mime-database update-desktop-database xdg-mime mimetype appstreamcli \
            xmllint python3; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/apt-packages.txt lists its package)"
done

rm -rf -- "$work"
mkdir -p -- "$work/home"
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log"; fail "install"; }
share="$prefix/share"
site="$prefix/bin/domicra-site"

step "desktop entry"
desktop="$share/applications/domicra.desktop"
desktop-file-validate "$desktop" || fail "desktop-file-validate"
entry() { sed -n "s/^$1=//p" "$desktop"; }
mime_xml="$share/mime/packages/domicra.xml"
[ -f "$mime_xml" ] || fail "the project type is not installed"
project_type=$(xmllint --xpath 'string(//*[local-name()="mime-type"]/@type)' "$mime_xml")
[ -n "$project_type" ] || fail "the installed type file names no type"
[ "$(entry MimeType)" = "$project_type;" ] || fail "MimeType is '$(entry MimeType)', not the installed $project_type"
# One file a start: %f, after the launcher.
read -r -a exec_words <<<"$(entry Exec)"
[ "${exec_words[*]}" = "domicra-launch %f" ] || fail "Exec is '${exec_words[*]}'"

step "the project type, as the desktop sees it"
# Only the staged prefix and the system's own types; no user's files.
export HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share" XDG_CONFIG_HOME="$work/home/.config"
export XDG_DATA_DIRS="$share:/usr/share" XDG_CONFIG_DIRS="$work/home/xdg" XDG_CURRENT_DESKTOP=
unset DESKTOP_SESSION KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID
update-mime-database "$share/mime" || fail "update-mime-database"
update-desktop-database "$share/applications" || fail "update-desktop-database"
files="$work/files"
mkdir -p -- "$files"
cp -- "$src/examples/Sample.qvt" "$files/Sample.qvt"
cp -- "$src/examples/Sample.qvt" "$files/LISTING.QVT"
# A project that the program writes, under a name that says nothing.
"$site" set "$files/new.qvt" RE_COMPANY=Someone --output "$files/listing" >/dev/null || fail "domicra-site set"
printf 'not a project\n' >"$files/odd.qvt"
printf 'plain notes\n' >"$files/notes.txt"
printf '; a comment line\nkey = value\n' >"$files/settings"
while read -r name expected; do
  [ "$expected" = PROJECT ] && expected=$project_type
  got=$(xdg-mime query filetype "$files/$name") || fail "xdg-mime query filetype $name"
  [ "$got" = "$expected" ] || fail "$name is $got, expected $expected"
  echo "$name: $got"
done <<'CASES'
Sample.qvt PROJECT
LISTING.QVT PROJECT
listing PROJECT
odd.qvt PROJECT
notes.txt text/plain
settings text/plain
CASES
default_app=$(xdg-mime query default "$project_type")
[ "$default_app" = domicra.desktop ] || fail "the default application of $project_type is '$default_app'"

step "AppStream metainfo"
metainfo=("$share"/metainfo/*.metainfo.xml)
[ "${#metainfo[@]}" = 1 ] && [ -f "${metainfo[0]}" ] || fail "expected one metainfo file: ${metainfo[*]}"
appstreamcli validate --no-net "${metainfo[0]}" || fail "appstreamcli validate"
meta() { xmllint --xpath "$1" "${metainfo[0]}"; }
[ "$(meta 'string(/component/launchable[@type="desktop-id"])')" = domicra.desktop ] || fail "launchable"
[ "$(meta 'string(/component/icon)')" = "$(entry Icon)" ] || fail "the metainfo's icon is not the entry's"
[ "$(meta 'string(/component/provides/mediatype)')" = "$project_type" ] || fail "provides/mediatype"
[ "$(meta 'string(/component/project_license)')" = Apache-2.0 ] || fail "project_license"
for binary in $(meta '/component/provides/binary/text()'); do
  [ -x "$prefix/bin/$binary" ] || fail "the metainfo names bin/$binary, which is not installed"
done
[ "$(meta 'count(/component/screenshots/screenshot/image)')" -ge 1 ] || fail "no screenshots"
[ "$(meta 'count(/component/screenshots/screenshot[@type="default"])')" = 1 ] || fail "no default screenshot"
[ "$(meta 'string(/component/releases/release[1]/@version)')" = "$("$site" --version | sed 's/^domicra-site //')" ] ||
  fail "the newest release is not the program's version"

step "icons, licence, SPDX lines"
svg="$share/icons/hicolor/scalable/apps/$(entry Icon).svg"
[ -f "$svg" ] || fail "no scalable icon at $svg"
python3 - "$svg" <<'PY' || fail "the scalable icon"
import sys, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
assert root.tag == "{http://www.w3.org/2000/svg}svg", root.tag
x, y, w, h = (float(v) for v in root.get("viewBox").split())
assert w == h > 0, "the icon is not square"
assert len(root) > 1, "the icon draws nothing"
PY
for size in 16 24 32 48 64 128 256; do
  [ -f "$share/icons/hicolor/${size}x${size}/apps/$(entry Icon).png" ] || fail "no $size-pixel icon"
done
for f in "$desktop" "$mime_xml" "${metainfo[0]}" "$svg" "$share/bash-completion/completions/domicra-site"; do
  grep -q 'SPDX-License-Identifier: ' "$f" || fail "no SPDX line in $f"
done
grep -q '^License: Apache-2.0$' "$share/doc/domicra/copyright" || fail "the copyright file names no licence"
if [ -f /usr/share/common-licenses/Apache-2.0 ]; then
  cmp -s "$src/LICENSE" /usr/share/common-licenses/Apache-2.0 || fail "LICENSE is not the Apache-2.0 text"
fi

echo "desktop check passed"
