#!/usr/bin/env bash
# Writes the report of the example project and renders it with headless
# Chromium into docs/report.png (the picture the README shows).
# Usage: scripts/report-screenshot.sh [GWCONFIG]   (default: build/gwconfig)
set -euo pipefail
cd "$(dirname "$0")/.."
gwconfig="${1:-build/gwconfig}"
scripts/setup-deps.sh --screenshot
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home/PROJECTS" docs
cp -r examples/boiler_house "$work/home/PROJECTS/Boiler House"
"$gwconfig" --home "$work/home" report "$work/home/PROJECTS/Boiler House" "$work/report.html"
chromium --headless --no-sandbox --disable-gpu --hide-scrollbars --window-size=900,2300 \
  --screenshot="$PWD/docs/report.png" "file://$work/report.html"
echo docs/report.png
