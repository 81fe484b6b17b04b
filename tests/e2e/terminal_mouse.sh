#!/usr/bin/env bash
# SGR mouse reports from a real terminal (tmux) reach the mouse driver: press,
# drag and release at their cells, a fast double click state by state, and
# the mouse cursor drawn as an inverted cell.
source "$(dirname "$0")/terminal_common.bash"
CAPTURE=${TARVINOX_CAPTURE_TOOL:?TARVINOX_CAPTURE_TOOL is not set}

start mouse 80 25 "$TOOL"
wait_for mouse "Terminal tool" || fail "the tool did not come up"
# attr_at ROW COL: the attribute byte the terminal shows there.
attr_at() { tm capture-pane -e -p -N -t mouse | "$CAPTURE" | sed -n "$((26 + $1))p" | cut -c$((2 * $2 - 1))-$((2 * $2)); }
cell_is() { [ "$(attr_at "$1" "$2")" = "$3" ]; }
# After the driver's reset the mouse cursor is mid-screen, shown once the
# program shows it.
wait_until 5 cell_is 13 41 60 || fail "no mouse cursor mid-screen after the reset: $(attr_at 13 41)"

# A press and a release at row 5, column 10.
send_bytes mouse $'\e[<0;10;5M'
wait_until 5 log_is mouse "press 5 10" || fail "press"
send_bytes mouse $'\e[<0;10;5m'
wait_until 5 log_is mouse "release 5 10" || fail "release"

# A double click whose four reports come in one read: the program still
# sees press, release, press, release.
send_bytes mouse $'\e[<0;30;6M\e[<0;30;6m\e[<0;30;6M\e[<0;30;6m'
wait_until 5 log_is mouse $'press 6 30\nrelease 6 30\npress 6 30\nrelease 6 30' ||
    fail "double click in one read: got [$(log_tail mouse 4 | tr '\n' ' ')]"

# A drag: the press keeps its cell, the release comes where the drag ended.
send_bytes mouse $'\e[<0;40;7M\e[<32;41;7M\e[<32;45;8M\e[<0;45;8m'
wait_until 5 log_is mouse $'press 7 40\ndrag 8 45\nrelease 8 45' ||
    fail "drag: got [$(log_tail mouse 3 | tr '\n' ' ')]"

# The right button is the driver's second button.
send_bytes mouse $'\e[<2;3;3M\e[<2;3;3m'
wait_until 5 log_is mouse $'right 1 3 3\nright 0 3 3' || fail "right button: got [$(log_tail mouse 2 | tr '\n' ' ')]"

# The mouse cursor follows a motion report: the cell under it shows the
# inverted colours of the page (white on blue becomes black on brown).
send_bytes mouse $'\e[<35;60;20M'
wait_until 5 cell_is 20 60 60 || fail "no inverted mouse cell at row 20, column 60: $(attr_at 20 60)"
cell_is 3 3 1F || fail "the mouse cursor's old cell is not given back: $(attr_at 3 3)"

tm send-keys -t mouse q
[ "$(wait_status mouse)" = 0 ] || fail "q should end the tool normally"
restored mouse || fail "modes after the end: $(modes mouse)"
finish
