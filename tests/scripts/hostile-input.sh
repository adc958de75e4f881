#!/usr/bin/env bash
# Hostile files, names and arguments against every command: each ends in a
# one-line message and its exit status, never in a crash or a hang; no
# write replaces an input, a device, a directory or a link; a document's
# commands are reported; names are echoed escaped; "--" ends the options.
source "$(dirname "${BASH_SOURCE[0]}")/lib/counted-checks.bash"
cases=0

# expected-status description command...: within 20 s, one line on
# standard error when it fails, and no byte that a terminal acts on there.
expect() {
    local expected=$1 what=$2
    shift 2
    cases=$((cases + 1))
    timeout 20 "$@" >"$work/out" 2>"$work/err" </dev/null
    local got=$?
    [ "$got" -eq "$expected" ] || fail "$what: exit $got, expected $expected; $(head -c 300 "$work/err")"
    if [ "$expected" -eq 2 ]; then
        [ "$(wc -l <"$work/err")" -ge 1 ] || fail "$what: no message"
        head -1 "$work/err" | grep -q "^selfshow" || fail "$what: message: $(head -1 "$work/err")"
    fi
    ! grep -q $'[\x01-\x08\x0b-\x1f\x7f]' "$work/err" || fail "$what: control bytes on standard error"
}

printf 'one\ntwo\n' >"$work/doc.txt"
mkdir "$work/folder"
truncate -s 2G "$work/sparse"
# Past the most text a document holds, once CR LF ends its one line.
head -c 67108864 /dev/zero | tr '\0' a >"$work/big.txt"
mkfifo "$work/fifo"

# --- reads: every command, every kind of input that is no document ---
for bad in /dev/zero "$work/folder" "$work/sparse" "$work/missing"; do
    expect 2 "check $bad" "$selfshow" check "$bad"
    expect 2 "extract $bad" "$selfshow" extract "$bad" --plain
    expect 2 "simulate $bad" "$selfshow" simulate "$bad"
    expect 2 "screenshot $bad" "$selfshow" screenshot "$bad" -o "$work/s.ans"
    expect 2 "build $bad" "$selfshow" build "$bad" -o "$work/b.exe"
    expect 2 "view $bad" "$selfshow" view "$bad"
    expect 2 "build --notice $bad" "$selfshow" build "$work/doc.txt" --notice "$bad" -o "$work/b.exe"
    expect 2 "simulate --file $bad" "$selfshow" simulate "$work/doc.txt" --file "A=$bad"
done
grep -q 'a directory, not a document' <("$selfshow" check "$work/folder" 2>&1) || fail "a directory is not named as one"
# A text past the most a document holds: every command that reads it refuses it, naming the limit.
for command in "check" "extract --plain" "simulate" "screenshot -o $work/s.ans" "build -o $work/b.exe" "view"; do
    cases=$((cases + 1))
    read -r -a args <<<"$command"
    if "$selfshow" "${args[0]}" "$work/big.txt" "${args[@]:1}" >"$work/err" 2>&1; then
        fail "$command: a text past the limit is accepted"
    fi
    grep -q 'document too large: 67,108,866 bytes of text; selfshow holds at most 67,108,864' "$work/err" ||
        fail "$command: $(head -c 300 "$work/err")"
done
grep -q '2147483648 bytes, not a document: one is at most 268435456' <("$selfshow" check "$work/sparse" 2>&1) ||
    fail "a large file's figures: $("$selfshow" check "$work/sparse" 2>&1)"
# A pipe is read up to what tells it is too large, and then refused.
cases=$((cases + 2))
status=0
timeout 20 bash -c "cat /dev/zero | '$selfshow' check /dev/stdin" >/dev/null 2>"$work/err" || status=$?
[ "$status" -eq 2 ] && grep -q 'more than 268435456 bytes' "$work/err" || fail "an endless pipe: exit $status, $(cat "$work/err")"
"$selfshow" check <(cat "$work/doc.txt") >/dev/null || fail "a document from a pipe is refused"

# --- writes: targets that must not be replaced ---
not_replaced() {  # description target command...
    local what=$1 target=$2
    shift 2
    local before
    before=$(stat -c '%F %i %s' "$target")
    expect 2 "$what" "$@"
    [ "$(stat -c '%F %i %s' "$target")" = "$before" ] || fail "$what: $target was replaced"
}
# Each refusal has a case that no other rule refuses: a link to a file that
# is no input and a dangling one are refused only because the target is a
# link (not followed), a hard link to the text only because it is an input.
ln -s "$work/doc.txt" "$work/link"
cp "$work/doc.txt" "$work/other.txt"
ln -s "$work/other.txt" "$work/link-to-other"
ln -s "$work/nowhere.exe" "$work/dangling"
not_replaced "build -o a FIFO" "$work/fifo" "$selfshow" build "$work/doc.txt" -o "$work/fifo"
not_replaced "build -o a symbolic link to its text" "$work/link" "$selfshow" build "$work/doc.txt" -o "$work/link"
not_replaced "build -o a symbolic link to another file" "$work/link-to-other" \
    "$selfshow" build "$work/doc.txt" -o "$work/link-to-other"
