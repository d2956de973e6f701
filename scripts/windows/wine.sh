# Sourced by the Windows scripts: Wine in a prefix of the caller's own.
#   quendrel_wine_prefix PREFIX   sets up (and on first use makes) the prefix
# No server is kept running beyond its programs: `wineserver --wait`, which
# the installer check uses to wait for an uninstaller, would wait for it too.
quendrel_wine_prefix() {
  export WINEPREFIX=$1
  export WINEDEBUG=-all
  # No offer to install Wine's .NET and HTML engines, which nothing here needs.
  export WINEDLLOVERRIDES='mscoree,mshtml='
  mkdir -p "$(dirname "$WINEPREFIX")"
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    wine wineboot --init >/dev/null 2>&1
    wineserver --wait
  fi
}
