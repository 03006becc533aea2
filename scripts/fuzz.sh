#!/usr/bin/env bash
# Builds the fuzz harnesses of fuzz/ with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) into build-fuzz/ and runs each for SECONDS
# (default 60). New inputs collect in build-fuzz/corpus/<harness>; a finding
# is written to build-fuzz/findings/ and makes the script fail. Copy a
# finding into fuzz/corpus/<harness>/ once it is fixed: the corpus replay of
# the test suite keeps it as a regression case.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
scripts/setup-deps.sh --fuzz
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DGWCONFIG_FUZZ=ON -DGWCONFIG_BUILD_TESTS=OFF
harnesses=$(sed -n '/^set(GW_FUZZ_HARNESSES/,/^)/{/^ /p}' fuzz/CMakeLists.txt)
cmake --build build-fuzz --target $(printf 'fuzz_%s ' $harnesses)

# The real GSD files beside the project, read in place when they are there.
shared_gsd="${GWCONFIG_SHARED_FIXTURES:-../shared/fixtures}/gsd"
mkdir -p build-fuzz/findings
failed=()
for h in $harnesses; do
  mkdir -p "build-fuzz/corpus/$h"
  seeds=("$PWD/fuzz/corpus/$h")
  [ "$h" = gsd_file ] && [ -d "$shared_gsd" ] && seeds+=("$(realpath "$shared_gsd")")
  echo "== $h: ${seconds}s"
  if ! (cd build-fuzz && QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1 \
        "./fuzz/fuzz_$h" -max_total_time="$seconds" -timeout=30 -rss_limit_mb=4096 \
        -artifact_prefix="findings/$h-" "corpus/$h" "${seeds[@]}" 2>"findings/$h.log"); then
    failed+=("$h")
    tail -n 30 "build-fuzz/findings/$h.log"
  else
    grep -E '^(Done|#[0-9]+.*DONE)' "build-fuzz/findings/$h.log" | tail -n 1 || true
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: findings in ${failed[*]} (build-fuzz/findings/)" >&2
  exit 1
fi
echo "fuzz: no findings in $(echo $harnesses | wc -w) harnesses"
