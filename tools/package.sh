#!/usr/bin/env bash
# Builds the Debian package picbook_<version>_<arch>.deb from a build folder
# (default build/, configured and built as tools/test.sh does) and prints
# its path. Install it with: sudo apt-get install ./build/picbook_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cmake --build "$build" >/dev/null
(cd "$build" && rm -f picbook_*.deb && cpack -G DEB >/dev/null)
ls "$build"/picbook_*.deb
