#!/usr/bin/env bash
# A document in a real terminal of 80 x 24 (a tmux pane): rows 1 to 24 of
# the PC's screen fill the pane, the title bar's text is the pane's title,
# and the title the pane had comes back when the viewer ends.
source "$(dirname "${BASH_SOURCE[0]}")/lib/counted-checks.bash"

command -v tmux >/dev/null || { fail "tmux is missing (install tmux)"; exit 1; }
{
    printf '~/H{  Caf\xc3\xa9 \xe2\x96\x91 notes  }First line under the title\n'
    for i in $(seq 1 40); do printf 'Line %d\n' "$i"; done
    printf '~/H{The second title}The line that changes the title\n'
    for i in $(seq 41 80); do printf 'Line %d\n' "$i"; done
} >"$work/titled.txt"

socket="selfshow-test-$$"
pane() { tmux -L "$socket" "$@"; }
trap 'pane kill-server 2>/dev/null; rm -rf "$work"' EXIT
pane -f /dev/null new-session -d -x 80 -y 24 \
    "printf '\033]2;the shell\007'; LANG=C.UTF-8 '$selfshow' view '$work/titled.txt'; sleep 60"

# The pane against the model after the keys: rows 2-25 of simulate's text
# against the pane's 24, and the title row without its blanks against the
# pane's title. Polled until they agree, for at most 10 s.
matches() {  # script
    # shellcheck disable=SC2086
    "$selfshow" simulate "$work/titled.txt" --format text --keys "$1" | sed 's/ *$//' >"$work/model"
    title=$(sed -n 1p "$work/model" | sed 's/^ *//')
    sed -n '2,25p' "$work/model" >"$work/expected"
    for _ in $(seq 1 100); do
        pane capture-pane -p | sed 's/ *$//' >"$work/shown"
        cmp -s "$work/shown" "$work/expected" && [ "$(pane display -p '#{pane_title}')" = "$title" ] && return 0
        sleep 0.1
    done
    return 1
}

script=""
while IFS='|' read -r key step; do
    [ -n "$key" ] && pane send-keys "$key"
    script="$script $step"
    matches "$script" || fail "after$script: the pane shows
$(diff "$work/shown" "$work/expected" | head -6)
titled '$(pane display -p '#{pane_title}')', the model's title row '$title'"
done <<'TABLE'
|
NPage|PgDn
Down|Down
Up|Up
NPage|PgDn
End|End
Home|Home
TABLE

pane send-keys Escape
for _ in $(seq 1 100); do
    [ "$(pane display -p '#{pane_title}')" = "the shell" ] && break
    sleep 0.1
done
[ "$(pane display -p '#{pane_title}')" = "the shell" ] ||
    fail "the pane's title after the viewer: '$(pane display -p '#{pane_title}')'"

[ "$failures" -eq 0 ] && echo "tmux-24-rows: all checks passed"
[ "$failures" -eq 0 ]
