#!/usr/bin/env bash
# Pictures of the windows: the variant-7 road (main window, network and slave
# editors, BACnet access map, BDT, update dialog, options) and every dialog
# of every variant, laid out on a 1366x768 laptop screen less its taskbar
# (1366x700), taken with QWidget::grab() under the offscreen platform: no
# display is needed. The layout test that takes them also fails on any text
# shown cut short and on any window taller than 700 or wider than 1366 px.
#   scripts/screenshots.sh [OUTPUT_DIR]     (default: build-asan/screenshots)
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:-build-asan/screenshots}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
scripts/setup-deps.sh
cmake --preset asan
cmake --build --preset asan --target test_layout
export QT_QPA_PLATFORM="offscreen:configfile=$PWD/tests/fixtures/laptop_screen.json" GWCONFIG_SCREENSHOT_DIR="$out"
build-asan/tests/test_layout
echo "Screenshots in $out:"
ls "$out"
