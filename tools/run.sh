#!/usr/bin/env bash
# Fresh machine to a running designer: install packages, build, make the
# sample album from the photos the build draws, and open it in Snapfolio
# Designer (F5 plays it in Showcaster).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build

# Made once; later runs open it with whatever was changed and saved in it.
album="$PWD/build/demo/Sample.pbk"
if [[ ! -f "$album" ]]; then
  mkdir -p "$(dirname "$album")"
  build/bin/picbook-album new "$album" --title "Sample album"
  build/bin/picbook-album import "$album" build/share/picbook/samples/*.jpg
fi
build/bin/picbook-album list "$album"

if [[ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
  echo "No display found: running off screen. Stop it with Ctrl+C."
  export QT_QPA_PLATFORM=offscreen
fi
exec build/bin/snapfolio-designer "$album"
