#!/usr/bin/env bash
# Checks the Debian package of BUILD_DIR: built with cpack into a temporary
# folder unless PACKAGE names one already built. Its Depends name the Qt
# platform plugins, the programs run from the unpacked package, and lintian
# (where installed) reports no error.
#   tests/packaging/check_package.sh BUILD_DIR [PACKAGE]
set -euo pipefail
build="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
package="${2:-}"
if [ -z "$package" ]; then
  cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 \
    || { cat "$work/cpack.log"; exit 1; }
  package=$(echo "$work"/out/gwconfig_*.deb)
fi
test -f "$package" || { echo "no package: $package"; exit 1; }

depends=$(dpkg-deb -f "$package" Depends)
grep -qw qt6-qpa-plugins <<<"$depends" || { echo "Depends lacks qt6-qpa-plugins: $depends"; exit 1; }
dpkg -x "$package" "$work/root"
"$work/root/usr/bin/gwconfig-cli" --version >/dev/null
test -f "$work/root/usr/lib/gwconfig/libgwconfig-network.so"
for file in copyright changelog.gz; do
  test -f "$work/root/usr/share/doc/gwconfig/$file" || { echo "not in the package: /usr/share/doc/gwconfig/$file"; exit 1; }
done

if command -v lintian >/dev/null; then
  # Errors fail; warnings and notes are printed.
  status=0
  lintian --fail-on error --tag-display-limit 0 "$package" >"$work/lintian.log" 2>&1 || status=$?
  grep -v "running with root privileges" "$work/lintian.log" || true
  [ "$status" -eq 0 ] || { echo "lintian reports errors"; exit 1; }
else
  echo "lintian not installed: the package was not checked by it"
fi
echo "package $(basename "$package") checked (Depends: $depends)"
