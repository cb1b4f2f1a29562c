#!/usr/bin/env bash
# Installs what is missing, builds Sevrinto with its tests and runs the whole
# suite. Works without a display or a sound card: tests use Qt's offscreen
# platform, SDL's dummy/disk audio drivers, and start their own Xvfb, their
# own headless sway (as an unprivileged user of their own when run as root),
# and their own PipeWire and PulseAudio servers with a null sink.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  XDG_RUNTIME_DIR="$(mktemp -d)"
  chmod 700 "$XDG_RUNTIME_DIR"
  export XDG_RUNTIME_DIR
fi
# A compiler cache, where the machine has one, makes a rebuild of a fresh
# clone take a fraction of the time; nothing depends on it.
launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" >/dev/null
cmake --build build -j"$(nproc)"
ctest --test-dir build --output-on-failure -j"$(nproc)" --timeout 600
