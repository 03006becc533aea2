#!/usr/bin/env bash
# Builds the release configuration and the Debian package
# build/gwconfig_<version>_amd64.deb, whose version is the software version
# of the variant the build is for (`gwconfig --version`) and whose Depends
# come from the shared libraries the executables link, then checks it
# (tests/packaging/check_package.sh: lintian gives no error).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh --package
cmake --preset release -DGWCONFIG_BUILD_TESTS=OFF
cmake --build --preset release
rm -f build/gwconfig_*.deb
(cd build && cpack -G DEB)
package=$(echo build/gwconfig_*.deb)
tests/packaging/check_package.sh build "$package"
echo "$package"
