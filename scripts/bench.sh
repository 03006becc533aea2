#!/usr/bin/env bash
# Builds the release configuration with the benchmarks and prints every speed
# figure of the project beside its goal. Each figure is the median of
# interleaved pairs (the work, then its floor) measured in this run.
#   scripts/bench.sh [PAIRS]    PAIRS: process pairs of the start-up figures (default 100)
set -euo pipefail
cd "$(dirname "$0")/.."
pairs="${1:-100}"
scripts/setup-deps.sh
cmake --preset release -DGWCONFIG_BUILD_BENCH=ON >/dev/null
cmake --build --preset release -j2 >/dev/null

bench=build/bench
cli=build/gwconfig-cli
fixtures=../shared/fixtures
# Each Google benchmark runs its pairs for about this long (seconds).
min_time=3

counter() { # counter NAME < benchmark output: the value of one counter
  sed -n "s/.* $1=\([0-9.]*[kM]\{0,1\}\).*/\1/p" | tail -n 1
}
row() { printf '| %-66s | %-22s | %-16s |\n' "$1" "$2" "$3"; }
# "2.1 (cpu 1.9)": the ratio by time passed, in brackets by processor time.
with_cpu() { # with_cpu OUTPUT
  local cpu
  cpu=$(counter cpu_ratio <<<"$1")
  echo "$(counter ratio <<<"$1")${cpu:+ (cpu $cpu)}"
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
home="$work/home"
mkdir -p "$home"

gsd_ratio="n/a"; compile_ratio="n/a"; check_ratio="n/a"; full_check="n/a"; report_ratio="n/a"
report_memory="n/a"; full_memory="n/a"; peer="not run"
network_again="n/a"; full_network="n/a"; map_edit="n/a"; map_view="n/a"
if [ -d "$fixtures/gsd" ]; then
  gsd_out=$("$bench/gsd_bench" --benchmark_filter='BM_CorpusDecodeOverReadAndSplit' --benchmark_min_time=$min_time 2>/dev/null)
  gsd_ratio=$(counter ratio <<<"$gsd_out")

  # The peer's parser and ours, interleaved in this run.
  if peer_out=$(python3 bench/peer_gsd_parse.py "$fixtures/gsd" "$bench/gsd_corpus_pass" 9); then
    peer="$(counter ratio <<<" $peer_out")x"
  else
    peer="not run: no pyprofibus"
    echo "bench: the peer figure needs the Python package pyprofibus, which is not importable here" >&2
  fi

  compile_out=$("$bench/compile_bench" --benchmark_min_time=$min_time 2>/dev/null)
  compile_ratio=$(grep CompileOverReadThrough <<<"$compile_out" | counter cpu_ratio)
  compile_ratio="$(grep CompileOverReadThrough <<<"$compile_out" | counter ratio) (cpu $compile_ratio)"
  check_ratio=$(with_cpu "$(grep '^CheckOverCompile' <<<"$compile_out")")
  full_check=$(with_cpu "$(grep FullListsCheckOverCompile <<<"$compile_out")")
  report_ratio=$(with_cpu "$(grep ReportOverCompile <<<"$compile_out")")

  # Peak memory of the commands themselves, each paired with compile.
  "$bench/make_project" "$work/maximal" maximal >/dev/null
  "$bench/make_project" "$work/full" full-lists >/dev/null
  memory() { # memory PEAK_MEMORY_OUTPUT: "105.0 / 22.0 MiB = 4.77"
    echo "$(counter work_mib <<<" $1") / $(counter floor_mib <<<" $1") MiB"
  }
  report_out=$("$bench/peak_memory" 3 "$cli" --home "$home" report "$work/maximal" "$work/report.html" \
                 -- "$cli" --home "$home" compile "$work/maximal")
  report_memory="$(memory "$report_out") = $(counter mib_ratio <<<" $report_out")"
  full_out=$("$bench/peak_memory" 1 "$cli" --home "$home" check "$work/full" -- "$cli" --home "$home" compile "$work/full")
  full_memory="$(counter work_mib <<<" $full_out") MiB (compile $(counter floor_mib <<<" $full_out"))"

  if [ -x "$bench/editor_open_bench" ]; then
    editors=$(QT_QPA_PLATFORM=offscreen "$bench/editor_open_bench" 10 2>/dev/null)
    opening() { # opening NAME: "the median ms (first: ms; empty dialog: ms)"
      local line
      line=$(grep "^$1 " <<<"$editors")
      echo "$(counter ms <<<"$line") ms (1st $(counter first_ms <<<" $line"), floor $(counter floor_ms <<<"$line"))"
    }
    network_again=$(opening network_editor_126_slaves)
    full_network=$(opening network_editor_full_lists)
    map_edit=$(opening bacnet_map_edit_2000_2000)
    map_view=$(opening bacnet_map_view_2000_2000)
  fi
else
  echo "bench: $fixtures/gsd is missing; the GSD, project and editor figures need the real corpus" >&2
fi

network_out=$("$bench/network_bench" --benchmark_filter='Over' --benchmark_min_time=$min_time 2>/dev/null)
load_ratio=$(grep LoadOverReadThrough <<<"$network_out" | counter ratio)
save_ratio=$(grep SaveOverWriteThrough <<<"$network_out" | counter ratio)

# The start-up figures: elapsed time, and in brackets processor time,
# which the load of a busy machine does not inflate.
start_ratio=$(with_cpu "$(QT_QPA_PLATFORM=offscreen "$bench/process_pairs" "$pairs" "$bench/window_start_program" "$home" \
                           -- "$bench/trivial_window_program")")
version_ratio=$(with_cpu "$("$bench/process_pairs" "$pairs" "$cli" --version -- "$bench/trivial_core_program")")

echo
row "Work (ratio: median of interleaved pairs)" "figure" "goal"
row "GSD decoding of the 53-file corpus / read + split into lines" "$gsd_ratio" "<= 2.0"
row "same, the peer's parser (pyprofibus) / ours, interleaved" "$peer" ">= 100x"
row "network load, 126 slaves x 30 modules / stream read-through" "$load_ratio" "<= 1.5"
row "network save / QSaveFile write of the same bytes" "$save_ratio" "<= 1.5"
row "window start to shown / trivial Qt Widgets window" "$start_ratio" "<= 1.5"
row "gwconfig-cli --version / trivial QCoreApplication program" "$version_ratio" "<= 1.3"
row "compile of the maximal variant-7 project / stream read-through" "$compile_ratio" "<= 1.2"
row "check / compile, maximal project" "$check_ratio" "<= 1.5"
row "report / compile, maximal project" "$report_ratio" "<= 2.0"
row "report / compile peak memory, maximal project (commands)" "$report_memory" "<= 2.0"
row "check / compile, every BACnet list full" "$full_check" "<= 2.0"
row "check peak memory, every BACnet list full (command)" "$full_memory" "<= 200 MiB"
row "network editor opening, 126 slaves (offscreen, to first frame)" "$network_again" "<= 100 ms"
row "network editor opening, every BACnet list full" "$full_network" "<= 1000 ms"
row "BACnet map opening, 2000 + 2000 rows, edit mode" "$map_edit" "<= 100 ms"
row "BACnet map opening, 2000 + 2000 rows, view mode" "$map_view" "<= 100 ms"
