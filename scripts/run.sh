#!/usr/bin/env bash
# Installs what is missing, builds the release configuration of the programs
# (not the tests: those are scripts/test.sh's) into build/ and starts the
# configurator. Extra arguments are passed to gwconfig.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh
cmake --preset release
cmake --build --preset release --target gwconfig gwconfig-cli

if [ $# -eq 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "gwconfig was built (build/gwconfig), but this machine has no display to show its window."
  echo "Compiling the example project examples/boiler_house without a window instead:"
  echo
  build/gwconfig compile examples/boiler_house
  echo
  echo "The bank files are in examples/boiler_house/bin; 'build/gwconfig dump FILE' decodes them."
  echo "Start gwconfig on a desktop for the window, or see 'build/gwconfig --help'."
  exit 0
fi
exec build/gwconfig "$@"