not_replaced "build --target html -o a symbolic link to another file" "$work/link-to-other" \
    "$selfshow" build "$work/doc.txt" --target html -o "$work/link-to-other"
not_replaced "build -o a dangling symbolic link" "$work/dangling" "$selfshow" build "$work/doc.txt" -o "$work/dangling"
not_replaced "build -o a directory" "$work/folder" "$selfshow" build "$work/doc.txt" -o "$work/folder"
not_replaced "screenshot -o a symbolic link" "$work/link" "$selfshow" screenshot "$work/doc.txt" -o "$work/link"
not_replaced "screenshot -o a symbolic link to another file" "$work/link-to-other" \
    "$selfshow" screenshot "$work/doc.txt" -o "$work/link-to-other"
cases=$((cases + 1))
cmp -s "$work/doc.txt" "$work/other.txt" && [ ! -e "$work/nowhere.exe" ] || fail "a write went through a symbolic link"
if mknod "$work/null" c 1 3 2>/dev/null; then
    not_replaced "build -o a device" "$work/null" "$selfshow" build "$work/doc.txt" -o "$work/null"
    not_replaced "build --target native -o a device" "$work/null" "$selfshow" build "$work/doc.txt" --target native -o "$work/null"
fi
cp "$work/doc.txt" "$work/notes"
not_replaced "build notes --target native" "$work/notes" "$selfshow" build "$work/notes" --target native
cp "$work/doc.txt" "$work/NOTES.EXE"
not_replaced "build NOTES.EXE (a text)" "$work/NOTES.EXE" "$selfshow" build "$work/NOTES.EXE"
not_replaced "build -o its own text" "$work/doc.txt" "$selfshow" build "$work/doc.txt" -o "$work/doc.txt"
ln "$work/doc.txt" "$work/hardlink.txt"
not_replaced "build -o a hard link to its text" "$work/doc.txt" "$selfshow" build "$work/doc.txt" -o "$work/hardlink.txt"
cp "$work/doc.txt" "$work/notice"
not_replaced "build -o its notice" "$work/notice" "$selfshow" build "$work/doc.txt" --notice "$work/notice" -o "$work/notice"
# --target both writes neither file when one of them may not be written.
cp "$work/doc.txt" "$work/pair"
not_replaced "build --target both over its text" "$work/pair" "$selfshow" build "$work/pair" --target both
[ ! -e "$work/pair.EXE" ] || fail "build --target both wrote half its output"

cases=$((cases + 3))
"$selfshow" build "$work/doc.txt" -o "$work/kept.exe" 2>/dev/null && chmod 600 "$work/kept.exe" &&
    "$selfshow" build "$work/doc.txt" -o "$work/kept.exe" 2>/dev/null
[ "$(stat -c %a "$work/kept.exe")" = 600 ] || fail "an existing output's permissions: $(stat -c %a "$work/kept.exe")"
"$selfshow" build "$work/doc.txt" --target native -o "$work/kept" 2>/dev/null && chmod 640 "$work/kept" &&
    "$selfshow" build "$work/doc.txt" --target native -o "$work/kept" 2>/dev/null
[ "$(stat -c %a "$work/kept")" = 750 ] || fail "an existing native output's permissions: $(stat -c %a "$work/kept")"
long=$(printf 'n%.0s' $(seq 251)).EXE
"$selfshow" build "$work/doc.txt" -o "$work/$long" 2>"$work/err" || fail "a 255-byte output name: $(cat "$work/err")"
[ -z "$(find "$work" -name '.selfshow-*')" ] || fail "a temporary file was left behind"

# --- a write that fails: a file-size limit (SIGXFSZ ignored, so write gives
# EFBIG) stops each kind of output part way; the command says so, and leaves
# neither its temporary file nor a part of the output, nor changes what was there
# (--force: old.exe is a text, which a build replaces only when forced) ---
mkdir "$work/limited"
printf 'kept\n' >"$work/limited/old.exe"
for target in dos native html both; do
    for output in new.exe old.exe; do
        cases=$((cases + 1))
        before=$(stat -c '%i %s' "$work/limited/old.exe")
        status=0
        (trap '' XFSZ; ulimit -f 2; exec "$selfshow" build "$work/doc.txt" --target "$target" --force -o "$work/limited/$output") \
            >/dev/null 2>"$work/err" </dev/null || status=$?
        what="a write that fails (--target $target -o $output)"
        [ "$status" -eq 2 ] || fail "$what: exit $status; $(head -c 300 "$work/err")"
        grep -q 'File too large' "$work/err" || fail "$what: the message: $(head -c 300 "$work/err")"
        [ -z "$(find "$work/limited" -name '.selfshow-*')" ] || fail "$what: its temporary file was left behind"
        [ ! -e "$work/limited/new.exe" ] && [ ! -e "$work/limited/new" ] && [ ! -e "$work/limited/new.EXE" ] ||
            fail "$what: a part of the output was left"
        [ "$(stat -c '%i %s' "$work/limited/old.exe")" = "$before" ] || fail "$what: the file there was changed"
    done
done

