#!/usr/bin/env bash
# `make run` builds the tool and what it carries, not the tests, fuzzers and
# benchmarks: the build it asks for, and what that target is made from.
source "$(dirname "${BASH_SOURCE[0]}")/lib/counted-checks.bash"

builds=$(make -s -C "$source_dir" -n run 2>&1 | grep -- 'cmake --build')
[ -n "$builds" ] || fail "make run builds nothing: $(make -s -C "$source_dir" -n run 2>&1)"
while read -r line; do
    case "$line" in *"--target selfshow") ;; *) fail "make run builds more than the tool: $line" ;; esac
done <<<"$builds"

build_dir=$(dirname "$selfshow")
if [ -f "$build_dir/build.ninja" ] && command -v ninja >/dev/null; then
    inputs=$(ninja -C "$build_dir" -t inputs selfshow)
    [ -n "$inputs" ] || fail "ninja names no inputs of the tool"
    extra=$(grep -E "^$source_dir/(tests|fuzz|bench)/" <<<"$inputs" | head -5)
    [ -z "$extra" ] || fail "the tool is made from test, fuzzer or benchmark files: $extra"
fi

[ "$failures" -eq 0 ] && echo "make-run: all checks passed"
[ "$failures" -eq 0 ]
