#!/usr/bin/env bash
# Installs what building, running and testing Sevrinto needs on Debian 12,
# and nothing when it is all there already. Run as root.
set -euo pipefail

packages=(
  # build
  cmake g++ make pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev libfontconfig-dev libxkbcommon-x11-dev
  # the translations: lupdate, lrelease and their CMake support
  qt6-tools-dev qt6-l10n-tools
  libsdl2-dev
  # sound: the sound servers' own clients, ALSA, D-Bus (RTKit)
  libpipewire-0.3-dev libpulse-dev libasound2-dev libdbus-1-dev
  # WAV and FLAC export (libsndfile, with the FLAC encoder behind it)
  libsndfile1-dev
  # compressed MusicXML (.mxl) is a zip container
  libzip-dev
  libgtest-dev
  # run: Turkish texts of Qt's own dialogs, metric-compatible fonts, Qt's
  # Wayland platform (Wayland desktops run the program natively)
  qt6-translations-l10n fonts-liberation2 fonts-dejavu-core qt6-wayland
  # desktop integration tools the file-type registration refreshes
  shared-mime-info desktop-file-utils xdg-utils libfile-mimeinfo-perl libglib2.0-bin
  # the Debian package
  dpkg-dev file
  # tests: a display server, real key and mouse events, X tools, the
  # clipboard read back (what was typed into a dialog's field)
  xvfb xauth xdotool x11-utils libxcb1-dev xclip
  # tests: real sound servers with a null sink (no sound card needed)
  pipewire pipewire-bin wireplumber pulseaudio-utils dbus
  # what the PulseAudio daemon needs to run from its unpacked package
  libasound2 libcap2 libfftw3-single3 libltdl7 liborc-0.4-0 libsndfile1 libsoxr0 libspeexdsp1 libtdb1
  libwebrtc-audio-processing1 libwrap0 libx11-xcb1 libxtst6 libsm6 libice6
  # tests under a window manager, and their screenshots
  openbox x11-apps
  # tests under a Wayland compositor (headless sway): keys, screenshots, a
  # pointer plugged into its seat, and keyboard layouts set by name
  sway wtype grim libwayland-dev libwayland-bin x11-xkb-utils
)

# pipewire-pulse serves the PulseAudio clients where the pulseaudio package is
# not installed; where it is, installing pipewire-pulse would remove it.
if ! dpkg-query -W -f='${Status}' pulseaudio 2>/dev/null | grep -q "install ok installed"; then
  packages+=(pipewire-pulse)
fi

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

# The PulseAudio daemon for the tests, from its unpacked package (it cannot be
# installed beside pipewire-pulse, and a user's own sound set-up stays as it is).
pulse_root=/var/cache/sevrinto-test/pulseaudio
if [ ! -x "$pulse_root/usr/bin/pulseaudio" ]; then
  echo "Unpacking the PulseAudio daemon into $pulse_root"
  mkdir -p "$pulse_root"
  download=$(mktemp -d)
  chmod 755 "$download"
  chown _apt "$download" 2>/dev/null || true
  if [ -z "$(apt-cache policy pulseaudio | sed -n 's/ *Candidate: //p' | grep -v none)" ]; then
    apt-get update -qq
  fi
  (cd "$download" && apt-get download -qq pulseaudio)
  dpkg -x "$download"/pulseaudio_*.deb "$pulse_root"
  rm -rf "$download"
fi
