#!/usr/bin/env bash
# The real program on a terminal (tmux, 80x25): waits for the first scan,
# moves through the list, opens and closes the information window with keys
# and with an SGR mouse double click, ends with Esc, and checks that the
# terminal is given back as it was (line settings, screen, mouse, cursor).
set -euo pipefail
bin=${TARVINOX_BIN:?TARVINOX_BIN names the program}
command -v tmux >/dev/null || { echo "tmux is missing (scripts/setup installs it)"; exit 1; }

work=$(mktemp -d)
sock="tarvinox-e2e-$$"
tmx() { tmux -L "$sock" -f /dev/null "$@"; }
cleanup() { tmx kill-server 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT

cat >"$work/run.sh" <<SCRIPT
stty -g >"$work/stty.before"
"$bin" --speed 4
echo \$? >"$work/status"
stty -g >"$work/stty.after"
exec sleep 600
SCRIPT
tmx new-session -d -x 80 -y 25 -e TERM=xterm-256color "bash $work/run.sh"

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
keys() { tmx send-keys -t 0 "$@"; }
# An SGR mouse report: button 0 pressed (M) or released (m) at row, col.
mouse() { keys -l $'\e[<0;'"$3;$2$1"; }
# Motion with the left button held, to row, col.
drag() { keys -l $'\e[<32;'"$2;$1M"; }

wait_for "Scanning devices..." 5
wait_for "!Scanning devices..." 30
wait_for "Primary Master  : " 2

# Keys: the CD-ROM is the third line.
keys Down Down Enter
wait_for "Tarvinox - Secondary Master" 3
wait_for "Device Protocol : ATAPI" 2
keys Escape
wait_for "!Tarvinox - Secondary Master" 3
keys Up Up Enter
wait_for "Tarvinox - Primary Master" 3
wait_for "Device Protocol : ATA  " 2
# The disk's report has 28 lines in 12 rows: it scrolls with the keys, the
# track of the scroll bar (column 70, rows 8 to 17) and the thumb.
keys PageDown
wait_for "!Device Protocol : ATA" 2
wait_for "Total Sectors Addressable In LBA Mode : 39,102,336" 1
keys Home
wait_for "Device Protocol : ATA  " 2
mouse M 15 70; mouse m 15 70
wait_for "!Device Protocol : ATA" 2
keys Home
wait_for "Device Protocol : ATA  " 2
mouse M 8 70; drag 12 70; drag 18 70; mouse m 18 70
wait_for "Device sampled CBLID- above Vih" 2
wait_for "!Device Protocol : ATA" 1
keys Escape
wait_for "!Tarvinox - Primary Master" 3

# Mouse: a double click on the third line (row 12) opens the CD-ROM report.
mouse M 12 20; mouse m 12 20; mouse M 12 20; mouse m 12 20
wait_for "Tarvinox - Secondary Master" 3
# Close with a click on its button (row 21, columns 35 to 45).
mouse M 21 40; mouse m 21 40
wait_for "!Tarvinox - Secondary Master" 3

keys Escape
end=$((SECONDS + 5))
while [ ! -s "$work/status" ] && ((SECONDS <= end)); do sleep 0.05; done
[ -s "$work/status" ] || fail "the program did not end after Esc"
status=$(cat "$work/status")
[ "$status" = 0 ] || fail "exit status $status"
sleep 0.2
cmp -s "$work/stty.before" "$work/stty.after" || fail "line settings not restored"
flags=$(tmx display -p -t 0 '#{alternate_on} #{mouse_any_flag} #{mouse_button_flag} #{mouse_sgr_flag} #{cursor_flag}')
[ "$flags" = "0 0 0 0 1" ] || fail "terminal modes after the end (alternate, mouse any/button/sgr, cursor): $flags"
echo "ok"
