#!/usr/bin/env bash
# Builds Quendrel for 64-bit Windows on Debian 12 and checks it under Wine.
#
#   scripts/windows/build.sh [--qt QT_TARBALL] [--no-checks]
#
# 1. installs the Debian packages it needs (as root);
# 2. gets Qt for Windows into a cache folder outside the checkout
#    ($XDG_CACHE_HOME/quendrel-windows, else ~/.cache/quendrel-windows): unpacks
#    QT_TARBALL (or the file named by QUENDREL_QT_TARBALL) when given, else builds
#    qtbase 6.4.2 from Debian's source there (about 45 minutes on 2 cores) and
#    reuses it next time;
# 3. cross-builds the four programs and the test suites (build-windows/);
# 4. runs every test under Wine (ctest; offscreen for the desktop tests);
# 5. packs build-windows/Quendrel-<version>-win64.zip and
#    build-windows/Quendrel-<version>-setup.exe;
# 6. compares every tool's output with a Linux build's, byte for byte, and tries
#    the installer under Wine: a silent install, the installed programs, the
#    window on the `windows` platform under Xvfb (docs/screenshot-windows.png),
#    a silent uninstall.
# --no-checks stops after step 5 (the tests of step 4 are built, not run).
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD
here=$root/scripts/windows

qt_tarball=${QUENDREL_QT_TARBALL:-}
checks=1
while [ $# -gt 0 ]; do
  case $1 in
    --qt) qt_tarball=$2; shift 2 ;;
    --qt=*) qt_tarball=${1#--qt=}; shift ;;
    --no-checks) checks=0; shift ;;
    -h|--help) sed -n '2,22p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "build.sh: unknown argument $1 (see --help)" >&2; exit 2 ;;
  esac
done

step() { printf '\n=== %s (%ss)\n' "$*" "$SECONDS"; }

# --- 1. packages ---------------------------------------------------------------
packages=(
  cmake ninja-build ccache xz-utils python3 librsvg2-bin icoutils groff-base
  qt6-base-dev qt6-base-dev-tools googletest
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-tools
  nsis wine wine64 xvfb xauth xdotool imagemagick dpkg-dev python3-markdown
  fonts-dejavu-core poppler-utils
)
missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages. Install them with:"
    echo "  sudo apt-get install -y ${missing[*]}"
    exit 1
  fi
  step "Installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# --- 2. Qt for Windows ---------------------------------------------------------
cache=${XDG_CACHE_HOME:-$HOME/.cache}/quendrel-windows
qt=$cache/qt-6.4.2-mingw64
mkdir -p "$cache"
if [ -n "$qt_tarball" ]; then
  [ -f "$qt_tarball" ] || { echo "build.sh: no Qt tarball at $qt_tarball" >&2; exit 1; }
  sum=$(sha256sum < "$qt_tarball" | cut -d' ' -f1)
  if [ "$(cat "$qt.from" 2>/dev/null)" != "$sum" ]; then
    step "Unpacking Qt from $qt_tarball"
    rm -rf "$qt" "$qt.from"
    tar -C "$cache" -xf "$qt_tarball"
    echo "$sum" > "$qt.from"
  fi
elif [ ! -f "$qt/lib/cmake/Qt6/qt.toolchain.cmake" ]; then
  step "Building Qt 6.4.2 for Windows from Debian's source into $qt"
  source "$here/build-qt.sh"
  quendrel_build_qt "$qt" "$cache/qt-source" "$root/cmake/mingw64.cmake"
  echo "built from source" > "$qt.from"
fi

# --- 3. the cross build --------------------------------------------------------
build=$root/build-windows
export CCACHE_BASEDIR=$root
step "Cross-building into $build"
cmake -G Ninja -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$qt/lib/cmake/Qt6/qt.toolchain.cmake" \
  -DQT_CHAINLOAD_TOOLCHAIN_FILE="$root/cmake/mingw64.cmake" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DQUENDREL_BUILD_TESTS=ON -DQUENDREL_BUILD_GUI=ON -DCMAKE_CXX_COMPILER_LAUNCHER=ccache >/dev/null
cmake --build "$build" -j"$(nproc)"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")

# --- 4. the tests under Wine ---------------------------------------------------
if [ "$checks" = 1 ]; then
  step "Running the tests under Wine"
  source "$here/wine.sh"
  # The prefix is made by the build's own wrapper, before the tests start
  # side by side; then one server serves them all.
  "$build/wine-run" cmd /c exit
  quendrel_wine_prefix "$build/wineprefix"
  # A small volume that the writer's test fills up (Wine shows a full disk
  # only on one).
  small=$build/small-volume
  mkdir -p "$small"
  if ! mountpoint -q "$small"; then
    mount -t tmpfs -o size=256k quendrel-small-volume "$small" 2>/dev/null || true
  fi
  trap 'mountpoint -q "$small" && umount "$small"; wineserver -k 2>/dev/null || true' EXIT
  if mountpoint -q "$small"; then
    export QUENDREL_TEST_SMALL_VOLUME=$small
  fi
  # A program started in the first moments of a new prefix has been seen to
  # hang under Wine once in a while: such a run is tried again.
  (cd "$build" && ctest --output-on-failure -j"$(nproc)" --timeout 120 --repeat after-timeout:2)
fi

# --- 5. the bundle, the zip and the installer ----------------------------------
step "Packing the bundle, the zip and the installer"
"$here/package.sh" "$build" "$qt" "$version"

# --- 6. the same bytes as on Linux, and the installer under Wine -----------------
if [ "$checks" = 1 ]; then
  step "Building the Linux tools for the comparison"
  host=$root/build-windows-linux
  cmake -G Ninja -S "$root" -B "$host" -DCMAKE_BUILD_TYPE=Release -DQUENDREL_BUILD_TESTS=OFF \
    -DQUENDREL_BUILD_GUI=OFF -DCMAKE_CXX_COMPILER_LAUNCHER=ccache >/dev/null
  cmake --build "$host" -j"$(nproc)" --target quendrel-check quendrel-report quendrel-kb
  step "Comparing the tools' output with the Linux build's"
  "$here/crosscheck.sh" "$host/src/tools" "$build/bundle/Quendrel" "$build/crosscheck"
  step "Trying the installer under Wine"
  "$here/installercheck.sh" "$build/Quendrel-$version-setup.exe" "$build/bundle/Quendrel" \
    "$build/crosscheck/out/linux/bundled-none-level2" "$build/installercheck" "$root/docs/screenshot-windows.png"
fi
step "Done: $build/Quendrel-$version-win64.zip and $build/Quendrel-$version-setup.exe"
