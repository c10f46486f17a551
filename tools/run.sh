#!/usr/bin/env bash
# Fresh machine to a running show: install packages, build, make the sample
# album from the photos the build draws, list it, and play it in Showcaster.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build

album="$PWD/build/demo/Sample.pbk"
mkdir -p "$(dirname "$album")"
rm -f "$album"
build/bin/picbook-album new "$album" --title "Sample album"
build/bin/picbook-album import "$album" build/share/picbook/samples/*.jpg
build/bin/picbook-album list "$album"

if [[ -x build/bin/showcaster ]]; then
  if [[ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
    echo "No display found: playing off screen. Stop it with Ctrl+C."
    export QT_QPA_PLATFORM=offscreen
  fi
  # -1: the way the designer starts a show that still asks for a play password.
  exec build/bin/showcaster "-1,$album"
fi
