#!/usr/bin/env bash
# Runs the fuzz harnesses of a fuzz build (cmake -DTN_FUZZ=ON with clang) on
# their seeds, each for a number of seconds, and fails on the first finding.
#   tests/fuzz/run.sh <fuzz build folder> <seconds per harness> [harness names...]
# New inputs go to <build>/fuzz-corpus/<name>, findings to
# <build>/fuzz-findings/<name>; the committed seeds are never changed.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "$1" && pwd)"
seconds="$2"
shift 2

# Inputs larger than these add nothing but time per run.
declare -A max_len=(
  [smf]=8192 [records]=2048 [open]=8192 [paste]=4096 [history]=8192
  [musicxml]=16384 [mxl]=8192 [rtf]=8192 [rtf_edit]=4096 [zlib]=4096 [language]=8192 [replies]=2048
)

# The short run of the test command (TN_FUZZ_SHORT=1) is a gate, so it must
# try the same inputs on every machine: a fresh corpus, the fixed seed and a
# fixed number of runs per harness (about 20 seconds here; the time limit
# only stops a slow machine early, on a prefix of the same inputs).
declare -A short_runs=(
  [smf]=120000 [records]=70000 [open]=700 [paste]=80000 [history]=30000
  [musicxml]=250000 [mxl]=17000 [rtf]=180000 [rtf_edit]=75000 [zlib]=3500000
  [language]=100000 [replies]=300000
)

names=("$@")
if [ ${#names[@]} -eq 0 ]; then
  for seeds in "$here"/seeds/*/; do
    names+=("$(basename "$seeds")")
  done
fi

for name in "${names[@]}"; do
  corpus="$build/fuzz-corpus/$name"
  findings="$build/fuzz-findings/$name"
  runs=()
  if [ "${TN_FUZZ_SHORT:-0}" = 1 ]; then
    rm -rf "$corpus"
    runs=(-runs="${short_runs[$name]:-10000}")
  fi
  mkdir -p "$corpus" "$findings"
  dict=()
  [ -f "$here/dict/$name.dict" ] && dict=(-dict="$here/dict/$name.dict")
  echo "== fuzz_$name for ${seconds}s"
  # Leaks count as findings; one input may take at most 10 s and 2 GB. The
  # mutations follow a fixed seed (TN_FUZZ_SEED, default 1), so a short run in
  # CI repeats what it tried before and a finding can be replayed.
  ASAN_OPTIONS="detect_leaks=1" \
  UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    "$build/bin/fuzz_$name" "$corpus" "$here/seeds/$name" "${dict[@]}" \
      -max_total_time="$seconds" -seed="${TN_FUZZ_SEED:-1}" "${runs[@]}" -max_len="${max_len[$name]:-4096}" -timeout=10 -rss_limit_mb=2048 \
      -malloc_limit_mb=1024 -print_final_stats=1 -artifact_prefix="$findings/" 2>&1 \
    | grep -v -E '^#[0-9]+\s+(NEW|REDUCE|pulse)' || { echo "fuzz_$name found a fault; the input is in $findings" >&2; exit 1; }
done
