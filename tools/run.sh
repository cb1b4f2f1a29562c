#!/usr/bin/env bash
# Installs what is missing, builds Sevrinto and starts it (arguments go to
# the program, e.g. a note-list file).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)" --target sevrinto
exec ./build/sevrinto "$@"
