#!/usr/bin/env bash
# Starts the desktop program on the bundled knowledge base under Xvfb and
# saves pictures of it: docs/screenshot.png (the main window) and
# docs/screenshot-welcome.png (the welcome dialog over it).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
source scripts/setup.sh
quendrel_install_packages

build=build-release
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUENDREL_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(quendrel_jobs)" --target quendrel >/dev/null

mkdir -p docs
cd data
# The program saves both pictures itself and ends; a large screen keeps the
# low-resolution warning away.
QUENDREL_SCREENSHOT="$root/docs/screenshot.png" \
  xvfb-run -a -s "-screen 0 1920x1080x24" "$root/$build/src/app/quendrel"
echo "Saved docs/screenshot.png and docs/screenshot-welcome.png"
