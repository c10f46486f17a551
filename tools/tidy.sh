#!/usr/bin/env bash
# Runs clang-tidy with the checks of .clang-tidy over the product sources.
# It keeps its own configured folder, build-tidy, without precompiled headers
# (clang cannot read GCC's) and without tests. Exits 1 when a check finds
# something.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build-tidy -G Ninja -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON \
      -DPICBOOK_BUILD_TESTS=OFF -DPICBOOK_BUILD_BENCH=OFF >/dev/null
mapfile -t files < <(git ls-files '*.cpp' | grep -vE '(^|/)tests/|^testsupport/|^bench/')
# run-clang-tidy colours its output even into a pipe: take the colours out.
out=$(run-clang-tidy -quiet -p build-tidy -j "$(nproc)" "${files[@]}" 2>&1 \
      | sed 's/\x1b\[[0-9;]*m//g' || true)
findings=$(grep -E '(warning|error): ' <<<"$out" | sort -u || true)
if [[ -n $findings ]]; then
  echo "$findings"
  exit 1
fi
echo "clang-tidy: ${#files[@]} files clean"
