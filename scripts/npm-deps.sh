#!/usr/bin/env bash
# Installs the browser tests' npm packages (Lighthouse and the Nu HTML checker, pinned by
# tests/browser/package-lock.json) into tests/browser/node_modules when it is missing or older
# than the lockfile.
set -euo pipefail
dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/../tests/browser" && pwd)"
# npm writes node_modules/.package-lock.json at the end of every install.
installed="$dir/node_modules/.package-lock.json"
if [ -f "$installed" ] && [ ! "$dir/package-lock.json" -nt "$installed" ] && [ ! "$dir/package.json" -nt "$installed" ]; then
  exit 0
fi
if ! command -v npm >/dev/null; then
  echo "Installing: nodejs npm"
  sudo_cmd=""
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $sudo_cmd apt-get update -qq
  $sudo_cmd apt-get install -y -qq --no-install-recommends nodejs npm
fi
echo "Installing the browser tests' npm packages"
# No install scripts: vnu-jar's would fetch a Java runtime, and Debian's is used instead.
(cd "$dir" && npm ci --ignore-scripts --no-audit --no-fund --loglevel=error)
