#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need; does nothing when
# they are all present. Runs apt-get as root directly, otherwise through sudo.
# `--fuzz` adds clang with its libFuzzer runtime (scripts/fuzz.sh); `--package`
# adds what renders the icons and builds the Debian package
# (scripts/package.sh); `--screenshot` adds the headless browser of
# scripts/report-screenshot.sh.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libqt6serialport6-dev libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsodium-dev fonts-dejavu-core
  desktop-file-utils appstream
)
for option in "$@"; do
  case "$option" in
    --fuzz) packages+=(clang libclang-rt-14-dev) ;;
    --package) packages+=(librsvg2-bin dpkg-dev) ;;
    --screenshot) packages+=(chromium) ;;
    *) echo "setup-deps: unknown option $option" >&2; exit 2 ;;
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
