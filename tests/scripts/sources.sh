#!/usr/bin/env bash
# Markdown and ANSI art sources from the command line: --from and the name's
# extension on every command that reads a source, convert and its refusals.
source "$(dirname "${BASH_SOURCE[0]}")/lib/counted-checks.bash"

printf '# Notes\n\n## First\n\nSome *text*.\n\n## Second\n\nMore.\n' >"$work/notes.md"
cp "$work/notes.md" "$work/notes.txt"

# The extension, or --from, makes a source Markdown for every command.
expect_status 0 "simulate notes.md" "$selfshow" simulate "$work/notes.md" --format text --keys F2
grep -q '^  Second' "$work/out" || fail "simulate notes.md, F2: $(cat "$work/out")"
expect_status 0 "simulate notes.txt --from markdown" "$selfshow" simulate "$work/notes.txt" --from markdown --format text
grep -q '^  Contents' "$work/out" || fail "--from markdown does not read Markdown: $(cat "$work/out")"
expect_status 0 "simulate notes.md --from text" "$selfshow" simulate "$work/notes.md" --from text --format text
grep -q '^## First' "$work/out" || fail "--from text does not read the text as it is: $(cat "$work/out")"
expect_status 0 "check notes.md" "$selfshow" check "$work/notes.md"
expect_status 0 "screenshot notes.md" "$selfshow" screenshot "$work/notes.md" -o "$work/notes.html"
grep -q 'Contents' "$work/notes.html" || fail "the screenshot of notes.md shows no contents"
for target in dos native html windows dos+windows; do
    expect_status 0 "build --target $target" "$selfshow" build "$work/notes.md" --target "$target" -o "$work/out-$target"
done
expect_status 2 "an unknown --from" "$selfshow" check --from rtf "$work/notes.md"
grep -q -- "--from must be text, markdown or ansi" "$work/err" || fail "--from rtf: $(cat "$work/err")"

# convert writes the document source, which builds into the same screens.
expect_status 0 "convert" "$selfshow" convert "$work/notes.md" -o "$work/converted.txt"
for keys in "" F1 F2 F10; do
    "$selfshow" simulate "$work/notes.md" --keys "$keys" >"$work/a.json" 2>/dev/null
    "$selfshow" simulate "$work/converted.txt" --keys "$keys" >"$work/b.json" 2>/dev/null
    cmp -s "$work/a.json" "$work/b.json" || fail "the converted text shows otherwise after '$keys'"
done
expect_status 0 "convert names its output after the source" "$selfshow" convert "$work/notes.md"
[ -s "$work/notes.txt" ] && grep -q '~#1' "$work/notes.txt" || fail "convert without -o did not write notes.txt"

# A character without a form anywhere: "?" with a warning at its place, and
# an emoji left out with a note; neither stops check, build, convert, view or
# simulate.
printf 'Snow \xee\x80\x80 here \xe2\x98\x83\n' >"$work/snow.md"
expect_status 0 "check snow.md" "$selfshow" check "$work/snow.md"
grep -q "snow.md:1:6: warning: character U+E000 has no code page 437 form" "$work/out" || fail "check snow.md: $(cat "$work/out")"
grep -q "snow.md:1:13: note: character U+2603 (.*) has no code page 437 form: an emoji or pictograph, left out" "$work/out" ||
    fail "check snow.md, the emoji: $(cat "$work/out")"
expect_status 0 "build snow.md" "$selfshow" build "$work/snow.md" -o "$work/SNOW.EXE"
grep -q "snow.md:1:6: warning: character U+E000" "$work/err" || fail "build snow.md says nothing: $(cat "$work/err")"
expect_status 0 "convert snow.md" "$selfshow" convert "$work/snow.md" -o "$work/snow.txt"
grep -q '^  Snow ? here$' "$work/snow.txt" || fail "convert snow.md: $(cat "$work/snow.txt")"
expect_status 0 "simulate snow.md" "$selfshow" simulate "$work/snow.md" --format text
grep -q '^  Snow ? here *$' "$work/out" || fail "simulate snow.md: $(cat "$work/out")"

# ANSI art by its extension.
printf '\033[1;33mSun\033[0m\r\n\033[44m  \033[0m' >"$work/art.ans"
expect_status 0 "simulate art.ans" "$selfshow" simulate "$work/art.ans" --format text
grep -q '^Sun' "$work/out" || fail "simulate art.ans: $(cat "$work/out")"
expect_status 0 "convert art.ans" "$selfshow" convert "$work/art.ans" -o "$work/art.txt"
grep -q '~0ESun' "$work/art.txt" || fail "convert art.ans: $(cat "$work/art.txt")"
expect_status 2 "convert of a built file" "$selfshow" convert "$work/SNOW.EXE" -o "$work/x.txt"

# The README's pictures of samples/readme.md are what screenshot makes of it today.
for picture in "readme-md.png|" "readme-md-code.png|F3"; do
    file=${picture%%|*} keys=${picture#*|}
    expect_status 0 "screenshot of samples/readme.md for $file" "$selfshow" screenshot "$source_dir/samples/readme.md" \
        --keys "$keys" -o "$work/$file"
    cmp -s "$work/$file" "$source_dir/doc/$file" ||
        fail "doc/$file is not what samples/readme.md shows now (selfshow screenshot samples/readme.md --keys '$keys' -o doc/$file)"
done
expect_status 0 "check samples/readme.md" "$selfshow" check "$source_dir/samples/readme.md"

# The README's picture of ANSI art in iCE colours is what screenshot makes of samples/sunrise.ans today.
expect_status 0 "screenshot of samples/sunrise.ans" "$selfshow" screenshot "$source_dir/samples/sunrise.ans" \
    -o "$work/ansi-bright.png"
cmp -s "$work/ansi-bright.png" "$source_dir/doc/ansi-bright.png" ||
    fail "doc/ansi-bright.png is not what samples/sunrise.ans shows now (selfshow screenshot samples/sunrise.ans -o doc/ansi-bright.png)"

[ "$failures" -eq 0 ] && echo "sources: all checks passed"
[ "$failures" -eq 0 ]
