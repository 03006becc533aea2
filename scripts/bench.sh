#!/usr/bin/env bash
# Builds the release configuration with the benchmarks and prints every speed
# figure of the project beside its goal. Each figure is the median of
# interleaved pairs (the work, then its floor) measured in this run.
#   scripts/bench.sh [PAIRS]    PAIRS: process pairs of the start-up figures (default 40)
set -euo pipefail
cd "$(dirname "$0")/.."
pairs="${1:-40}"
scripts/setup-deps.sh
cmake --preset release -DGWCONFIG_BUILD_BENCH=ON >/dev/null
cmake --build --preset release -j2 >/dev/null

bench=build/bench
fixtures=../shared/fixtures
# Each Google benchmark runs its pairs for about this long (seconds).
min_time=3

counter() { # counter NAME < benchmark output: the value of one counter
  sed -n "s/.* $1=\([0-9.]*[kM]\{0,1\}\).*/\1/p" | tail -n 1
}
row() { printf '| %-62s | %-18s | %-8s |\n' "$1" "$2" "$3"; }

if [ -d "$fixtures/gsd" ]; then
  gsd_out=$("$bench/gsd_bench" --benchmark_filter='BM_CorpusDecodeOverReadAndSplit' --benchmark_min_time=$min_time 2>/dev/null)
  gsd_ratio=$(counter ratio <<<"$gsd_out")
  decode_ms=$(counter decode_ms <<<"$gsd_out")
  compile_out=$("$bench/compile_bench" --benchmark_filter='CompileOverReadThrough' --benchmark_min_time=$min_time 2>/dev/null)
  compile_ratio=$(counter ratio <<<"$compile_out")
else
  gsd_ratio="n/a"; decode_ms=""; compile_ratio="n/a"
  echo "bench: $fixtures/gsd is missing; the GSD and compile figures need the real corpus" >&2
fi

peer="not run"
if [ -n "$decode_ms" ] && python3 -c 'import pyprofibus' 2>/dev/null; then
  peer_ms=$(python3 bench/peer_gsd_parse.py "$fixtures/gsd" 5 | sed -n 's/.*pass_ms=\([0-9.]*\).*/\1/p')
  peer=$(awk -v p="$peer_ms" -v d="$decode_ms" 'BEGIN { printf "%.0fx", p / d }')
else
  echo "bench: the peer figure needs the Python package pyprofibus (python3 -c 'import pyprofibus' fails here)" >&2
fi

network_out=$("$bench/network_bench" --benchmark_filter='Over' --benchmark_min_time=$min_time 2>/dev/null)
load_ratio=$(grep LoadOverReadThrough <<<"$network_out" | counter ratio)
save_ratio=$(grep SaveOverWriteThrough <<<"$network_out" | counter ratio)

# The start-up figures: elapsed time, and in brackets processor time,
# which the load of a busy machine does not inflate.
startup() { # startup PROCESS_PAIRS_OUTPUT
  local cpu
  cpu=$(counter cpu_ratio <<<"$1")
  echo "$(counter ratio <<<"$1")${cpu:+ (cpu $cpu)}"
}
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
start_ratio=$(startup "$(QT_QPA_PLATFORM=offscreen "$bench/process_pairs" "$pairs" "$bench/window_start_program" "$home" \
                           -- "$bench/trivial_window_program")")
version_ratio=$(startup "$("$bench/process_pairs" "$pairs" build/gwconfig-cli --version -- "$bench/trivial_core_program")")

echo
row "Work (ratio: median of interleaved pairs)" "ratio" "goal"
row "GSD decoding of the 53-file corpus / read + split into lines" "$gsd_ratio" "<= 2.0"
row "same, the peer's parser (pyprofibus) / ours" "$peer" ">= 100x"
row "network load, 126 slaves x 30 modules / stream read-through" "$load_ratio" "<= 1.5"
row "network save / stream write of the same elements" "$save_ratio" "<= 1.5"
row "window start to shown / trivial Qt Widgets window" "$start_ratio" "<= 1.5"
row "gwconfig-cli --version / trivial QCoreApplication program" "$version_ratio" "<= 1.3"
row "compile of the maximal variant-7 project / stream read-through" "$compile_ratio" "<= 1.2"
