#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer + UBSan; preset
# "fuzz") and runs each for a fixed time, two at a time, from its seed corpus.
#   tools/fuzz.sh [SECONDS per target (default 60)] [TARGET...]
# New inputs go to build-fuzz/corpus/<target> (the tree's corpus is only
# read); a crashing input is kept as build-fuzz/crashes/<target>/crash-*
# and makes the script fail: add it to fuzz/corpus/<target> once mended.
# Each target's last lines (executions, coverage) are printed at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
targets=("$@")
if ((${#targets[@]} == 0)); then
  targets=(picture_loader profile registry command_line album_open album_save slideshow)
fi
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
cat tools/lsan.supp fuzz/lsan.supp >build-fuzz/lsan.supp
export LSAN_OPTIONS=suppressions=$PWD/build-fuzz/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
run_one() {
  local target=$1 work=build-fuzz/corpus/$1 crashes=build-fuzz/crashes/$1
  mkdir -p "$work" "$crashes"
  build-fuzz/bin/fuzz_"$target" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=4096 \
    -print_final_stats=1 -artifact_prefix="$crashes/" "$work" "fuzz/corpus/$target" \
    >"build-fuzz/$target.log" 2>&1
}
failed=0
pids=()
names=()
for target in "${targets[@]}"; do
  run_one "$target" &
  pids+=($!)
  names+=("$target")
  if ((${#pids[@]} == 2)); then
    wait "${pids[0]}" || { echo "fuzz_${names[0]} failed"; failed=1; }
    pids=("${pids[1]}")
    names=("${names[1]}")
  fi
done
for i in "${!pids[@]}"; do
  wait "${pids[$i]}" || { echo "fuzz_${names[$i]} failed"; failed=1; }
done
for target in "${targets[@]}"; do
  log=build-fuzz/$target.log
  echo "--- fuzz_$target: $(grep -aE '^#[0-9]+[[:space:]]+DONE' "$log" | tail -1)"
  grep -E '^stat::number_of_executed_units' "$log" || true
  if ls build-fuzz/crashes/"$target"/* >/dev/null 2>&1; then
    grep -E 'ERROR|SUMMARY|broken promise' "$log" | head -5 || true
    ls build-fuzz/crashes/"$target"
  fi
done
exit "$failed"
