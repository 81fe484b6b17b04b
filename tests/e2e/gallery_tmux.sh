#!/usr/bin/env bash
# The gallery on a terminal (tmux, 80x25): types into the text box, toggles
# a check box with the mouse, picks an option and an item of the drop-down
# list with the mouse, drives the progress box, answers a message box, and
# reads the screen back after each step; ends with Esc and checks the exit.
# Then the same machine options run it on the headless console.
set -euo pipefail
bin=${TARVINOX_GALLERY:?TARVINOX_GALLERY names the gallery program}
command -v tmux >/dev/null || { echo "tmux is missing (scripts/setup installs it)"; exit 1; }

work=$(mktemp -d)
sock="tarvinox-gallery-$$"
tmx() { tmux -L "$sock" -f /dev/null "$@"; }
cleanup() { tmx kill-server 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT

cat >"$work/run.sh" <<SCRIPT
"$bin" --no-mouse --speed 2 </dev/null >"$work/no-tty.out" 2>&1; echo \$? >"$work/no-tty.status"
"$bin" --speed 2
echo \$? >"$work/status"
exec sleep 600
SCRIPT
tmx new-session -d -x 80 -y 25 "env TERM=xterm-256color bash $work/run.sh"

screen() { tmx capture-pane -p -t 0; }
fail() {
    echo "FAIL: $*"
    echo "---- screen"
    screen || true
    exit 1
}
# Waits until the screen contains $1 (or lacks it with "!"), at most $2 s.
wait_for() {
    local want=$1 limit=${2:-10} negate=0
    [[ $want == !* ]] && { negate=1; want=${want:1}; }
    local end=$((SECONDS + limit))
    while ((SECONDS <= end)); do
        if screen | grep -qF -- "$want"; then
            ((negate)) || return 0
        else
            ((negate)) && return 0
        fi
        sleep 0.05
    done
    local what="'$want'"
    ((negate)) && what="'$want' to go"
    fail "waited ${limit}s for $what"
}
# Row $1 of the screen (1-based).
row() { screen | sed -n "${1}p"; }
keys() { tmx send-keys -t 0 "$@"; }
# An SGR mouse report: button 0 pressed (M) or released (m) at row, col.
mouse() { keys -l $'\e[<0;'"$3;$2$1"; }
click() { mouse M "$1" "$2"; mouse m "$1" "$2"; }

wait_for "Tarvinox control gallery" 5
wait_for "Name: Tarvinox" 2
wait_for "[X] Bold    [ ] Italic    [ ] Underline" 1

# The text box has the focus with its text selected: typing replaces it.
keys -l "Hello tmux"
wait_for "[Hello tmux                  ]" 2
wait_for "Name: Hello tmux" 2

# A click on the Italic check box (row 6, mark in column 19) toggles it.
click 6 19
wait_for "[X] Bold    [X] Italic    [ ] Underline" 2
wait_for "Fonts: bold italic" 2
# Clicking again clears it.
click 6 24
wait_for "[X] Bold    [ ] Italic    [ ] Underline" 2
wait_for "Fonts: bold  Answer: 0" 2

# Option 4 by a click, and the drop-down opened by its arrow (row 4,
# column 74); the third list row (row 8) holds Blueberry.
click 12 10
wait_for "(*) 4 Yes No" 2
click 4 74
wait_for "│ Blueberry" 2
click 8 60
wait_for "!│ Blueberry" 2
wait_for "[Blueberry        ]" 2
wait_for "Fruit: Blueberry" 2

# Three presses of Progress (Alt+P) fill 30 percent.
keys M-p M-p M-p
wait_for " 30%" 2
[[ $(row 16) == *"│ ██████████"* ]] || fail "progress bar row: $(row 16)"

# Message (Alt+M) with the Yes/No style; No by its hot letter gives answer 2.
keys M-m
wait_for "This is the Yes No message box." 2
wait_for "Name: Hello tmux" 1
keys n
wait_for "!This is the Yes No message box." 2
wait_for "Answer: 2" 2

keys Escape
end=$((SECONDS + 5))
while [ ! -s "$work/status" ] && ((SECONDS <= end)); do sleep 0.05; done
[ -s "$work/status" ] || fail "the gallery did not end after Esc"
status=$(cat "$work/status")
[ "$status" = 0 ] || fail "exit status $status"
# Without a terminal it refuses with a message instead of drawing.
[ "$(cat "$work/no-tty.status")" = 2 ] || fail "no-terminal status $(cat "$work/no-tty.status")"
grep -q "not a terminal" "$work/no-tty.out" || fail "no-terminal message: $(cat "$work/no-tty.out")"

# The headless console with the same machine options: the same steps.
cat >"$work/steps" <<'STEPS'
wait 200
type Hello tmux
click 6 19
click 12 10
click 4 74
click 8 60
key Alt+p
key Alt+p
key Alt+p
wait 100
snapshot
key Esc
STEPS
out=$("$bin" --speed 2 --script "$work/steps") || fail "headless run ended with $?"
for want in "[Hello tmux                  ]" "[X] Bold    [X] Italic    [ ] Underline" "(*) 4 Yes No" \
            "[Blueberry        ]" " 30%" "Fonts: bold italic" "Fruit: Blueberry"; do
    grep -qF -- "$want" <<<"$out" || { echo "$out"; fail "headless screen lacks '$want'"; }
done
echo "ok"
