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

# A letter without a form is written in its nearest one, with a warning naming file, line and column.
printf 'fine\nnot \xc8\x99 here\n' >"$work/letter.txt"
"$selfshow" build "$work/letter.txt" -o "$work/letter.exe" 2>"$work/err" || fail "a letter without a code page 437 form stops the build"
grep -q "letter.txt:2:5: warning: character U+0219 (ș) has no code page 437 form: written as 's'" "$work/err" ||
    fail "the warning names file, line and column: $(cat "$work/err")"
grep -aq $'not s here\r\n' "$work/letter.exe" || fail "the letter stands in the file as its base letter"

# --codepage auto: each text in the code page that shows the most of it (437
# on a tie), said by check and build; the file records it, so extract gives
# the letters back (those the code page lacks in their nearest form).
while IFS='|' read -r name text number back; do
    printf '%s\n' "$text" >"$work/auto-$name.txt"
    "$selfshow" check "$work/auto-$name.txt" --codepage auto >"$work/out" 2>&1
    grep -q "auto-$name.txt:1:1: note: --codepage auto took code page $number" "$work/out" ||
        fail "check --codepage auto on the $name text: $(cat "$work/out")"
    "$selfshow" build "$work/auto-$name.txt" --codepage auto -o "$work/auto.exe" 2>"$work/err" ||
        fail "build --codepage auto on the $name text: $(cat "$work/err")"
    grep -q "took code page $number" "$work/err" || fail "build does not say which code page it took: $(cat "$work/err")"
    [ "$("$selfshow" extract "$work/auto.exe" --plain)" = "${back:-$text}" ] || fail "the $name text does not come back"
done <<'TABLE'
english|Plain English, £5 and a café ║|437
russian|Привет, мир ║|866
greek|Καλημέρα κόσμε ║|737
mixed|Mostly Русский текст, with αβγ|866|Mostly Русский текст, with abg
TABLE
"$selfshow" check "$work/tabs.txt" --codepage auto --encoding cp850 >"$work/out" 2>&1 &&
    fail "--codepage auto with --encoding cp850 is taken"
grep -q "give one of the two" "$work/out" || fail "auto with a code page named: $(cat "$work/out")"

printf 'Notice for the \xc3\xa9dition\nSecond line\n' >"$work/notice.txt"
"$selfshow" build "$work/tabs.txt" -o "$work/n.exe" --notice "$work/notice.txt" 2>"$work/err" || fail "--notice: $(cat "$work/err")"
grep -aq $'Notice for the \x82dition\r\nSecond line\r\n' "$work/n.exe" || fail "the notice lines stand in the file"
"$selfshow" build "$work/tabs.txt" -o "$work/m.exe" --notice "$work/missing.txt" 2>/dev/null && fail "a missing notice file builds"

# -o names a file: an empty name is no default, and - is no file.
for bad in "" "-"; do
    (cd "$work" && "$selfshow" build tabs.txt -o "$bad" 2>"$work/err")
    [ $? -eq 2 ] || fail "build -o '$bad' is no usage error"
    grep -q -- "-o" "$work/err" || fail "build -o '$bad': $(cat "$work/err")"
    [ ! -e "$work/tabs.EXE" ] && [ ! -e "$work/-" ] || fail "build -o '$bad' wrote a file"
done

for bad in "--tabs 0" "--tabs 81" "--tabs wide" "--encoding latin1"; do
    # shellcheck disable=SC2086
    "$selfshow" build "$work/tabs.txt" -o "$work/x.exe" $bad 2>/dev/null
    [ $? -eq 2 ] || fail "build $bad is no usage error"
done

