#!/usr/bin/env bash
# The wine tests' private prefix and wineserver, in the build tree.
#   wine-prefix.sh start DIR   make DIR/prefix where it is missing, broken or outdated; start a
#                              wineserver that outlives the cases
#   wine-prefix.sh stop DIR    end that wineserver
# No display: wine runs console programs only, on the pseudo-terminals the tests give them.
#
# A prefix belongs to the wine that made it: one made by another wine version,
# or before wine32 was installed, cannot run 32-bit programs ("could not load
# kernel32.dll"). The prefix records what made it, and a prefix that records
# something else, or whose command interpreter does not run, is made again.
set -euo pipefail
action=$1
dir=$2
export WINEPREFIX=$dir/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
for program in wine wineboot wineserver; do
  command -v "$program" >/dev/null || { echo "FAIL: $program is not installed (Debian packages wine and wine64)" >&2; exit 1; }
done

# wine32 is what runs 32-bit programs: Debian's wine32:i386.
has_wine32() { [ -d /usr/lib/i386-linux-gnu/wine/i386-unix ] || [ -d /usr/lib/wine/i386-unix ]; }

# What the prefix is made for: this wine and the program widths it runs.
maker() {
  echo "$(wine --version 2>/dev/null) $(has_wine32 && echo 32-bit+64-bit || echo 64-bit)"
}

# Persistent for a minute after its last client: warm for every case, gone soon after a run.
# Its output must not hold the test runner's pipes open. It refuses when one runs already,
# which is as warm.
warm_server() { timeout 30 wineserver -p60 </dev/null >/dev/null 2>&1 || true; }

# One command interpreter of the prefix says it runs; its output in a file, which no
# process wine leaves behind holds open.
says_ok() {
  timeout 60 wine "$1" /c echo prefix-ok </dev/null >"$dir/probe.log" 2>&1 && grep -q prefix-ok "$dir/probe.log"
}

# The prefix runs its 64-bit command interpreter, and its 32-bit one where wine32 is here.
runs() {
  warm_server
  says_ok cmd.exe || return 1
  ! has_wine32 || says_ok 'C:\windows\syswow64\cmd.exe'
}

make_prefix() {
  timeout 30 wineserver -k 2>/dev/null || true
  rm -rf "$WINEPREFIX"
  timeout 180 wineboot -i </dev/null >"$dir/wineboot.log" 2>&1 ||
    { echo "FAIL: wineboot did not create the prefix in 180 s; see $dir/wineboot.log" >&2; exit 1; }
  timeout 30 wineserver -w 2>/dev/null || true
  maker >"$WINEPREFIX/selfshow-made-by"
}

case $action in
start)
  mkdir -p "$dir"
  if [ ! -f "$WINEPREFIX/system.reg" ] || [ "$(cat "$WINEPREFIX/selfshow-made-by" 2>/dev/null)" != "$(maker)" ]; then
    echo "making the wine prefix for $(maker)"
    make_prefix
  fi
  if ! runs; then
    echo "the wine prefix does not run its command interpreter; making it again"
    make_prefix
    runs || { echo "FAIL: a new wine prefix in $WINEPREFIX does not run cmd.exe either; see $dir/probe.log" >&2; exit 1; }
  fi
  ;;
stop)
  timeout 30 wineserver -k 2>/dev/null || true
  ;;
*)
  echo "usage: wine-prefix.sh start|stop DIR" >&2
  exit 2
  ;;
esac
