#!/usr/bin/env bash
# The real program on a terminal (tmux, 80x25): waits for the first scan,
# moves through the list, opens and closes the information window with keys
# and with an SGR mouse double click, rescans, ends with Esc, and checks that
# the terminal is given back as it was (line settings, screen, mouse, cursor).
#
# Nothing here depends on how fast the host is: every step waits for a state
# of the screen (or of the bytes sent to the terminal), never for a fixed
# time, and input whose timing matters to the program (the two clicks of a
# double click, a press and its release) goes out in one write.
set -euo pipefail
bin=${TARVINOX_BIN:?TARVINOX_BIN names the program}
command -v tmux >/dev/null || { echo "tmux is missing (scripts/setup installs it)"; exit 1; }

work=$(mktemp -d)
sock="tarvinox-e2e-$$"
tmx() { tmux -L "$sock" -f /dev/null "$@"; }
cleanup() { tmx kill-server 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT

# The program starts once the pane's output is being recorded; the status is
# written last, after the line settings, so that seeing it means both are there.
cat >"$work/run.sh" <<SCRIPT
while [ ! -e "$work/go" ]; do sleep 0.01; done
stty -g >"$work/stty.before"
"$bin" --speed 4
status=\$?
stty -g >"$work/stty.after"
echo \$status >"$work/status.new"
mv "$work/status.new" "$work/status"
exec sleep 600
SCRIPT
: >"$work/out"
tmx new-session -d -x 80 -y 25 "env TERM=xterm-256color bash $work/run.sh"
tmx pipe-pane -o -t 0 "cat >>'$work/out'"
touch "$work/go"

screen() { tmx capture-pane -p -t 0; }
fail() {
    echo "FAIL: $*"
    echo "---- screen"
    screen || true
    exit 1
}
# Polls `$1` (a command) until it succeeds, at most $2 s; else fails with $3.
poll() {
    local end=$((SECONDS + $2))
    until eval "$1"; do
        ((SECONDS <= end)) || fail "waited $2 s for $3"
        sleep 0.05
    done
}
# Until the screen contains $1 (or lacks it with "!"), at most $2 s.
wait_for() {
    local want=$1 limit=${2:-10}
    if [[ $want == !* ]]; then
        want=${want:1}
        poll '! screen | grep -qF -- "$want"' "$limit" "'$want' to go"
    else
        poll 'screen | grep -qF -- "$want"' "$limit" "'$want'"
    fi
}
# Until the bytes sent to the terminal since offset $1 hold the status text,
# which may be on view too briefly for a look at the screen to catch it. Its
# blank goes out as a cursor step when that cell was already blank.
status_sent() {
    local from=$1 pattern=$'Scanning(\e\\[C| )devices[.]{3}'
    poll 'tail -c +$((from + 1)) "$work/out" | grep -aqE -- "$pattern"' "$2" "'Scanning devices...' to be sent"
}
sent() { stat -c %s "$work/out"; }
keys() { tmx send-keys -t 0 "$@"; }
# SGR mouse reports, all in one write: "M row col" presses button 0 there,
# "m row col" releases it, "D row col" moves there with the button held.
mouse() {
    local bytes=""
    while (($#)); do
        case $1 in
            M) bytes+=$'\e[<0;'"$3;$2M" ;;
            m) bytes+=$'\e[<0;'"$3;$2m" ;;
            D) bytes+=$'\e[<32;'"$3;$2M" ;;
        esac
        shift 3
    done
    keys -l "$bytes"
}

# The first scan runs before any input, with the status text on view; the
# whole first screen goes out before the scan begins.
status_sent 0 10
wait_for "!Scanning devices..." 60
wait_for "Primary Master  : " 2
wait_for "Secondary Master: " 1

# Keys: the CD-ROM is the third line.
keys Down Down Enter
wait_for "Tarvinox - Secondary Master" 5
wait_for "Device Protocol : ATAPI" 2
keys Escape
wait_for "!Tarvinox - Secondary Master" 5
keys Up Up Enter
wait_for "Tarvinox - Primary Master" 5
wait_for "Device Protocol : ATA  " 2
# The disk's report has 28 lines in 12 rows: it scrolls with the keys, the
# track of the scroll bar (column 70, rows 8 to 17) and the thumb.
keys PageDown
wait_for "!Device Protocol : ATA" 5
wait_for "Total Sectors Addressable In LBA Mode : 39,102,336" 1
keys Home
wait_for "Device Protocol : ATA  " 5
mouse M 15 70 m 15 70
wait_for "!Device Protocol : ATA" 5
keys Home
wait_for "Device Protocol : ATA  " 5
mouse M 8 70 D 12 70 D 18 70 m 18 70
wait_for "Device sampled CBLID- above Vih" 5
wait_for "!Device Protocol : ATA" 1
keys Escape
wait_for "!Tarvinox - Primary Master" 5

# Mouse: a double click on the third line (row 12) opens the CD-ROM report.
mouse M 12 20 m 12 20 M 12 20 m 12 20
wait_for "Tarvinox - Secondary Master" 5
# Close with a click on its button (row 21, columns 35 to 45); the third line
# is still the selected one, so Enter opens the same report again.
mouse M 21 40 m 21 40
wait_for "!Tarvinox - Secondary Master" 5
keys Enter
wait_for "Tarvinox - Secondary Master" 5
keys Escape
wait_for "!Tarvinox - Secondary Master" 5

# Rescan: the status text comes and goes, the lines are back, and the third
# line is still selected.
from=$(sent)
keys r
status_sent "$from" 10
wait_for "!Scanning devices..." 30
wait_for "Primary Master  : " 2
wait_for "Secondary Master: " 1
keys Enter
wait_for "Tarvinox - Secondary Master" 5
keys Escape
wait_for "!Tarvinox - Secondary Master" 5

keys Escape
poll '[ -s "$work/status" ]' 10 "the program to end after Esc"
status=$(cat "$work/status")
[ "$status" = 0 ] || fail "exit status $status"
cmp -s "$work/stty.before" "$work/stty.after" || fail "line settings not restored"
# The pane takes in the program's last output on its own time.
modes() { tmx display -p -t 0 '#{alternate_on} #{mouse_any_flag} #{mouse_button_flag} #{mouse_sgr_flag} #{cursor_flag}'; }
end=$((SECONDS + 5))
until [ "$(modes)" = "0 0 0 0 1" ]; do
    ((SECONDS <= end)) || fail "terminal modes after the end (alternate, mouse any/button/sgr, cursor): $(modes)"
    sleep 0.05
done
echo "ok"
