#!/usr/bin/env bash
# A terminal smaller than 80x25 gets a short message saying what is needed,
# until it is large enough; a resize redraws the screen.
source "$(dirname "$0")/terminal_common.bash"

start size 60 20 "$TOOL"
wait_for size "at least 80x25" || fail "no message on a 60x20 terminal"
screen size | grep -qF "this one is 60x20" || fail "the message does not give the size"
# The program runs on meanwhile: keys still reach it.
tm send-keys -t size a

tm resize-window -t size -x 80 -y 25
wait_for size "Terminal tool" || fail "no screen after growing to 80x25"
wait_for size "key 1E61" || fail "the key typed while too small was lost"
screen size | grep -qF "at least 80x25" && fail "the message stays after growing"

# Growing beyond 80x25 redraws the screen (tmux itself keeps the old
# contents, so the redraw is seen in the bytes sent).
: >"$WORK/size.out"
tm pipe-pane -t size -o "cat >>'$WORK/size.out'"
tm resize-window -t size -x 100 -y 30
wait_until 5 grep -qF $'\e[2J' "$WORK/size.out" || fail "no redraw at 100x30"
tm pipe-pane -t size
wait_for size "Terminal tool" || fail "no screen at 100x30"
[ "$(screen size | sed -n 1p | sed 's/ *$//')" = " Terminal tool" ] || fail "the screen is not at the top left at 100x30"
[ "$(screen size | sed -n 26,30p | tr -d ' \n')" = "" ] || fail "rows below the screen are not blank"

# The program at work, touching the platform only every 100 ms (as in a
# calibrated wait): what it draws and a resize reach the terminal at once.
tm send-keys -t size S
wait_for size "Waiting quietly..." 1 || fail "nothing shown while the program works quietly"
tm resize-window -t size -x 70 -y 20
wait_for size "this one is 70x20" 1 || fail "a shrink is not followed while the program works quietly"
tm resize-window -t size -x 80 -y 25
wait_for size "Waiting quietly..." 1 || fail "a growth is not followed while the program works quietly"
wait_for size "done" 8 || fail "the quiet work did not end"

tm resize-window -t size -x 80 -y 24
wait_for size "this one is 80x24" || fail "no message after shrinking to 80x24"

tm resize-window -t size -x 80 -y 25
wait_for size "Terminal tool" || fail "no screen after growing again"
tm send-keys -t size q
[ "$(wait_status size)" = 0 ] || fail "q should end the tool normally"
finish
