#!/usr/bin/env bash
# The terminal is given back as it was on every way out: normal end, the
# fatal-error report, "Bad checksum.", the VGA refusal, SIGINT, SIGTERM,
# SIGHUP, and the terminal going away. The ends with a message leave it.
source "$(dirname "$0")/terminal_common.bash"

# name | how the program is ended | exit status | text left on the screen
check_end() {
    local name=$1 how=$2 want=$3 text=$4
    start "$name" 80 25 "$TOOL"
    wait_for "$name" "Terminal tool" || { fail "$name: the tool did not come up"; return; }
    # The program has changed something: the toggled cell is shown.
    tm send-keys -t "$name" X
    wait_until 5 corner_is "$name" X || fail "$name: the toggled cell is not shown"
    case "$how" in
        key:*) tm send-keys -t "$name" "${how#key:}" ;;
        # a fatal-error report, then the key it waits for
        report:*) tm send-keys -t "$name" "${how#report:}"
                  wait_for "$name" "Hit any key to return to system" || fail "$name: no report"
                  tm send-keys -t "$name" Enter ;;
        signal:*) kill -"${how#signal:}" "$(pid_of "$name" terminal_tool)" ;;
    esac
    local status; status=$(wait_status "$name")
    [ "$status" = "$want" ] || fail "$name: exit status $status, want $want"
    restored "$name" || fail "$name: pane modes after the end: $(modes "$name")"
    grep -q -- ' icanon' "$WORK/$name.stty" && grep -q -- ' echo ' "$WORK/$name.stty" ||
        fail "$name: line discipline not restored: $(head -c 300 "$WORK/$name.stty")"
    if [ -n "$text" ]; then
        wait_until 5 on_screen "$name" "$text" || fail "$name: '$text' is not left on the screen"
    fi
    on_screen "$name" "Terminal tool" && fail "$name: the program's screen is still shown"
    return 0
}
# corner_is NAME CHAR: the bottom right cell shows CHAR.
corner_is() { [ "$(screen "$1" | sed -n 25p | cut -c80)" = "$2" ]; }

check_end normal key:q 0 ""
check_end fatal report:F 3 "Hit any key to return to system"
check_end checksum key:C 4 "Bad checksum."
check_end vga key:V 5 "This program requires a VGA compatible display adapter."
check_end interrupt key:C-c 130 ""
check_end term signal:TERM 143 ""
check_end hangup signal:HUP 129 ""

# The terminal goes away under a program that ignores SIGHUP: end of input
# is a hang-up, not an endless wait for a key.
start gone 80 25 "trap '' HUP; $TOOL; echo \$? >$WORK/gone.real"
wait_for gone "Terminal tool" || fail "gone: the tool did not come up"
tm kill-session -t gone
wait_until 10 test -s "$WORK/gone.real"
[ "$(cat "$WORK/gone.real" 2>/dev/null)" = 7 ] || fail "terminal gone: status $(cat "$WORK/gone.real" 2>/dev/null || echo none), want 7"

# Standard input that is not a terminal: a message and a non-zero status.
set +e
msg=$("$BIN" </dev/null 2>&1 >/dev/null); status=$?
set -e
[ "$status" -ne 0 ] || fail "no terminal: status 0"
case "$msg" in *"not a terminal"*) ;; *) fail "no terminal: message '$msg'" ;; esac
finish
