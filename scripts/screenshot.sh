#!/usr/bin/env bash
# Starts the desktop program on the bundled knowledge base under Xvfb and
# saves pictures of it: docs/screenshot.png (the main window),
# docs/screenshot-welcome.png (the welcome dialog over it),
# docs/screenshot-edit-menu.png (Undo naming a Delete) and
# docs/screenshot-recent-projects.png (the Recent Projects submenu).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
source scripts/setup.sh
quendrel_install_packages

# The program with the start-up probe installed comes with the desktop tests.
build=build-release
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUENDREL_BUILD_TESTS=ON >/dev/null
cmake --build "$build" -j"$(quendrel_jobs)" --target probed_quendrel menu_screenshots >/dev/null

mkdir -p docs
cd data
# The probe saves both pictures and ends the program; a large screen keeps
# the low-resolution warning away.
xvfb-run -a -s "-screen 0 1920x1080x24" "$root/$build/tests/gui/probed_quendrel" \
  --screenshot "$root/docs/screenshot.png"
xvfb-run -a -s "-screen 0 1920x1080x24" "$root/$build/tests/gui/menu_screenshots" "$root/docs"
echo "Saved docs/screenshot.png, docs/screenshot-welcome.png, docs/screenshot-edit-menu.png and" \
  "docs/screenshot-recent-projects.png"
