#!/usr/bin/env bash
# scripts/install-deps against a make-believe Debian: dpkg, dpkg-query,
# apt-cache, apt-get and id are stand-ins on the PATH that answer from files in
# the work folder and log what they were asked, so that each case (all
# present, a package apt does not know, a foreign architecture to add, a
# failed install) is tried without touching this machine.
source "$(dirname "${BASH_SOURCE[0]}")/lib/counted-checks.bash"

fake=$work/bin
mkdir -p "$fake"
# dpkg-query -W: every package asked for is installed, but those in
# $work/absent (name:arch lines); packages are of amd64, the host.
cat >"$fake/dpkg-query" <<'EOF'
#!/usr/bin/env bash
for name in "${@:3}"; do
  package=${name%%:*} arch=amd64
  [ "$package" != "$name" ] && arch=${name#*:}
  grep -qx "$package:$arch" "$FAKE_DEBIAN/absent" && continue
  echo "$package:$arch installed"
done
EOF
cat >"$fake/dpkg" <<'EOF'
#!/usr/bin/env bash
case "$1" in
  --print-architecture) echo amd64 ;;
  --print-foreign-architectures) cat "$FAKE_DEBIAN/foreign" ;;
  --add-architecture) echo "$2" >>"$FAKE_DEBIAN/foreign"; echo "dpkg $*" >>"$FAKE_DEBIAN/log" ;;
esac
EOF
# apt-cache policy: a candidate for every package but those in $work/unknown.
cat >"$fake/apt-cache" <<'EOF'
#!/usr/bin/env bash
grep -qx "$2" "$FAKE_DEBIAN/unknown" && { echo "  Candidate: (none)"; exit 0; }
echo "  Candidate: 1.0"
EOF
# apt-get install: installs what it is given (taken off absent), but fails
# on a package in $work/broken.
cat >"$fake/apt-get" <<'EOF'
#!/usr/bin/env bash
echo "apt-get $*" >>"$FAKE_DEBIAN/log"
[ "$1" = install ] || exit 0
status=0
for name in "${@:4}"; do
  grep -qx "$name" "$FAKE_DEBIAN/broken" && { status=100; continue; }
  entry=$name; [ "${name%%:*}" = "$name" ] && entry=$name:amd64
  grep -vx "$entry" "$FAKE_DEBIAN/absent" >"$FAKE_DEBIAN/absent.new"; mv "$FAKE_DEBIAN/absent.new" "$FAKE_DEBIAN/absent"
done
exit $status
EOF
# As root, so that no sudo (and no real apt-get) comes into it.
printf '#!/bin/sh\necho 0\n' >"$fake/id"
chmod +x "$fake"/*
export FAKE_DEBIAN=$work

# One case: the absent, unknown and broken packages, the foreign
# architectures there are; then install-deps MODE's status and messages.
try() {  # mode absent unknown broken foreign
    printf '%s\n' $2 >"$work/absent"; printf '%s\n' $3 >"$work/unknown"
    printf '%s\n' $4 >"$work/broken"; printf '%s\n' $5 >"$work/foreign"
    : >"$work/log"
    PATH="$fake:$PATH" bash "$source_dir/scripts/install-deps" "$1" 2>"$work/err"
}
expect_log() { grep -q -- "$1" "$work/log" || fail "$2: apt was not asked '$1': $(cat "$work/log")"; }
expect_err() { grep -q -- "$1" "$work/err" || fail "$2: no '$1' in: $(cat "$work/err")"; }

try test "" "" "" "arm64 i386"
[ $? -eq 0 ] || fail "all present: $(cat "$work/err")"
[ ! -s "$work/log" ] || fail "all present, yet apt was asked: $(cat "$work/log")"

# The cross compiler, musl for arm64 and the emulator are what the aarch64 file needs.
try test "qemu-user:amd64 g++-aarch64-linux-gnu:amd64 musl-dev:arm64" "" "" "i386"
[ $? -eq 0 ] || fail "aarch64 parts: $(cat "$work/err")"
expect_log "dpkg --add-architecture arm64" "aarch64 parts"
expect_err "adding the arm64 architecture to dpkg's, for musl-dev:arm64" "aarch64 parts"
expect_log "install -y -qq qemu-user g++-aarch64-linux-gnu musl-dev:arm64" "aarch64 parts"
grep -q "add-architecture i386" "$work/log" && fail "i386 was added though it is there"

# make run needs no foreign architecture, nor the test packages.
try run "qemu-user:amd64 musl-dev:arm64 wine32:i386" "" "" ""
[ $? -eq 0 ] || fail "run: $(cat "$work/err")"
[ ! -s "$work/log" ] || fail "run asked apt for test packages: $(cat "$work/log")"

# A package apt does not know is said by name, the rest are installed, and the script fails.
try test "lld:amd64 nasm:amd64" "lld" "" "arm64 i386"
[ $? -ne 0 ] || fail "an unknown package passed"
expect_err "no package lld in this system's apt sources" "unknown package"
expect_log "install -y -qq nasm" "unknown package"
expect_err "not installed: lld" "unknown package"

# An install that fails fails the script, naming what is missing.
try test "tmux:amd64 dosbox:amd64" "" "dosbox" "arm64 i386"
[ $? -ne 0 ] || fail "a failed install passed"
expect_err "not installed: dosbox" "failed install"

[ "$failures" -eq 0 ] && echo "install-deps: all checks passed"
[ "$failures" -eq 0 ]
