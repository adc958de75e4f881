#!/usr/bin/env bash
# Every command reads a document as `build` does: the same --encoding and
# --tabs, a byte-order mark skipped, native executables read back, other
# executables and directories refused in one line.
source "$(dirname "${BASH_SOURCE[0]}")/lib/counted-checks.bash"

printf '\xef\xbb\xbfa\tb \xe2\x96\x91\n' >"$work/text.txt"
"$selfshow" build "$work/text.txt" -o "$work/TEXT.EXE" >/dev/null 2>&1 || fail "build of the text"
"$selfshow" build "$work/text.txt" --target native -o "$work/native" >/dev/null 2>&1 || fail "native build of the text"
built=$("$selfshow" extract "$work/TEXT.EXE" | od -An -tx1)

# The stored text is the same whichever way the document comes.
for doc in text.txt TEXT.EXE native; do
    [ "$("$selfshow" extract "$work/$doc" | od -An -tx1)" = "$built" ] || fail "extract $doc differs from the built text"
    row=$("$selfshow" simulate "$work/$doc" --format text | sed -n 2p)
    case "$row" in "a       b ░"*) ;; *) fail "simulate $doc shows '$row'" ;; esac
    "$selfshow" check "$work/$doc" >"$work/out" || fail "check $doc: $(cat "$work/out")"
    "$selfshow" screenshot "$work/$doc" -o "$work/shot.ans" || fail "screenshot $doc"
done
# selfshow FILE reads a file as view does, as a pager takes one; a name that
# is neither a command nor a file is refused, and command names stay commands.
while IFS='|' read -r args status expected; do
    # shellcheck disable=SC2086
    (cd "$work" && "$selfshow" $args </dev/null >out 2>err)
    got=$?
    [ "$got" -eq "$status" ] || fail "selfshow $args: exit $got, expected $status; $(cat "$work/err")"
    grep -q "$expected" "$work/out" "$work/err" || fail "selfshow $args: $(cat "$work/out" "$work/err")"
done <<'TABLE'
text.txt|0|a       b ░
TEXT.EXE --allow-commands|0|a       b ░
./text.txt --title T|0|a       b ░
missing.txt|2|no command or file 'missing.txt'
check text.txt|0|0 errors
TABLE

# The reading options, as build takes them.
[ "$("$selfshow" extract "$work/text.txt" --tabs keep | od -An -c | head -1 | tr -s ' ')" = " a \t b 260 \r \n" ] ||
    fail "extract --tabs keep: $("$selfshow" extract "$work/text.txt" --tabs keep | od -An -c | head -1)"
printf '\xb0\xb1\n' >"$work/cp437.txt"
"$selfshow" check "$work/cp437.txt" >"$work/out" && fail "check passes a text build refuses"
grep -q "cp437.txt:1:1: error: byte B0h is not UTF-8" "$work/out" || fail "check's first fault: $(cat "$work/out")"
grep -q "cp437.txt:1:2: error: byte B1h is not UTF-8" "$work/out" || fail "check reports every fault: $(cat "$work/out")"
"$selfshow" check "$work/cp437.txt" --encoding cp437 >/dev/null || fail "check --encoding cp437"
"$selfshow" simulate "$work/cp437.txt" --encoding cp437 --tabs keep >/dev/null || fail "simulate --encoding cp437"
"$selfshow" simulate "$work/cp437.txt" >/dev/null 2>&1; [ $? -eq 2 ] || fail "simulate reads cp437 bytes as UTF-8"

# Not documents: another executable, a directory. One line, exit 2.
cp "$selfshow" "$work/program"
mkdir "$work/folder"
for doc in program folder; do
    for command in view extract simulate screenshot; do
        extra=""; [ "$command" = screenshot ] && extra="-o $work/x.png"
        # shellcheck disable=SC2086
        "$selfshow" $command "$work/$doc" $extra </dev/null >/dev/null 2>"$work/err"
        status=$?
        [ $status -eq 2 ] || fail "$command $doc: exit $status"
        [ "$(wc -l <"$work/err")" -eq 1 ] || fail "$command $doc: not one line: $(cat "$work/err")"
        want="not a document"; [ $doc = folder ] && want="a directory, not a document"
        grep -q "$want" "$work/err" || fail "$command $doc: $(cat "$work/err")"
    done
    "$selfshow" check "$work/$doc" >"$work/out" 2>&1; status=$?
    [ $doc = folder ] && { [ $status -eq 2 ] || fail "check folder: exit $status"; }
    [ $doc = program ] && { grep -q "not a document" "$work/out" || fail "check program: $(cat "$work/out")"; }
done

[ "$failures" -eq 0 ] && echo "reading: all checks passed"
[ "$failures" -eq 0 ]
