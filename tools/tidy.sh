#!/usr/bin/env bash
# Runs clang-tidy with the checks of .clang-tidy over the product sources
# (tests are left out: they are compiled with a GCC precompiled header clang
# cannot read). Needs a configured build folder (default: build). Exits 1
# when a check finds something.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
[[ -f $build/compile_commands.json ]] || { echo "configure $build first" >&2; exit 2; }
mapfile -t files < <(git ls-files '*.cpp' | grep -vE '(^|/)tests/|^testsupport/|^bench/')
out=$(run-clang-tidy -quiet -p "$build" -j "$(nproc)" "${files[@]}" 2>&1 || true)
findings=$(grep -E ' (warning|error): ' <<<"$out" | sort -u || true)
if [[ -n $findings ]]; then
  echo "$findings"
  exit 1
fi
echo "clang-tidy: ${#files[@]} files clean"
