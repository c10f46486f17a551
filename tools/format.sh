#!/usr/bin/env bash
# Formats every C++ file of the tree with the committed .clang-format, or,
# with --check, lists the files that are not formatted and exits 1.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [[ ${1:-} == --check ]]; then
  # One run over all files; each finding starts with the file's name.
  bad=$(clang-format --dry-run --Werror "${files[@]}" 2>&1 | grep -oE '^[^: ]+\.(cpp|h):' | sort -u) || true
  if [[ -n $bad ]]; then
    echo "not formatted (run tools/format.sh):"
    echo "${bad//:/}"
    exit 1
  fi
  echo "clang-format: ${#files[@]} files formatted"
else
  clang-format -i "${files[@]}"
fi
