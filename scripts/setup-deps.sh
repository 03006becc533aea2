#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need; does nothing when
# they are all present. Runs apt-get as root directly, otherwise through sudo.
#   scripts/setup-deps.sh        everything: the window, the commands, tests, benchmarks
#   scripts/setup-deps.sh --cli  what a build of gwconfig-cli alone needs
#                                (cmake -DGWCONFIG_BUILD_GUI=OFF)
set -euo pipefail

cli_packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libqt6serialport6-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsodium-dev
)
# Qt Gui's CMake files need the OpenGL headers; the widget tests need a font.
gui_packages=(libgl-dev fonts-dejavu-core)

case "${1:-}" in
  --cli) packages=("${cli_packages[@]}") ;;
  "") packages=("${cli_packages[@]}" "${gui_packages[@]}") ;;
  *) echo "usage: $0 [--cli]" >&2; exit 2 ;;
esac

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1; then
  sudo=(sudo)
else
  echo "setup-deps: missing packages (${missing[*]}) and neither root nor sudo is available" >&2
  exit 1
fi

echo "setup-deps: installing ${missing[*]}"
"${sudo[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
