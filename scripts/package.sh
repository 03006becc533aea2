#!/usr/bin/env bash
# Builds the release configuration and the Debian package
# build/gwconfig_<version>_amd64.deb, whose version is the software version
# of the variant the build is for (`gwconfig --version`) and whose Depends
# come from the shared libraries the executables link.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh --package
cmake --preset release -DGWCONFIG_BUILD_TESTS=OFF
cmake --build --preset release
version=$(build/gwconfig-cli --version | awk '{print $NF}')
(cd build && cpack -G DEB -D CPACK_PACKAGE_VERSION="$version")
package="build/gwconfig_${version}_amd64.deb"
test -f "$package"
# The package unpacked into a temporary root runs from there.
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg -x "$package" "$root"
"$root/usr/bin/gwconfig-cli" --version
test -f "$root/usr/lib/gwconfig/libgwconfig-network.so"
dpkg-deb -f "$package" Depends
echo "$package"
