#!/usr/bin/env bash
# Installs the Debian packages that are not installed yet: those of scripts/apt-packages.txt
# (building and running), and with --test also those of scripts/apt-test-packages.txt.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
lists=("$here/apt-packages.txt")
if [ "${1:-}" = "--test" ]; then lists+=("$here/apt-test-packages.txt"); fi
wanted=$(cat "${lists[@]}" | grep -v -E '^\s*(#|$)' | tr -s ' \n' ' ')
missing=()
for pkg in $wanted; do
  if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$pkg")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo_cmd=""
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $sudo_cmd apt-get update -qq
  $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
