#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need; does nothing when
# they are all present. Runs apt-get as root directly, otherwise through sudo.
#   scripts/setup-deps.sh               everything: the window, the commands, tests, benchmarks
#   scripts/setup-deps.sh --cli         what a build of gwconfig-cli alone needs
#                                       (cmake -DGWCONFIG_BUILD_GUI=OFF)
#   scripts/setup-deps.sh --fuzz        adds clang with its libFuzzer runtime (scripts/fuzz.sh)
#   scripts/setup-deps.sh --package     adds what renders the icons and builds the Debian
#                                       package (scripts/package.sh)
#   scripts/setup-deps.sh --screenshot  adds the headless browser of scripts/report-screenshot.sh
set -euo pipefail

cli_packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-serialport-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsodium-dev
)
# Qt Gui's CMake files need the OpenGL headers; the widget tests need a font;
# the install test validates the desktop entry and the metainfo; the
# description-file tests run the independent EDS and GSDML checkers.
gui_packages=(libgl-dev fonts-dejavu-core desktop-file-utils appstream python3-can libxml2-utils)

packages=("${cli_packages[@]}" "${gui_packages[@]}")
for option in "$@"; do
  case "$option" in
    --cli) packages=("${cli_packages[@]}") ;;
    --fuzz) packages+=(clang libclang-rt-14-dev) ;;
    --package) packages+=(librsvg2-bin dpkg-dev) ;;
    --screenshot) packages+=(chromium) ;;
    *) echo "usage: $0 [--cli] [--fuzz] [--package] [--screenshot]" >&2; exit 2 ;;
  esac
done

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
