#!/usr/bin/env bash
# Letters of the code pages beyond 437 typed into the native file in a real
# terminal (a tmux pane of 80 x 25, a UTF-8 locale), as tmux sends them:
# each case of tests/typed-letters.txt, key by key, the pane's text against
# simulate's with the same keys, and a file written under a typed name
# against the model's files by name and content.
source "$(dirname "${BASH_SOURCE[0]}")/lib/counted-checks.bash"

command -v tmux >/dev/null || { fail "tmux is missing (install tmux)"; exit 1; }
# A server of its own for each case: a new session on the socket of one
# being killed could be taken down with it.
socket="selfshow-typed-$$"
pane() { tmux -L "$socket" "$@"; }
trap 'pane kill-server 2>/dev/null; rm -rf "$work"' EXIT

# The pane against simulate of the built file after the keys, polled until
# they agree, for at most 10 s.
matches() {  # built keys
    "$selfshow" simulate "$1" --format text --keys "$2" | sed 's/ *$//' >"$work/expected"
    for _ in $(seq 1 100); do
        pane capture-pane -p | sed 's/ *$//' >"$work/shown"
        cmp -s "$work/shown" "$work/expected" && return 0
        sleep 0.1
    done
    return 1
}

# The files the model wrote, a line each: the name, a tab, the content in base64.
model_files() {  # built keys
    "$selfshow" simulate "$1" --keys "$2" | python3 -c '
import json, sys
for name, content in sorted(json.load(sys.stdin)["files"].items()):
    print(name + "\t" + content)'
}

run_case() {  # number name built keys
    local number=$1 name=$2 built=$3 keys=$4 script="" token
    local folder="$work/run-$number-$name"
    mkdir -p "$folder"
    socket="selfshow-typed-$$-$number-$name"
    pane -f /dev/null new-session -d -x 80 -y 25 -c "$folder" "LANG=C.UTF-8 '$built'; sleep 60"
    matches "$built" "" || fail "cp$number $name: the first screen
$(diff "$work/shown" "$work/expected" | head -6)"
    while read -r token; do
        case $token in
            \"*\") pane send-keys -l "${token:1:${#token}-2}" ;;
            Enter) pane send-keys Enter ;;
            Esc) pane send-keys Escape ;;
            Backspace) pane send-keys BSpace ;;
            *) fail "cp$number $name: no tmux key for $token"; break ;;
        esac
        script="${script:+$script }$token"
        matches "$built" "$script" || fail "cp$number $name: after $script the pane shows
$(diff "$work/shown" "$work/expected" | head -6)"
    done < <(grep -oE '"[^"]*"|[^ ]+' <<<"$keys")
    # Esc leaves a field the keys end in, and another ends the viewer.
    pane send-keys Escape
    pane send-keys Escape
    for _ in $(seq 1 100); do
        pane list-panes -F '#{pane_current_command}' | grep -qv sleep || break
        sleep 0.1
    done
    local shown="" expected=""
    for file in "$folder"/*; do
        [ -e "$file" ] && shown+="$(basename "$file")	$(base64 -w0 <"$file")"$'\n'
    done
    expected=$(model_files "$built" "$keys")
    [ "${shown%$'\n'}" = "$expected" ] || fail "cp$number $name: the files written
$(printf '%s' "$shown" | cut -c1-60)
the model's
$(printf '%s\n' "$expected" | cut -c1-60)"
    pane kill-server
}

declare -A built
while IFS=$'\t' read -r number name rest; do
    case $number in '#'* | '') continue ;; esac
    if [ "$name" = document ]; then
        printf '%s\n' "${rest// | /$'\n'}" >"$work/cp$number.txt"
        "$selfshow" build "$work/cp$number.txt" --codepage "$number" --target native -o "$work/cp$number" \
            >/dev/null 2>"$work/err" || fail "cp$number: build: $(cat "$work/err")"
        built[$number]="$work/cp$number"
    else
        run_case "$number" "$name" "${built[$number]}" "$rest"
    fi
done <"$source_dir/tests/typed-letters.txt"

[ "$failures" -eq 0 ] && echo "tmux-typed-letters: all checks passed"
[ "$failures" -eq 0 ]
