#!/usr/bin/env bash
# Installs what is missing, builds the release configuration into build/ and
# starts the configurator. Extra arguments are passed to gwconfig.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh
cmake --preset release
cmake --build --preset release

if [ $# -eq 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "gwconfig was built (build/gwconfig), but this machine has no display to show its window."
  echo "Start it on a desktop, or use the command line:"
  echo
  exec build/gwconfig --help
fi
exec build/gwconfig "$@"
