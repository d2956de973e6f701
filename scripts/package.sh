#!/usr/bin/env bash
# Builds the Debian package (build-package/quendrel_VERSION_ARCH.deb) in
# Release mode with Debian's hardening flags, and checks it with lintian.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
QUENDREL_PACKAGES+=(lintian file)
quendrel_install_packages

build=build-package
# CMake reads the flags from the environment on the first configure only.
rm -rf "$build"
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
eval "$(dpkg-buildflags --export=sh)"
export CXXFLAGS="$CXXFLAGS $CPPFLAGS"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
      -DQUENDREL_BUILD_TESTS=OFF -DQUENDREL_BUILD_GUI=ON >/dev/null
cmake --build "$build" -j"$(quendrel_jobs)" --target package

deb=$(ls "$build"/quendrel_*.deb)
lintian --info "$deb"
# What the desktop needs to open project files with the program.
id=$(sed -n 's/^set(QUENDREL_APP_ID \(.*\))$/\1/p' CMakeLists.txt)
contents=$(dpkg-deb --contents "$deb")
for file in "./usr/share/mime/packages/$id.xml" "./usr/share/applications/$id.desktop"; do
  grep -q " $file\$" <<<"$contents" || { echo "The package lacks $file" >&2; exit 1; }
done
echo "Built $deb"