# One success line for every target: each file written with its target and
# size ("A and B", "A, B and C"), then the source and its lines. Kinds are
# written with _ for a space. --target all writes every platform, the DOS and
# Windows file covering both, under names that differ but for the extension
# ("doc" and "doc.EXE" stay apart where case does not count). A native file
# names its processor: the one selfshow runs on unless --native-cpu names one
# (a target written TARGET/CPU here).
printf 'one\ntwo\n' >"$work/doc.txt"
case "$(uname -m)" in aarch64|arm64) host_cpu=aarch64 ;; *) host_cpu=x86-64 ;; esac
while read -r target files; do
    rm -f "$work/doc.EXE" "$work/doc" "$work/doc.html" "$work/doc.exe"
    options=(--target "${target%%/*}")
    [ "$target" != "${target#*/}" ] && options+=(--native-cpu "${target#*/}")
    files=${files//HOST/$host_cpu}
    "$selfshow" build "$work/doc.txt" "${options[@]}" 2>"$work/err" || { fail "--target $target: $(cat "$work/err")"; continue; }
    wrote=""
    set -- $files
    while [ $# -gt 0 ]; do
        name=${1%%:*} kind=${1#*:}
        separator=", "; [ $# -eq 1 ] && separator=" and "
        wrote+="${wrote:+$separator}$work/$name (${kind//_/ }, $(stat -c %s "$work/$name") bytes)"
        shift
    done
    expect "$(cat "$work/err")" "selfshow build: wrote $wrote from $work/doc.txt, 2 lines" "--target $target"
done <<'TARGETS'
dos doc.EXE:DOS
native doc:native_HOST
native/aarch64 doc:native_aarch64
native/x86_64 doc:native_x86-64
both doc.EXE:DOS doc:native_HOST
both/arm64 doc.EXE:DOS doc:native_aarch64
html doc.html:web_page
all doc.EXE:DOS_and_Windows doc:native_HOST doc.html:web_page
all/aarch64 doc.EXE:DOS_and_Windows doc:native_aarch64 doc.html:web_page
all/x86-64 doc.EXE:DOS_and_Windows doc:native_x86-64 doc.html:web_page
windows doc.exe:Windows
dos+windows doc.EXE:DOS_and_Windows
TARGETS
# The DOS and Windows file carries a document of one 64 KB segment only. Past
# it (by a line, and past what DOS holds at all) dos+windows is refused,
# saying why and what builds it, and writes nothing; all writes the Windows
# file alone as its .EXE, says so, and every file it writes gives the text back.
# 945 lines of 61 bytes with CR LF and their 16-bit table fill the segment to
# within 2 bytes.
fill_lines() { awk -v n="$1" 'BEGIN { for (i = 0; i < n; ++i) printf "%059d\n", i }'; }
while read -r lines target outcome; do
    rm -f "$work/edge.EXE" "$work/edge" "$work/edge.html"
    fill_lines "$lines" >"$work/edge.txt"
    what="$lines lines, --target $target"
    "$selfshow" build "$work/edge.txt" --target "$target" 2>"$work/err"
    status=$?
    case "$outcome" in
    combined) expect "$status" 0 "$what: status"
              grep -q "edge.EXE (DOS and Windows," "$work/err" || fail "$what: no DOS and Windows file: $(cat "$work/err")" ;;
    windows)  expect "$status" 0 "$what: status"
              grep -q "edge.EXE (Windows," "$work/err" || fail "$what: no Windows file: $(cat "$work/err")"
              grep -q "note: $work/edge.EXE is a Windows file alone, not one for DOS too: the DOS and Windows file carries only a document that fits one 64 KB segment" "$work/err" ||
                  fail "$what: no note of the Windows file alone: $(cat "$work/err")" ;;
    refused)  expect "$status" 2 "$what: status"
              grep -q "$work/edge.txt: [0-9]* bytes of text and the line table of $lines lines take more than one 64 KB segment holds, and the DOS and Windows file carries only a document that fits one; build it with --target windows, and with --target dos under another name" "$work/err" ||
                  fail "$what: refusal: $(cat "$work/err")"
              for file in edge.EXE edge edge.html; do [ ! -e "$work/$file" ] || fail "$what: refused, yet wrote $file"; done ;;
    esac
    for file in edge.EXE edge edge.html; do
        [ -e "$work/$file" ] || continue
        "$selfshow" extract "$work/$file" | tr -d '\r' | cmp -s - "$work/edge.txt" || fail "$what: $file does not give the text back"
    done
done <<'EDGES'
945 dos+windows combined
945 all combined
946 dos+windows refused
946 all windows
14000 dos+windows refused
14000 all windows
EDGES

printf 'alone\n' >"$work/one.txt"
"$selfshow" build "$work/one.txt" -o "$work/one.exe" --target windows 2>"$work/err"
expect "$(cat "$work/err")" "selfshow build: wrote $work/one.exe (Windows, $(stat -c %s "$work/one.exe") bytes) from $work/one.txt, 1 line" "one line"
"$selfshow" build "$work/one.txt" -o "$work/long-name.exe" --target dos+windows 2>"$work/err"
grep -q "warning: $work/long-name.exe is not a DOS 8.3 name" "$work/err" || fail "dos+windows warns of a name DOS cannot run: $(cat "$work/err")"

# A build over a file of another kind is refused, naming what is there, and
# leaves it as it was; --force replaces it. The same kind, a build made again,
# and an empty file are replaced without a word.
printf 'one\ntwo\n' >"$work/kind.txt"
printf 'my own notes\n' >"$work/text.out"
cp "$selfshow" "$work/program.out"
for kind in dos native windows dos+windows html; do
    "$selfshow" build "$work/kind.txt" -o "$work/$kind.out" --target "$kind" 2>/dev/null || fail "build $kind.out"
done
: >"$work/empty.out"
while read -r existing target status said; do
    cp "$work/$existing.out" "$work/target.out"
    "$selfshow" build "$work/kind.txt" -o "$work/target.out" --target "$target" 2>"$work/err"
    got=$?
    [ "$got" -eq "$status" ] || fail "--target $target over $existing: exit $got, expected $status; $(cat "$work/err")"
    if [ "$status" -ne 0 ]; then
        grep -q "target.out is ${said//_/ }; this build would replace it with" "$work/err" ||
            fail "--target $target over $existing says $(cat "$work/err")"
        cmp -s "$work/target.out" "$work/$existing.out" || fail "--target $target over $existing changed it"
        "$selfshow" build "$work/kind.txt" -o "$work/target.out" --target "$target" --force 2>/dev/null ||
            fail "--target $target --force over $existing"
    fi
done <<'TABLE'
dos dos 0
native native 0
windows windows 0
dos+windows dos+windows 0
html html 0
empty dos 0
native windows 2 a_native_executable
dos+windows dos 2 a_DOS_and_Windows_file
dos dos+windows 2 a_DOS_file
windows native 2 a_Windows_program
html dos 2 a_web_page
text windows 2 a_file_that_no_build_of_selfshow_writes
program native 2 a_file_that_no_build_of_selfshow_writes
TABLE

[ "$failures" -eq 0 ] && echo "build-options: all checks passed"
[ "$failures" -eq 0 ]
