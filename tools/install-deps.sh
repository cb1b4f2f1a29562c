#!/usr/bin/env bash
# Installs what building, running and testing Sevrinto needs on Debian 12,
# and nothing when it is all there already. Run as root.
set -euo pipefail

packages=(
  # build
  cmake g++ make pkg-config
  qt6-base-dev qt6-base-dev-tools libqt6svg6-dev libgl-dev
  libsdl2-dev
  libgtest-dev
  # run: Turkish texts of Qt's own dialogs, metric-compatible fonts
  qt6-translations-l10n fonts-liberation2 fonts-dejavu-core
  # desktop integration tools the file-type registration refreshes
  shared-mime-info desktop-file-utils xdg-utils libfile-mimeinfo-perl libglib2.0-bin
  # the Debian package
  dpkg-dev file
  # tests: a display server, real key and mouse events, X tools
  xvfb xauth xdotool x11-utils
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
