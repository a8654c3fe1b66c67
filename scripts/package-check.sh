#!/usr/bin/env bash
# Builds the Debian package from a release build and checks it the way Debian
# does: the desktop entry, the AppStream metadata (offline) and lintian, which
# must report no errors. Prints the package's path on success.
#   scripts/package-check.sh [build folder, default build/release]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
if [ ! -f "$build/CPackConfig.cmake" ]; then
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release
fi
cmake --build "$build" --parallel "$(nproc)" --target varnoke varnoke-verificar

out="$build/package"
rm -rf "$out"
mkdir -p "$out"
(cd "$build" && cpack -G DEB -B "$PWD/package" >/dev/null)
deb=$(find "$out" -maxdepth 1 -name 'varnoke_*_amd64.deb' | head -n 1)
if [ -z "$deb" ]; then
    echo "no varnoke_<version>_amd64.deb in $out" >&2
    exit 1
fi

# The installed tree, as the package lays it out.
tree="$out/tree"
dpkg-deb -x "$deb" "$tree"
desktop-file-validate "$tree/usr/share/applications/varnoke.desktop"
for metainfo in "$tree"/usr/share/metainfo/*.metainfo.xml; do
    appstreamcli validate --no-net --explain "$metainfo"
done
appstreamcli validate-tree --no-net "$tree"

# Errors fail the check; warnings are shown.
lintian --fail-on error --tag-display-limit 0 "$deb"
echo "$deb"
