#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need: besides the
# toolchain and libraries, SDL2_mixer with FluidSynth and a General MIDI
# soundfont for the background music, and Xvfb, xscreensaver, xdotool and
# ImageMagick for the screen-saver tests and screenshots. With "ci" also what
# CI adds: clang and libFuzzer for the fuzz targets, lintian for the package.
# Safe to run again: apt-get is only called when something is missing.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config clang-format
  qt6-base-dev qt6-base-dev-tools qt6-image-formats-plugins libqt6svg6
  libgl-dev libsqlite3-dev sqlite3 libsodium-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  adwaita-icon-theme
  libsdl2-mixer-dev libfluidsynth3 timgm6mb-soundfont libxcb1-dev
  xvfb xauth xscreensaver x11-utils xdotool imagemagick desktop-file-utils
)
if [[ ${1:-} == ci ]]; then
  packages+=(clang libfuzzer-14-dev lintian)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo_cmd=()
  [[ $(id -u) -ne 0 ]] && sudo_cmd=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
