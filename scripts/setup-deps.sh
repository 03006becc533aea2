#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need. When they are
# all installed it says nothing and touches neither apt nor the network, so
# it runs as any user and offline. Runs apt-get as root directly, otherwise
# through sudo; waits for another apt or dpkg that holds the lock.
#   scripts/setup-deps.sh               everything: the window, the commands, tests, benchmarks
#   scripts/setup-deps.sh --cli         what a build of gwconfig-cli alone needs
#                                       (cmake -DGWCONFIG_BUILD_GUI=OFF)
#   scripts/setup-deps.sh --fuzz        adds clang with its libFuzzer runtime (scripts/fuzz.sh)
#   scripts/setup-deps.sh --package     adds what renders the icons (scripts/package.sh)
#   scripts/setup-deps.sh --screenshot  adds the headless browser and the PDF-to-picture tool of scripts/report-screenshot.sh
set -euo pipefail

# Real package names only: dpkg never reports a virtual name installed.
cli_packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-serialport-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsodium-dev
)
# Qt Gui's CMake files need the OpenGL headers; the widget tests need a font;
# the install test validates the desktop entry and the metainfo; the
# description-file tests run the independent EDS and GSDML checkers; the
# package test builds the package and runs lintian on it; the format test
# runs clang-format.
gui_packages=(libgl-dev fonts-dejavu-core desktop-file-utils appstream python3-can libxml2-utils
              dpkg-dev lintian clang-format)

packages=("${cli_packages[@]}" "${gui_packages[@]}")
for option in "$@"; do
  case "$option" in
    --cli) packages=("${cli_packages[@]}") ;;
    --fuzz) packages+=(clang libclang-rt-14-dev) ;;
    --package) packages+=(librsvg2-bin) ;;
    --screenshot) packages+=(chromium poppler-utils) ;;
    *) echo "usage: $0 [--cli] [--fuzz] [--package] [--screenshot]" >&2; exit 2 ;;
  esac
done

# One dpkg-query for all of them; a package dpkg does not know is missing.
installed=$(dpkg-query -W -f='${Package} ${db:Status-Status}\n' "${packages[@]}" 2>/dev/null \
              | awk '$2 == "installed" { print $1 }' || true)
missing=()
for p in "${packages[@]}"; do
  grep -qxF "$p" <<<"$installed" || missing+=("$p")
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

# Another apt or dpkg (an unattended upgrade, say) may hold the lock: wait
# for it up to ten minutes rather than fail.
apt=("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -q -o DPkg::Lock::Timeout=600)
echo "setup-deps: installing ${missing[*]}"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! "${apt[@]}" update >"$log" 2>&1; then
  echo "setup-deps: apt-get update failed (no network?); the packages above are still missing:" >&2
  grep -E '^(E|W):' "$log" | head -n 3 >&2
  exit 1
fi
if ! "${apt[@]}" install -y --no-install-recommends "${missing[@]}" >"$log" 2>&1; then
  echo "setup-deps: apt-get install failed (no network?); the packages above are still missing:" >&2
  grep -E '^(E|W):' "$log" | head -n 3 >&2
  exit 1
fi
echo "setup-deps: installed ${missing[*]}"
