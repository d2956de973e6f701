#!/usr/bin/env bash
# Builds Qt 6.4.2 (qtbase) for 64-bit Windows with MinGW-w64 from Debian's own
# source package and installs it into PREFIX. Sourced by build.sh when no
# prebuilt copy is given; about 45 minutes on 2 cores and 6 GB of disk.
#   quendrel_build_qt PREFIX WORKDIR
# Debian's source leaves out the tablet header (wintab.h) that the Windows
# platform plugin includes, so tablet input is off (the program does not use
# it). OpenGL is off as a whole (INPUT_opengl=no; FEATURE_opengl=OFF alone
# leaves dynamicgl on, which then fails to compile). The SVG module's source
# is not built: the program draws its icons at build time and needs none.

QUENDREL_QT_SOURCE_VERSION=6.4.2+dfsg-10

quendrel_build_qt() {
  local prefix=$1 work=$2 toolchain=$3
  local src=$work/qtbase-everywhere-src-6.4.2
  # Source packages need a deb-src line beside the binary ones.
  if ! grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ && ! grep -qs '^deb-src' /etc/apt/sources.list; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources \
      > /etc/apt/sources.list.d/quendrel-deb-src.sources
    apt-get update -q
  fi
  mkdir -p "$work"
  if [ ! -d "$src" ]; then
    (cd "$work" && apt-get source --download-only "qt6-base=$QUENDREL_QT_SOURCE_VERSION" &&
      tar -xf qt6-base_6.4.2+dfsg.orig.tar.xz)
  fi
  cmake -G Ninja -S "$src" -B "$work/build" \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
    -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DINPUT_opengl=no -DFEATURE_opengl=OFF -DFEATURE_dynamicgl=OFF \
    -DFEATURE_network=OFF -DFEATURE_printsupport=OFF \
    -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_testlib=ON -DFEATURE_tabletevent=OFF \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF \
    -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF
  cmake --build "$work/build" --parallel "$(nproc)"
  cmake --install "$work/build"
}
