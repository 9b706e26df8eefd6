#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing need, when they are missing;
# packages named as arguments too (what another script needs besides).
set -euo pipefail
packages=(cmake ninja-build g++ pkg-config
          qt6-base-dev qt6-base-dev-tools qt6-pdf-dev qt6-svg-dev qt6-translations-l10n qt6-l10n-tools
          libgl-dev libqt6svg6 libqt6pdf6 qt6-qpa-plugins libqpdf-dev
          doctest-dev "$@")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing Debian packages (${missing[*]}); run this as root or install them." >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get install -y -q "${missing[@]}" || { apt-get update -q && apt-get install -y -q "${missing[@]}"; }
fi
