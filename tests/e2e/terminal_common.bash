# Helpers of the terminal end-to-end tests: a private tmux server, a pane
# running a program, waiting for text on the screen.
set -euo pipefail

TOOL=${TARVINOX_TERMINAL_TOOL:?TARVINOX_TERMINAL_TOOL is not set}
BIN=${TARVINOX_BIN:?TARVINOX_BIN is not set}
command -v tmux >/dev/null || { echo "tmux is missing (scripts/setup installs it)"; exit 1; }

WORK=$(mktemp -d)
SOCKET="tarvinox-e2e-$$"
tm() { tmux -L "$SOCKET" -f /dev/null "$@"; }
cleanup() { tm kill-server 2>/dev/null || true; rm -rf "$WORK"; }
trap cleanup EXIT

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
finish() { if ((failures)); then echo "$failures check(s) failed"; exit 1; fi; echo "all checks passed"; }

# start NAME COLS ROWS COMMAND: a shell in a new session runs COMMAND and
# then writes its exit status to $WORK/NAME.status.
start() {
    local name=$1 cols=$2 rows=$3; shift 3
    cat >"$WORK/$name.run" <<SCRIPT
trap : INT
$*
echo \$? >"$WORK/$name.status"
stty -a >"$WORK/$name.stty"
sleep 600
SCRIPT
    tm new-session -d -s "$name" -x "$cols" -y "$rows" "bash --norc --noprofile $WORK/$name.run"
    tm set-option -t "$name" -g status off >/dev/null 2>&1 || true
}

screen() { tm capture-pane -p -t "$1"; }

# wait_for NAME TEXT [SECONDS]: until TEXT is on the screen.
wait_for() {
    local name=$1 text=$2 limit=${3:-5} i
    for ((i = 0; i < limit * 20; i++)); do
        if screen "$name" | grep -qF -- "$text"; then return 0; fi
        sleep 0.05
    done
    echo "--- screen of $name:"; screen "$name"
    return 1
}

# wait_until SECONDS COMMAND...: until COMMAND succeeds; false if it never does.
wait_until() {
    local limit=$1 end; shift
    end=$((SECONDS + limit))
    until "$@"; do
        ((SECONDS <= end)) || return 1
        sleep 0.05
    done
}

# wait_status NAME [SECONDS]: the exit status, once the program ended and
# the shell has noted the line settings after it.
wait_status() {
    local name=$1 limit=${2:-10}
    if wait_until "$limit" test -s "$WORK/$name.stty"; then cat "$WORK/$name.status"; else echo "none"; fi
}

# The pane's modes after the program: alternate screen, mouse reporting, cursor.
modes() { tm display-message -p -t "$1" '#{alternate_on} #{mouse_any_flag} #{mouse_sgr_flag} #{cursor_flag}'; }
modes_are() { [ "$(modes "$1")" = "$2" ]; }
# restored NAME: tmux has taken in the last bytes of the program: the modes
# are those of a plain shell.
restored() { wait_until 5 modes_are "$1" "0 0 0 1"; }

# Raw bytes into the pane, as a terminal would send them.
send_bytes() {
    local name=$1 bytes=$2
    tm send-keys -t "$name" -H $(printf '%s' "$bytes" | od -An -tx1)
}

on_screen() { screen "$1" | grep -qF -- "$2"; }
off_screen() { ! on_screen "$@"; }
# log_is NAME TEXT: the last entries of the tool's log are TEXT.
log_is() { [ "$(log_tail "$1" "$(printf '%s\n' "$2" | wc -l)")" = "$2" ]; }

pid_of() { tm display-message -p -t "$1" '#{pane_pid}' | xargs -I{} pgrep -P {} -f "$2" | head -1; }

# The last N entries of the tool's log (rows 15 to 22).
log_tail() { screen "$1" | sed -n 15,22p | sed 's/^ *//; s/ *$//' | grep -v '^$' | tail -n "$2"; }