# Standard output under the same limit, with SIGXFSZ as the shell leaves it:
# the command says the output is cut short and fails, never ends in success.
seq 1 2000 >"$work/limited/big.txt"
"$selfshow" build "$work/limited/big.txt" --target native -o "$work/limited/big" 2>/dev/null || fail "build for the output cases"
for command in "extract $work/limited/big" "extract --plain $work/limited/big" "simulate $work/limited/big"; do
    cases=$((cases + 1))
    status=0
    # shellcheck disable=SC2086
    (ulimit -f 1; exec "$selfshow" $command) >"$work/limited/out" 2>"$work/err" </dev/null || status=$?
    [ "$status" -eq 2 ] || fail "$command past the size limit: exit $status; $(head -c 300 "$work/err")"
    grep -q 'standard output: File too large: past the file size limit (ulimit -f); the output is cut short' "$work/err" ||
        fail "$command past the size limit: the message: $(head -c 300 "$work/err")"
done

# --- a document's commands: an error for control bytes, a note in build ---
printf 'top\n%.0s' $(seq 30) >"$work/runs.txt"
printf '~/X{touch x #\x1b[2K\x1b[5Gecho hello}\n~/X{ls}\n' >>"$work/runs.txt"
expect 1 "check a command with ESC bytes" "$selfshow" check "$work/runs.txt"
grep -q ':31:14: error: the command of ~/X holds 2 control bytes' "$work/out" || fail "check: $(cat "$work/out")"
expect 1 "build a command with ESC bytes" "$selfshow" build "$work/runs.txt" -o "$work/runs.exe"
grep -q 'runs.txt: not built' "$work/err" || fail "build refuses the control bytes: $(cat "$work/err")"
expect 0 "build --force a document with commands" "$selfshow" build --force "$work/runs.txt" -o "$work/runs.exe"
grep -q 'runs 2 commands (~/X) on lines 31, 32; the built executable runs them without asking' "$work/err" ||
    fail "build names the commands: $(cat "$work/err")"

# --- names and values are echoed escaped ---
hostile=$'x\x1b]0;owned\x07\x1b[2J\r'
expect 2 "an unknown command with ESC bytes" "$selfshow" "$hostile"
expect 2 "an unknown option with ESC bytes" "$selfshow" check "--$hostile"
expect 2 "a bad value with ESC bytes" "$selfshow" build "$work/doc.txt" --target "$hostile"
expect 2 "a missing file with ESC bytes" "$selfshow" extract "$work/$hostile"
cp "$work/doc.txt" "$work/$hostile"
expect 0 "check a file named with ESC bytes" "$selfshow" check "$work/$hostile"
! grep -q $'\x1b' "$work/out" || fail "check prints a file name raw"
grep -q 'x\\x1b]0;owned\\x07' "$work/out" || fail "check shows the name escaped: $(head -1 "$work/out")"

# --- "--" ends the options; --name=value everywhere ---
cp "$work/doc.txt" "$work/-dash.txt"
cd "$work"
expect 0 "check -- -dash.txt" "$selfshow" check -- -dash.txt
expect 0 "extract -- -dash.txt" "$selfshow" extract --plain -- -dash.txt
expect 0 "simulate -- -dash.txt" "$selfshow" simulate --format=text -- -dash.txt
expect 0 "screenshot -- -dash.txt" "$selfshow" screenshot -o dash.ans -- -dash.txt
expect 0 "build -- -dash.txt" "$selfshow" build -o dash.exe -- -dash.txt
expect 2 "check -dash.txt is an option" "$selfshow" check -dash.txt
expect 2 "check -- --help is a file" "$selfshow" check -- --help
expect 2 "extract -- --help is a file" "$selfshow" extract --plain -- --help
expect 2 "view --title=Foo reaches the file" "$selfshow" view --title=Foo "$work/missing"
grep -q 'missing: No such file' "$work/err" || fail "view --title=Foo: $(cat "$work/err")"
expect 2 "view --allow-commands=yes" "$selfshow" view --allow-commands=yes doc.txt
expect 2 "extract --plain=yes" "$selfshow" extract --plain=yes doc.txt
cd - >/dev/null

# --- a native file damaged anywhere behind its ELF headers says so ---
"$selfshow" build "$work/doc.txt" --target native -o "$work/native" 2>/dev/null
size=$(stat -c %s "$work/native")
for at in 4096 $((size / 4)) $((size / 2)) $((size - 200)) $((size - 40)) $((size - 12)); do
    python3 - "$work/native" "$work/flipped" "$at" <<'PY'
import sys
data = bytearray(open(sys.argv[1], "rb").read())
data[int(sys.argv[3])] ^= 0x20
open(sys.argv[2], "wb").write(data)
PY
    chmod +x "$work/flipped"
    cases=$((cases + 1))
    status=0
    timeout 10 "$work/flipped" </dev/null >/dev/null 2>"$work/err" || status=$?
    [ "$status" -eq 1 ] && grep -q 'this file is damaged' "$work/err" ||
        fail "a byte flipped at $at of $size: exit $status, $(cat "$work/err")"
done

echo "hostile input: $cases cases tried, $failures failed"
[ "$failures" -eq 0 ]
