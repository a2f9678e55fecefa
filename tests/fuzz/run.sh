#!/usr/bin/env bash
# Runs every fuzz harness of a TD_FUZZ build for a bounded time each, on its seeds; a found input is kept in
# $TD_FUZZ_OUT (default: a temporary folder) and makes the run fail. Usage: run.sh BUILD_DIR [SECONDS] [JOBS]
set -euo pipefail
build=${1:?usage: run.sh BUILD_DIR [SECONDS] [JOBS]}
seconds=${2:-30}
jobs=${3:-2}
here=$(cd "$(dirname "$0")" && pwd)
out=${TD_FUZZ_OUT:-$(mktemp -d)}
# The harnesses write their inputs to files: a memory file system keeps that (and the record's fsync) cheap.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
harnesses=$(ls "$here/corpus")
run_one() {
  local name=$1 corpus=$out/$1/corpus
  mkdir -p "$corpus" "$out/$name/found"
  if "$build/tests/fuzz/fuzz_$name" "$corpus" "$here/corpus/$name" -max_total_time="$seconds" -timeout=10 \
      -rss_limit_mb=2048 -max_len=65536 -artifact_prefix="$out/$name/found/" -print_final_stats=1 \
      >"$out/$name/log" 2>&1; then
    echo "fuzz $name: $(grep -o 'stat::number_of_executed_units: *[0-9]*' "$out/$name/log" | grep -o '[0-9]*$') runs, nothing found"
  else
    echo "fuzz $name: FOUND an input, see $out/$name/found and $out/$name/log"
    tail -40 "$out/$name/log"
    return 1
  fi
}
export -f run_one
export build seconds out here
# A bounded number at a time: the machine may be shared.
echo "$harnesses" | xargs -P "$jobs" -I{} bash -c 'run_one {}'
