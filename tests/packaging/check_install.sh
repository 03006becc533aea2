#!/usr/bin/env bash
# Installs BUILD_DIR into a temporary root and checks what an installed copy
# needs: the executable runs from there, the desktop entry, the icon and the
# metainfo are in place, the metainfo carries the executable's version, and
# both validate where the validators are installed.
set -euo pipefail
build="$1"
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
cmake --install "$build" --prefix "$root/usr" >/dev/null
id=example.veltra.gwconfig
for file in bin/gwconfig bin/gwconfig-cli lib/gwconfig/libgwconfig-network.so "share/applications/$id.desktop" "share/icons/hicolor/scalable/apps/$id.svg" \
            "share/metainfo/$id.metainfo.xml"; do
  [ -e "$root/usr/$file" ] || { echo "not installed: $file"; exit 1; }
done
version=$("$root/usr/bin/gwconfig-cli" --version | awk '{print $NF}')
[ "$("$root/usr/bin/gwconfig" --version | awk '{print $NF}')" = "$version" ] \
  || { echo "gwconfig and gwconfig-cli give different versions"; exit 1; }
grep -q "<release version=\"$version\"" "$root/usr/share/metainfo/$id.metainfo.xml" \
  || { echo "metainfo does not carry version $version"; exit 1; }
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root/usr/share/applications/$id.desktop"
else
  echo "desktop-file-validate not installed: desktop entry not validated"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml"
else
  echo "appstreamcli not installed: metainfo not validated"
fi
echo "installed copy of version $version checked"
