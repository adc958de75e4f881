#!/usr/bin/env bash
# check, extract and screenshot from the command line: the samples pass
# check, exit statuses, extract both ways, and errors for bad arguments.
source "$(dirname "${BASH_SOURCE[0]}")/lib/counted-checks.bash"

for sample in guide plain language; do
    expect_status 0 "check samples/$sample.txt" "$selfshow" check "$source_dir/samples/$sample.txt"
    grep -q ' 0 errors' "$work/out" || fail "samples/$sample.txt reports errors: $(cat "$work/out")"
done
expect_status 0 "check samples/russian.txt" "$selfshow" check --codepage 866 "$source_dir/samples/russian.txt"
grep -q ' 0 errors, 0 warnings' "$work/out" || fail "samples/russian.txt reports findings in code page 866: $(cat "$work/out")"
[ "$(wc -l <"$source_dir/samples/plain.txt")" -eq 153 ] || fail "samples/plain.txt is not 153 lines"

# The guide's timed-scrolling demonstration (F9) gives back the usual key
# summary and the first column: at its end after a key, or when a key stops it;
# reading to the end in the first column does not end it.
summary='F1-F10=Sections Esc=Quit F=Find C=Next N=Line PgUp PgDn'
while IFS='|' read -r keys status; do
    "$selfshow" simulate "$source_dir/samples/guide.txt" --keys "$keys" --format text >"$work/out" 2>"$work/err" ||
        fail "guide, $keys: $(cat "$work/err")"
    got=$(sed -n 25p "$work/out")
    # shellcheck disable=SC2053
    [[ "$got" == $status ]] || fail "guide, $keys: the status line is '$got'"
done <<TABLE
F9 +200|The end of the demonstration: a key goes back to the contents *Row=0112,Col=021 
F9 +200 Down|$summary *Row=0001,Col=001 
F9 +200 PgUp|$summary *Row=0001,Col=001 
F9 Left|$summary *Row=0112,Col=001 
F9 +10 F1|$summary *Row=0024,Col=001 
F9 +10 F10|$summary *Row=0001,Col=001 
End|$summary *Row=0122,Col=001 
TABLE

# The viewer's keys: the README's table and the man page's list the same
# keys, and each key the guide's first sections highlight is among them.
readme_keys=$(sed -n '/^## The viewer.s keys/,/^## [^T]/p' "$source_dir/README.md" | grep '^| [^K-]' | cut -d'|' -f2 | sed 's/^ *//; s/ *$//')
man_keys=$(sed -n '/^\.SH KEYS/,/^\.TE/p' "$source_dir/doc/selfshow.1" | grep $'\t' | cut -f1)
[ -n "$readme_keys" ] && [ "$readme_keys" = "$man_keys" ] || fail "README and man page list other keys: '$readme_keys' / '$man_keys'"
for key in $(sed '/^~#4/q' "$source_dir/samples/guide.txt" | grep -o '~1B[A-Za-z0-9-]*~1F' | sed 's/~1B//; s/~1F//; s/^F[0-9][0-9]*$/F1 to F10/' | sort -u | tr ' ' '_'); do
    grep -qE "(^|, )${key//_/ }(,|$)" <<<"$readme_keys" || fail "the guide teaches ${key//_/ }, which the key tables lack"
done

# The man page as man shows it: every word in it is a word of its source, so
# no two have run together (as a .BR line with spaces in one argument does).
if command -v nroff >/dev/null; then
    words() { grep -o '[A-Za-z]\+' | sort -u; }
    # Bold and underline as overstrikes, which are taken out, not as the colour
    # sequences newer groff writes by default.
    GROFF_NO_SGR=1 nroff -man -Tascii -rLL=200n -rHY=0 "$source_dir/doc/selfshow.1" 2>/dev/null | sed 's/.\x08//g' |
        words >"$work/shown"
    sed 's/\\f[BIPR]//g' "$source_dir/doc/selfshow.1" | words >"$work/written"
    joined=$(comm -23 "$work/shown" "$work/written" | tr '\n' ' ')
    [ -z "$joined" ] || fail "the man page shows words its source does not have: $joined"
