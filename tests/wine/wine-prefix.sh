#!/usr/bin/env bash
# The wine tests' private prefix and wineserver, in the build tree.
#   wine-prefix.sh start DIR   create DIR/prefix once, start a wineserver that outlives the cases
#   wine-prefix.sh stop DIR    end that wineserver
# No display: wine runs console programs only, on the pseudo-terminals the tests give them.
set -euo pipefail
action=$1
dir=$2
export WINEPREFIX=$dir/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
for program in wine wineboot wineserver; do
  command -v "$program" >/dev/null || { echo "FAIL: $program is not installed (Debian packages wine and wine64)" >&2; exit 1; }
done
case $action in
start)
  mkdir -p "$dir"
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    timeout 180 wineboot -i </dev/null >"$dir/wineboot.log" 2>&1 ||
      { echo "FAIL: wineboot did not create the prefix in 180 s; see $dir/wineboot.log" >&2; exit 1; }
  fi
  # Persistent for a minute after its last client: warm for every case, gone soon after a run.
  # Its output must not hold the test runner's pipes open. It refuses when one runs already,
  # which is as warm.
  timeout 30 wineserver -p60 </dev/null >/dev/null 2>&1 || true
  ;;
stop)
  timeout 30 wineserver -k 2>/dev/null || true
  ;;
*)
  echo "usage: wine-prefix.sh start|stop DIR" >&2
  exit 2
  ;;
esac
