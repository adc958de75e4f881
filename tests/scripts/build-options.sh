#!/usr/bin/env bash
# selfshow build's text options: --encoding, --tabs and --notice, read back
# with extract and check.
source "$(dirname "${BASH_SOURCE[0]}")/lib/counted-checks.bash"

# What extract gives back from an image built with these options.
built_text() {  # source options...
    local source=$1
    shift
    rm -f "$work/out.exe"
    "$selfshow" build "$source" -o "$work/out.exe" "$@" 2>"$work/err" || { fail "build $*: $(cat "$work/err")"; return; }
    "$selfshow" extract "$work/out.exe" | od -An -c | tr -s ' \n' ' '
}

printf 'a\tbc\td\n\xe2\x96\x91\t|\n' >"$work/tabs.txt"
expect() { [ "$1" = "$2" ] || fail "$3: got '$1', expected '$2'"; }
expect "$(built_text "$work/tabs.txt")" \
    "$(printf 'a       bc      d\r\n\260       |\r\n' | od -An -c | tr -s ' \n' ' ')" "tabs expand to 8 by default"
expect "$(built_text "$work/tabs.txt" --tabs 4)" \
    "$(printf 'a   bc  d\r\n\260   |\r\n' | od -An -c | tr -s ' \n' ' ')" "--tabs 4"
expect "$(built_text "$work/tabs.txt" --tabs keep)" \
    "$(printf 'a\tbc\td\r\n\260\t|\r\n' | od -An -c | tr -s ' \n' ' ')" "--tabs keep"
printf '\xc3\xa9\n' >"$work/bytes.txt"
expect "$(built_text "$work/bytes.txt" --encoding cp437)" \
    "$(printf '\303\251\r\n' | od -An -c | tr -s ' \n' ' ')" "--encoding cp437 takes bytes as they are"
expect "$(built_text "$work/bytes.txt")" "$(printf '\202\r\n' | od -An -c | tr -s ' \n' ' ')" "UTF-8 by default"

printf 'fine\nnot \xe2\x82\xac here\n' >"$work/euro.txt"
"$selfshow" build "$work/euro.txt" -o "$work/euro.exe" 2>"$work/err" && fail "a character without a code page 437 form builds"
grep -q "euro.txt:2:5: error: character U+20AC (€) has no code page 437 form; write EUR instead" "$work/err" || fail "the error names file, line and column: $(cat "$work/err")"
[ ! -e "$work/euro.exe" ] || fail "a failed build leaves its output"

printf 'Notice for the \xc3\xa9dition\nSecond line\n' >"$work/notice.txt"
"$selfshow" build "$work/tabs.txt" -o "$work/n.exe" --notice "$work/notice.txt" 2>"$work/err" || fail "--notice: $(cat "$work/err")"
grep -aq $'Notice for the \x82dition\r\nSecond line\r\n' "$work/n.exe" || fail "the notice lines stand in the file"
"$selfshow" build "$work/tabs.txt" -o "$work/m.exe" --notice "$work/missing.txt" 2>/dev/null && fail "a missing notice file builds"

for bad in "--tabs 0" "--tabs 81" "--tabs wide" "--encoding latin1"; do
    # shellcheck disable=SC2086
    "$selfshow" build "$work/tabs.txt" -o "$work/x.exe" $bad 2>/dev/null
    [ $? -eq 2 ] || fail "build $bad is no usage error"
done

# One success line for every target: each file written with its target and
# size, then the source and its lines. Kinds are written with _ for a space.
printf 'one\ntwo\n' >"$work/doc.txt"
while read -r target files; do
    rm -f "$work/doc.EXE" "$work/doc" "$work/doc.html" "$work/doc.exe"
    "$selfshow" build "$work/doc.txt" --target "$target" 2>"$work/err" || { fail "--target $target: $(cat "$work/err")"; continue; }
    wrote=""
    for entry in $files; do
        name=${entry%%:*} kind=${entry#*:}
        wrote+="${wrote:+ and }$work/$name (${kind//_/ }, $(stat -c %s "$work/$name") bytes)"
    done
    expect "$(cat "$work/err")" "selfshow build: wrote $wrote from $work/doc.txt, 2 lines" "--target $target"
done <<'TARGETS'
dos doc.EXE:DOS
native doc:native
both doc.EXE:DOS doc:native
html doc.html:web_page
all doc.EXE:DOS doc:native doc.html:web_page
windows doc.exe:Windows
dos+windows doc.EXE:DOS_and_Windows
TARGETS
printf 'alone\n' >"$work/one.txt"
"$selfshow" build "$work/one.txt" -o "$work/one.exe" --target windows 2>"$work/err"
expect "$(cat "$work/err")" "selfshow build: wrote $work/one.exe (Windows, $(stat -c %s "$work/one.exe") bytes) from $work/one.txt, 1 line" "one line"
"$selfshow" build "$work/one.txt" -o "$work/long-name.exe" --target dos+windows 2>"$work/err"
grep -q "warning: $work/long-name.exe is not a DOS 8.3 name" "$work/err" || fail "dos+windows warns of a name DOS cannot run: $(cat "$work/err")"

[ "$failures" -eq 0 ] && echo "build-options: all checks passed"
[ "$failures" -eq 0 ]