else
    fail "nroff is missing (install groff-base): the man page cannot be checked"
fi

# The README's opening picture is what screenshot makes of the guide today.
expect_status 0 "screenshot of the guide" "$selfshow" screenshot "$source_dir/samples/guide.txt" -o "$work/guide.png"
cmp -s "$work/guide.png" "$source_dir/doc/guide.png" ||
    fail "doc/guide.png is not what the guide shows now (selfshow screenshot samples/guide.txt -o doc/guide.png)"
# And its Russian picture what screenshot makes of the Russian sample in code page 866.
expect_status 0 "screenshot of the Russian sample" "$selfshow" screenshot --codepage 866 \
    "$source_dir/samples/russian.txt" -o "$work/russian.png"
cmp -s "$work/russian.png" "$source_dir/doc/russian.png" ||
    fail "doc/russian.png is not what the Russian sample shows now" \
         "(selfshow screenshot --codepage 866 samples/russian.txt -o doc/russian.png)"

printf 'fine\n~/u\n' >"$work/bad.txt"
expect_status 1 "check with an error" "$selfshow" check "$work/bad.txt"
grep -q "^$work/bad.txt:2:1: error: " "$work/out" || fail "check names the error's place: $(cat "$work/out")"
printf 'a\rb\n' >"$work/lonecr.txt"
expect_status 1 "check with a lone CR" "$selfshow" check "$work/lonecr.txt"
grep -q ':1:2: error: ' "$work/out" || fail "check names the lone CR's place: $(cat "$work/out")"
# Every finding in one pass: a character fault and a CR without an LF stop
# the build, not the check, which reads on with a "?" for each.
printf 'caf\xe9 ~/u\nfine\ra ~/q\n~/X\n' >"$work/many.txt"
expect_status 1 "check with faults of every kind" "$selfshow" check "$work/many.txt"
for place in "1:4: error: byte E9h" "1:6: error: ~/u is no command" "2:5: error: a CR without an LF" \
             "2:8: error: ~/q is no command" "3:1: error: ~/X without {"; do
    grep -q "^$work/many.txt:$place" "$work/out" || fail "check misses $place in one pass: $(cat "$work/out")"
done
expect_status 1 "build of a text with faults" "$selfshow" build "$work/many.txt" -o "$work/many.exe" --force
[ -e "$work/many.exe" ] && fail "a text with a character fault builds even with --force"

expect_status 2 "check without a document" "$selfshow" check
expect_status 2 "check of a missing file" "$selfshow" check "$work/missing.txt"
expect_status 2 "check with an unknown option" "$selfshow" check --strict "$work/bad.txt"

printf '~1E\xe2\x96\x91 caf\xc3\xa9 ~~ ~#1~/H{T}x\n' >"$work/doc.txt"
# extract: the text as stored or plain, in either encoding (printf's format
# of the bytes expected); the stored text in UTF-8 is the source again.
while IFS='|' read -r options expected; do
    # shellcheck disable=SC2086
    expect_status 0 "extract $options" "$selfshow" extract "$work/doc.txt" $options
    # shellcheck disable=SC2059
    printf "$expected" >"$work/expected"
    cmp -s "$work/out" "$work/expected" || fail "extract $options gives $(od -c "$work/out" | head -3)"
done <<'TABLE'
|~1E\xb0 caf\x82 ~~ ~#1~/H{T}x\r\n
--encoding cp437|~1E\xb0 caf\x82 ~~ ~#1~/H{T}x\r\n
--encoding utf-8|~1E\xe2\x96\x91 caf\xc3\xa9 ~~ ~#1~/H{T}x\n
--plain|\xe2\x96\x91 caf\xc3\xa9 ~ x\n
--plain --encoding utf-8|\xe2\x96\x91 caf\xc3\xa9 ~ x\n
--plain --encoding cp437|\xb0 caf\x82 ~ x\r\n
TABLE
cmp -s "$work/doc.txt" <("$selfshow" extract "$work/doc.txt" --encoding utf-8) ||
    fail "extract --encoding utf-8 does not give the source back"
