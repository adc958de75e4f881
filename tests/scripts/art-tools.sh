#!/usr/bin/env bash
# ANSI art as today's tools write it, in UTF-8 (toilet, figlet, img2txt; the
# Debian packages toilet, figlet and caca-utils): each reads as its code page
# 437 form reads, and what code page 437 lacks takes its nearest glyph, said
# once each by check.
source "$(dirname "${BASH_SOURCE[0]}")/lib/counted-checks.bash"

for tool in toilet figlet img2txt; do
    command -v "$tool" >/dev/null || fail "$tool is missing (scripts/install-deps test installs toilet, figlet and caca-utils)"
done
[ "$failures" -eq 0 ] || exit 1

# The screen and colours simulate shows for an art file.
screen() {  # art options...
    "$selfshow" simulate "$@" --format json 2>"$work/err" | grep -v '"ticks"' || fail "simulate $*: $(cat "$work/err")"
}

# The same art in UTF-8 and in code page 437's bytes: the same screen, and no finding of a character.
toilet -f mono9 --gay -E utf8 'Hi' >"$work/mono-utf8.ans"
toilet -f mono9 --gay -E ansi 'Hi' >"$work/mono-437.ans"
img2txt -W 40 -H 10 -f utf8 "$source_dir/doc/guide.png" >"$work/picture-utf8.ans"
img2txt -W 40 -H 10 -f ansi "$source_dir/doc/guide.png" >"$work/picture-437.ans"
figlet 'Hi' >"$work/figlet.ans"
grep -q $'\xe2\x96' "$work/mono-utf8.ans" || fail "toilet wrote no blocks in UTF-8"
for pair in mono picture; do
    # One title for both: each file's name would be its title bar.
    [ "$(screen "$work/$pair-utf8.ans" --title Art)" = "$(screen "$work/$pair-437.ans" --title Art)" ] ||
        fail "$pair: the UTF-8 art does not show as its code page 437 form"
    "$selfshow" check "$work/$pair-utf8.ans" >"$work/out" 2>&1
    grep -q "character U+" "$work/out" && fail "$pair: a character without a form: $(cat "$work/out")"
done
[ "$(screen "$work/figlet.ans")" = "$(screen "$work/figlet.ans" --encoding cp437)" ] ||
    fail "figlet's ASCII art reads otherwise as UTF-8"
[ "$(screen "$work/mono-utf8.ans")" = "$(screen "$work/mono-utf8.ans" --encoding utf-8)" ] ||
    fail "--encoding utf-8 reads UTF-8 art otherwise"

# Heavy lines, which code page 437 lacks: drawn as the light ones, one note each.
toilet -f future -E utf8 'ABC' >"$work/future.ans"
"$selfshow" check "$work/future.ans" >"$work/out" 2>&1 || fail "check future.ans: $(cat "$work/out")"
grep -q "future.ans:1:1: note: character U+250F (┏) has no code page 437 form: written as '┌', here and 2 times more" "$work/out" ||
    fail "check says nothing of the heavy corner: $(cat "$work/out")"
[ "$(grep -c "U+250F" "$work/out")" -eq 1 ] || fail "the heavy corner is told more than once"
"$selfshow" simulate "$work/future.ans" --format text >"$work/out" 2>/dev/null
grep -q '^┌─┐┌┐ ┌──' "$work/out" || fail "the heavy lines do not show as light ones: $(cat "$work/out")"
# Built in code page 850, the same art in that code page's lines.
"$selfshow" simulate "$work/future.ans" --codepage 850 --format text >"$work/out" 2>/dev/null
grep -q '^┌─┐┌┐ ┌──' "$work/out" || fail "in code page 850: $(cat "$work/out")"

[ "$failures" -eq 0 ] && echo "art-tools: all checks passed"
[ "$failures" -eq 0 ]
