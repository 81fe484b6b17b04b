#!/usr/bin/env bash
# What the terminal shows, cell by cell, for each kind of terminal (8, 16,
# 256 and RGB colours): characters and colours read back from tmux equal the
# page the headless console prints for the same moment, the mouse cursor is
# the one cell with inverted colours, and the text cursor is where the page
# puts it. First the terminal tool (every glyph, every attribute), then the
# program's main dialog and its information window.
source "$(dirname "$0")/terminal_common.bash"
CAPTURE=${TARVINOX_CAPTURE_TOOL:?TARVINOX_CAPTURE_TOOL is not set}

# TERM and COLORTERM of each kind of terminal
kinds=("xterm -" "xterm-256color -" "screen-256color -" "linux -" "xterm-256color truecolor")

# shown NAME: the pane as characters and attribute bytes.
shown() { tm capture-pane -e -p -N -t "$1" | "$CAPTURE"; }

# with_mouse FILE ROW COL: the page of FILE with the mouse cursor at ROW,
# COL drawn as the driver's default masks draw it (colours inverted).
with_mouse() {
    local file=$1 row=$2 col=$3 n=0 line
    while IFS= read -r line; do
        n=$((n + 1))
        if ((n == 26 + row)); then
            local a=$((16#${line:2*(col-1):2}))
            line=${line:0:2*(col-1)}$(printf '%02X' $(((a & 0x77) ^ 0x77)))${line:2*col}
        fi
        printf '%s\n' "$line"
    done <"$file"
}

# wait_screen NAME FILE [SECONDS]: until the pane shows the page in FILE.
wait_screen() {
    local name=$1 file=$2 limit=${3:-10} end
    end=$((SECONDS + limit))
    while ((SECONDS <= end)); do
        shown "$name" >"$WORK/$name.shown"
        cmp -s "$WORK/$name.shown" "$file" && return 0
        sleep 0.1
    done
    echo "--- $name: shown (<) and expected (>):"; diff "$WORK/$name.shown" "$file" | head -20
    return 1
}

cursor() { tm display-message -p -t "$1" '#{cursor_flag} #{cursor_y} #{cursor_x}'; }

# Everything starts at once; the checks then go through the panes in turn.
"$TOOL" --page >"$WORK/tool.page"
with_mouse "$WORK/tool.page" 13 41 >"$WORK/tool.expected"   # the driver's reset puts it mid-screen
for ((k = 0; k < ${#kinds[@]}; k++)); do
    read -r term colorterm <<<"${kinds[k]}"
    [ "$colorterm" = - ] && colorterm=
    start "tool$k" 80 25 "env TERM=$term COLORTERM=$colorterm $TOOL"
    start "prog$k" 80 25 "env TERM=$term COLORTERM=$colorterm $BIN --speed 20"
done

# The same moments on the headless console: the main dialog after the scan,
# then the information window of the first line.
cat >"$WORK/steps" <<'STEPS'
wait 3000
snapshot
attributes
key Enter
wait 500
snapshot
attributes
key Esc
key Esc
STEPS
"$BIN" --speed 20 --script "$WORK/steps" >"$WORK/pages" || fail "the headless run ended with $?"
head -n 52 "$WORK/pages" >"$WORK/main.page"
tail -n +53 "$WORK/pages" | head -n 52 >"$WORK/info.page"
with_mouse "$WORK/main.page" 20 60 >"$WORK/main.expected"
with_mouse "$WORK/info.page" 20 60 >"$WORK/info.expected"
grep -qF "Primary Master  : " "$WORK/main.page" || fail "the headless main dialog lacks its list"
grep -qF "Tarvinox - Primary Master" "$WORK/info.page" || fail "the headless information window lacks its title"

for ((k = 0; k < ${#kinds[@]}; k++)); do
    what="TERM=${kinds[k]% *} COLORTERM=${kinds[k]#* }"
    wait_screen "tool$k" "$WORK/tool.expected" || fail "$what: the tool's screen"
    [ "$(cursor "tool$k")" = "1 12 1" ] || fail "$what: text cursor (shown, row, column from 0): $(cursor "tool$k")"
    tm send-keys -t "tool$k" q

    wait_for "prog$k" "Primary Master  : " 10 || { fail "$what: no main dialog"; continue; }
    send_bytes "prog$k" $'\e[<35;60;20M'   # the mouse moves to row 20, column 60
    wait_screen "prog$k" "$WORK/main.expected" || fail "$what: the main dialog"
    # The list box with the focus puts the cursor on its selected line.
    [ "$(cursor "prog$k")" = "1 9 11" ] || fail "$what: text cursor in the main dialog: $(cursor "prog$k")"
    tm send-keys -t "prog$k" Enter
    wait_screen "prog$k" "$WORK/info.expected" || fail "$what: the information window"
    [ "$(cursor "prog$k")" = "1 6 12" ] || fail "$what: text cursor in the information window: $(cursor "prog$k")"
    tm send-keys -t "prog$k" Escape Escape
done
for ((k = 0; k < ${#kinds[@]}; k++)); do
    [ "$(wait_status "tool$k")" = 0 ] || fail "tool$k did not end normally"
    [ "$(wait_status "prog$k")" = 0 ] || fail "prog$k did not end normally"
done
finish
