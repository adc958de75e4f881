# The start of a script test that counts its failures and goes on after one;
# sourced with the script's arguments (the tool, then the source tree).
#   selfshow, source_dir   the tool to test and the project's tree
#   work                   a folder of the script's own, removed when it ends
#   fail MESSAGE           reports a failure and counts it in failures
set -u
selfshow=$1
source_dir=${2:-}
work=$(mktemp -d) || { echo "FAIL: cannot make a work folder (is the disk full?)" >&2; exit 1; }
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Runs a command with its output in $work/out and $work/err; a failure when
# its exit status is not the expected one.
expect_status() {  # expected-status description command...
    local expected=$1 what=$2
    shift 2
    "$@" >"$work/out" 2>"$work/err"
    local got=$?
    [ "$got" -eq "$expected" ] || fail "$what: exit $got, expected $expected; $(cat "$work/err")"
}
