#!/usr/bin/env bash
# Prints the manual (docs/manual/manual.html with its pictures) to data/QV_Domicra.PDF with
# headless Chromium. The PDF is committed, so a build without Chromium still stages it beside
# the programs; run this after changing the manual:
#     scripts/build_manual.sh [OUTPUT.PDF]
# The pictures in docs/manual/images/ come from scripts/take_manual_pictures.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-data/QV_Domicra.PDF}"
browser=$(command -v chromium || command -v chromium-browser || command -v google-chrome || true)
if [ -z "$browser" ]; then
  echo "build_manual.sh: needs chromium (Debian package chromium)" >&2
  exit 1
fi
profile=$(mktemp -d)
trap 'rm -rf "$profile"' EXIT
"$browser" --headless --no-sandbox --disable-gpu --disable-background-networking --disable-component-update \
  --disable-sync --no-first-run --user-data-dir="$profile" --run-all-compositor-stages-before-draw \
  --no-pdf-header-footer --generate-pdf-document-outline --print-to-pdf="$PWD/$out.tmp" \
  "file://$PWD/docs/manual/manual.html" 2>"$profile/log" || { cat "$profile/log" >&2; exit 1; }
if [ "$(head -c 5 "$out.tmp" 2>/dev/null)" != "%PDF-" ]; then
  cat "$profile/log" >&2
  rm -f "$out.tmp"
  echo "build_manual.sh: chromium wrote no PDF" >&2
  exit 1
fi
mv "$out.tmp" "$out"
echo "wrote $out ($(wc -c <"$out") bytes)"
