#!/usr/bin/env bash
# Writes the report of the example project and renders it with headless
# Chromium: docs/report.png (the page on screen, the picture the README
# shows), docs/report.pdf (printed on A4 through the print stylesheet) and
# docs/report-page1.png (its first printed page).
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
chromium=(chromium --headless --no-sandbox --disable-gpu --hide-scrollbars)
"${chromium[@]}" --window-size=900,2300 --screenshot="$PWD/docs/report.png" "file://$work/report.html"
# The page's own @page rules give the paper, the margins and the footer.
"${chromium[@]}" --no-pdf-header-footer --print-to-pdf="$PWD/docs/report.pdf" "file://$work/report.html"
pdftoppm -png -r 80 -f 1 -l 1 -singlefile docs/report.pdf docs/report-page1
echo docs/report.png docs/report.pdf docs/report-page1.png
