#!/usr/bin/env bash
# The page target from the command line: file names of html and all, the
# page read back by simulate and check as its text, a damaged page refused,
# and view --html writing a page where there is no desktop.
source "$(dirname "${BASH_SOURCE[0]}")/lib/counted-checks.bash"

cp "$source_dir/samples/plain.txt" "$work/plain.txt"
"$selfshow" build "$work/plain.txt" --target html || fail "build --target html"
[ -s "$work/plain.html" ] || fail "--target html without -o writes TEXT's name with .html"
"$selfshow" build "$work/plain.txt" -o "$work/out/doc" --target all 2>/dev/null && fail "all into a missing folder succeeds"
mkdir "$work/out"
"$selfshow" build "$work/plain.txt" -o "$work/out/doc" --target all || fail "build --target all"
for f in doc doc.EXE doc.html; do [ -s "$work/out/$f" ] || fail "--target all leaves out $f"; done
cmp -s "$work/plain.html" "$work/out/doc.html" || fail "the same text gives the same page"

# The page runs no command, and the build says so, with how many and where.
"$selfshow" build "$source_dir/tests/web/docs/command.txt" -o "$work/command.html" --target html --force 2>"$work/err" ||
    fail "build the command page: $(cat "$work/err")"
grep -q "note: the page will not run the document's 1 command (~/X) on line 3: programs do not run in a browser" "$work/err" ||
    fail "build --target html is silent about the commands: $(cat "$work/err")"
grep -q "the built executable runs them" "$work/err" && fail "a page is said to run the commands: $(cat "$work/err")"

keys='PgDn "f" "pond" Enter End'
"$selfshow" simulate "$work/plain.txt" --keys "$keys" >"$work/text.json" || fail "simulate the text"
"$selfshow" simulate "$work/plain.html" --keys "$keys" >"$work/page.json" || fail "simulate the page"
cmp -s "$work/text.json" "$work/page.json" || fail "the page simulates as its text"
"$selfshow" check "$work/plain.html" | grep -q ' 0 errors' || fail "check reads the page"
"$selfshow" build "$work/plain.html" -o "$work/again.html" --target html || fail "build from a page"
cmp -s "$work/plain.html" "$work/again.html" || fail "a page built from a page is the same page"

# One Base64 digit of the document changed: the checksum no longer matches.
python3 - "$work/plain.html" "$work/bad.html" <<'PY'
import sys
page = open(sys.argv[1], encoding='utf-8').read()
at = page.index('id="d">') + 200
page = page[:at] + ('B' if page[at] != 'B' else 'C') + page[at + 1:]
open(sys.argv[2], 'w', encoding='utf-8').write(page)
PY
"$selfshow" simulate "$work/bad.html" >/dev/null 2>"$work/err" && fail "a damaged page simulates"
grep -q "checksum" "$work/err" || fail "a damaged page is named as such: $(cat "$work/err")"

out=$(env -u DISPLAY -u WAYLAND_DISPLAY TMPDIR="$work" "$selfshow" view --html "$work/plain.txt") || fail "view --html"
page=$(echo "$out" | head -1)
case "$page" in "$work"/selfshow-*.html) ;; *) fail "view --html names its page: $out" ;; esac
cmp -s "$page" "$work/plain.html" || fail "view --html writes the document's page"

[ "$failures" -eq 0 ] && echo "web page: all passed"
exit $((failures > 0))
