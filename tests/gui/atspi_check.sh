#!/usr/bin/env bash
# Starts what a screen reader needs on a desktop (an X server, a D-Bus session
# and, through it, the accessibility bus) and runs atspi_check.py against the
# program in it. Skips (exit 77) with a message where those cannot start.
# Usage: atspi_check.sh PROGRAM DATA_DIR
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
skip() {
  echo "SKIP: $1"
  exit 77
}
python=/usr/bin/python3
command -v xvfb-run >/dev/null || skip "xvfb-run is missing (package xvfb)"
command -v dbus-run-session >/dev/null || skip "dbus-run-session is missing (package dbus)"
[ -x /usr/libexec/at-spi-bus-launcher ] || skip "the accessibility bus launcher is missing (package at-spi2-core)"
"$python" -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null ||
  skip "Python's AT-SPI bindings are missing (packages python3-gi, gir1.2-atspi-2.0)"

# The program's runtime folder lives and goes with the check.
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR=$runtime

# A display number of its own, so that parallel runs do not meet on one. The
# server must not reset when its last client leaves: a client that comes
# during the reset is turned away.
xvfb-run -a -n $((100 + RANDOM % 400)) -s "-screen 0 1280x1024x24 -noreset" \
  dbus-run-session -- "$python" "$here/atspi_check.py" "$1" "$2"
