#!/usr/bin/env bash
# Starts the desktop program on the bundled knowledge base under Xvfb and
# saves pictures of it: docs/screenshot.png (the main window),
# docs/screenshot-welcome.png (the welcome dialog over it),
# docs/screenshot-edit-menu.png (Undo naming a Delete) and
# docs/screenshot-recent-projects.png (the Recent Projects submenu); with a
# window manager on 1920 x 1080, docs/screenshot-150.png (the window at 150 %)
# and docs/screenshot-maximised.png (maximised at 100 %); then, on
# a 1366 x 768 screen at 125 % with a window manager, pictures of the whole
# screen: docs/screenshot-1366x768-125.png and
# docs/screenshot-1366x768-125-welcome.png; and the "Why?" window beside the
# form on a 1920 x 1080 screen: docs/screenshot-why-suggested.png and
# docs/screenshot-why-not-suggested.png.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
source scripts/setup.sh
# A window manager, for the title bar in the pictures of the whole screen.
QUENDREL_PACKAGES+=(openbox)
quendrel_install_packages

# The program with the start-up probe installed comes with the desktop tests.
build=build-release
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DQUENDREL_BUILD_TESTS=ON >/dev/null
cmake --build "$build" -j"$(quendrel_jobs)" --target probed_quendrel menu_screenshots why_screenshots >/dev/null

mkdir -p docs
# The program's recovery records go to a folder of the run's own.
XDG_DATA_HOME=$(mktemp -d)
export XDG_DATA_HOME
trap 'rm -rf "$XDG_DATA_HOME"' EXIT
cd data
# The probe saves both pictures and ends the program; a large screen keeps
# the low-resolution warning away.
xvfb-run -a -s "-screen 0 1920x1080x24" "$root/$build/tests/gui/probed_quendrel" \
  --screenshot "$root/docs/screenshot.png"
xvfb-run -a -s "-screen 0 1920x1080x24" "$root/$build/tests/gui/menu_screenshots" "$root/docs"
xvfb-run -a -s "-screen 0 1920x1080x24" sh -c \
  "openbox >/dev/null 2>&1 & sleep 1; '$root/$build/tests/gui/menu_screenshots' --window '$root/docs'"

# A common office laptop: 1366 x 768 pixels at 125 %, that is 1093 x 614
# logical pixels, smaller than the window both ways. The probe closes the
# low-resolution warning once it is painted.
xvfb-run -a -s "-screen 0 1366x768x24" sh -c \
  "openbox >/dev/null 2>&1 & sleep 1; QT_SCALE_FACTOR=1.25 '$root/$build/tests/gui/probed_quendrel' \
     --screenshot-screen '$root/docs/screenshot-1366x768-125.png'"
# The "Why?" window beside the form, both with their title bars.
xvfb-run -a -s "-screen 0 1920x1080x24" sh -c \
  "openbox >/dev/null 2>&1 & sleep 1; '$root/$build/tests/gui/why_screenshots' '$root/docs'"
echo "Saved docs/screenshot.png, docs/screenshot-welcome.png, docs/screenshot-edit-menu.png," \
  "docs/screenshot-recent-projects.png, docs/screenshot-150.png, docs/screenshot-maximised.png," \
  "docs/screenshot-1366x768-125.png, docs/screenshot-1366x768-125-welcome.png," \
  "docs/screenshot-why-suggested.png and docs/screenshot-why-not-suggested.png"