for option in "--title T" "--status S" "--colour 1E"; do
    # shellcheck disable=SC2086
    expect_status 2 "extract $option, a setting of builds" "$selfshow" extract "$work/doc.txt" $option
    grep -q "unknown option '${option% *}'" "$work/err" || fail "extract $option: $(cat "$work/err")"
done
expect_status 2 "extract with two documents" "$selfshow" extract "$work/doc.txt" "$work/doc.txt"
expect_status 2 "extract with an unknown option" "$selfshow" extract --raw "$work/doc.txt"

expect_status 2 "screenshot without -o" "$selfshow" screenshot "$work/doc.txt"
# screenshot takes the options simulate takes, and shows the screen simulate
# reports: a page with a command captured once the command has run.
printf 'top\n~/X{dir}after the command\n' >"$work/command.txt"
printf 'saved' >"$work/saved.bin"
while IFS='|' read -r document options; do
    options=${options//@work/$work}
    # shellcheck disable=SC2086
    expect_status 0 "screenshot $options" "$selfshow" screenshot "$work/$document" -o "$work/shot.ans" $options
    sed 's/\x1b\[[0-9;]*m//g; s/\r$//' "$work/shot.ans" >"$work/shot.txt"
    # shellcheck disable=SC2086
    "$selfshow" simulate "$work/$document" --format text $options >"$work/simulated.txt"
    cmp -s "$work/shot.txt" "$work/simulated.txt" || fail "screenshot $options: $(diff "$work/shot.txt" "$work/simulated.txt" | head -5)"
done <<'TABLE'
command.txt|--env COMSPEC=C:\CMD.EXE --max-ticks 5
command.txt|--keys Esc --mode 7
doc.txt|--keys "t" --file OUT=@work/saved.bin --deny PRN
TABLE
expect_status 2 "screenshot to an unknown format" "$selfshow" screenshot "$work/doc.txt" -o "$work/shot.gif"
expect_status 2 "screenshot with a bad key script" "$selfshow" screenshot "$work/doc.txt" --keys Nonsense -o "$work/s.ans"
expect_status 2 "screenshot into a missing folder" "$selfshow" screenshot "$work/doc.txt" -o "$work/no/s.ans"
expect_status 0 "screenshot as PNG" "$selfshow" screenshot "$work/doc.txt" -o "$work/shot.png"
[ "$(head -c 8 "$work/shot.png" | od -An -tx1 | tr -d ' ')" = 89504e470d0a1a0a ] || fail "the PNG has no PNG signature"
# The writer makes shot.png.XXXXXX beside the picture and renames it.
leftover=$(ls -A "$work" | grep '^shot\.png.' || true)
[ -z "$leftover" ] || fail "screenshot left its temporary file: $leftover"
mkdir "$work/folder.png"
before=$(ls -A "$work")
"$selfshow" screenshot "$work/doc.txt" -o "$work/folder.png" >"$work/out" 2>"$work/err" &&
    fail "screenshot onto a folder: accepted"
grep -q "folder.png" "$work/err" || fail "the refusal names the output: $(cat "$work/err")"
[ "$(ls -A "$work")" = "$before" ] || fail "a refused screenshot left files: $(ls -A "$work")"

for command in check extract screenshot; do
    expect_status 0 "$command --help" "$selfshow" "$command" --help
    grep -q "usage: selfshow $command" "$work/out" || fail "$command --help shows no usage"
done

[ "$failures" -eq 0 ] && echo "authoring: all checks passed"
[ "$failures" -eq 0 ]
