#!/usr/bin/env bash
# The command-line program loads no window, network or serial-port library:
# a build server runs it without them, and every command's start pays only
# for what the commands use (certificates are read by the network module).
set -euo pipefail
needed=$(readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
unwanted=$(grep -E '^libQt6(Gui|Widgets|Network|SerialPort)\.' <<<"$needed" || true)
if [ -n "$unwanted" ]; then
  echo "$1 needs: $(echo $unwanted)"
  exit 1
fi
echo "$1 needs only: $(echo $needed)"
