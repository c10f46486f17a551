#!/usr/bin/env bash
# Fresh machine to green tests: install packages, build, run the whole suite.
# PICBOOK_WERROR=ON turns compiler warnings into errors (CI sets it).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DPICBOOK_WERROR="${PICBOOK_WERROR:-OFF}"
cmake --build build
cd build
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --timeout 300 -j2
