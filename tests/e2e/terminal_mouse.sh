#!/usr/bin/env bash
# SGR mouse reports from a real terminal (tmux) reach the mouse driver: press,
# drag and release at their cells, a fast double click state by state, and
# the mouse cursor drawn as an inverted cell.
source "$(dirname "$0")/terminal_common.bash"

start mouse 80 25 "$TOOL"
wait_for mouse "Terminal tool" || fail "the tool did not come up"

# A press and a release at row 5, column 10.
send_bytes mouse $'\e[<0;10;5M'
wait_for mouse "press 5 10" 3 || fail "press"
send_bytes mouse $'\e[<0;10;5m'
wait_for mouse "release 5 10" 3 || fail "release"

# A double click whose four reports come in one read: the program still
# sees press, release, press, release.
send_bytes mouse $'\e[<0;30;6M\e[<0;30;6m\e[<0;30;6M\e[<0;30;6m'
wait_for mouse "release 6 30" 3 || fail "double click"
sleep 0.2
[ "$(log_tail mouse 4)" = $'press 6 30\nrelease 6 30\npress 6 30\nrelease 6 30' ] ||
    fail "double click in one read: got [$(log_tail mouse 4 | tr '\n' ' ')]"

# A drag: the press keeps its cell, the release comes where the drag ended.
send_bytes mouse $'\e[<0;40;7M\e[<32;41;7M\e[<32;45;8M\e[<0;45;8m'
wait_for mouse "release 8 45" 3 || fail "drag"
sleep 0.2
[ "$(log_tail mouse 3)" = $'press 7 40\ndrag 8 45\nrelease 8 45' ] ||
    fail "drag: got [$(log_tail mouse 3 | tr '\n' ' ')]"

# The right button is the driver's second button.
send_bytes mouse $'\e[<2;3;3M\e[<2;3;3m'
wait_for mouse "right 0 3 3" 3 || fail "right button"
[ "$(log_tail mouse 2)" = $'right 1 3 3\nright 0 3 3' ] || fail "right button: got [$(log_tail mouse 2 | tr '\n' ' ')]"

# The mouse cursor: the cell under it shows the inverted colours of the
# page (white on blue becomes black on brown, 256-colour index 130).
send_bytes mouse $'\e[<35;60;20M'
sleep 0.3
row=$(tm capture-pane -e -p -t mouse | sed -n 20p)
case "$row" in *"48;5;130m"*) ;; *) fail "no inverted mouse cell on row 20: $(printf '%q' "$row")" ;; esac

tm send-keys -t mouse q
[ "$(wait_status mouse)" = 0 ] || fail "q should end the tool normally"
[ "$(modes mouse)" = "0 0 0 1" ] || fail "modes after the end: $(modes mouse)"
finish
