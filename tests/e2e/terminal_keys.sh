#!/usr/bin/env bash
# Keys typed on a real terminal (tmux) reach the program as BIOS keystrokes.
source "$(dirname "$0")/terminal_common.bash"

start keys 80 25 "$TOOL"
wait_for keys "Terminal tool" || fail "the tool did not come up"

# key name for tmux | scan and character code the program must log
cases=(
    "Up 48E0" "Down 50E0" "Left 4BE0" "Right 4DE0" "Home 47E0" "End 4FE0" "PPage 49E0" "NPage 51E0"
    "IC 52E0" "DC 53E0" "Tab 0F09" "BTab 0F00" "Enter 1C0D" "BSpace 0E08" "Space 3920" "Escape 011B"
    "F1 3B00" "F2 3C00" "F3 3D00" "F4 3E00" "F5 3F00" "F6 4000" "F7 4100" "F8 4200"
    "F9 4300" "F10 4400" "F11 8500" "F12 8600" "M-Up 9800" "M-Down A000" "M-v 2F00" "M-V 2F00"
    "M-1 7800" "M-0 8100" "M-q 1000" "M-m 3200" "a 1E61" "Z 2C5A" "C-a 1E01" "7 0837"
)
# Each key is sent once the one before it has been logged: an Esc followed
# at once by more bytes would rightly be read as Alt with them.
for ((i = 0; i < ${#cases[@]}; i += 4)); do
    keys=(); codes=()
    for c in "${cases[@]:i:4}"; do keys+=("${c% *}"); codes+=("${c#* }"); done
    for ((j = 0; j < 4; j++)); do
        tm send-keys -t keys "${keys[j]}"
        wait_until 5 log_is keys "key ${codes[j]}" || fail "no ${codes[j]} for ${keys[j]}"
    done
    got=$(log_tail keys 4)
    want=$(printf 'key %s\n' "${codes[@]}")
    [ "$got" = "$want" ] || fail "keys ${keys[*]}: got [$(echo $got)], want [$(echo $want)]"
done

# A lone Esc is a key by itself and comes at once; the next letter is no Alt.
tm send-keys -t keys Escape
wait_until 5 log_is keys "key 011B" || fail "Esc alone"
tm send-keys -t keys v
wait_until 5 log_is keys $'key 011B\nkey 2F76' || fail "Esc then v: [$(log_tail keys 2 | tr '\n' ' ')]"

# Typed ahead while the program is busy: nothing is lost, the order holds.
tm send-keys -t keys B
wait_until 5 log_is keys "busy" || fail "the tool did not start its busy spell"
tm send-keys -t keys x y z
wait_until 10 log_is keys $'done\nkey 2D78\nkey 1579\nkey 2C7A' ||
    fail "keys typed while busy: [$(log_tail keys 4 | tr '\n' ' ')]"

# Non-ASCII input arrives as its code page 437 character (e acute, 82h).
tm send-keys -t keys -l "é"
wait_until 5 log_is keys "key 0082" || fail "UTF-8 input as code page 437"

# A tone rings the terminal's bell: one BEL in what the program sends, up
# to the screen that logs the key after it.
bells() { tr -cd '\a' <"$WORK/keys.out" | wc -c; }
: >"$WORK/keys.out"
tm pipe-pane -t keys -o "cat >>'$WORK/keys.out'"
tm send-keys -t keys T
wait_until 5 log_is keys "key 1454" || fail "T for the tone"
tm send-keys -t keys a
wait_until 5 log_is keys $'key 1454\nkey 1E61' || fail "a after the tone"
rang() { [ "$(bells)" -ge 1 ]; }
wait_until 5 rang || fail "the tone did not ring the bell"
tm pipe-pane -t keys
[ "$(bells)" -eq 1 ] || fail "the tone rang the bell $(bells) times, want once"

# The text cursor's shape follows the page's cursor lines where the
# terminal has a way to set it: a block for I, an underline again for a
# second I, and the way out resets it.
: >"$WORK/shape.out"
tm pipe-pane -t keys -o "cat >>'$WORK/shape.out'"
sent() { grep -qF -- "$1" "$WORK/shape.out"; }
tm send-keys -t keys I
wait_until 5 sent $'\e[2 q' || fail "no block cursor"
: >"$WORK/shape.out"
tm send-keys -t keys I
wait_until 5 sent $'\e[4 q' || fail "no underline cursor"
tm send-keys -t keys q
wait_until 5 sent $'\e[?1049l' || fail "no way out in the bytes sent"
# what comes after the mouse modes are switched off holds a shape reset
tail_out=$(sed 's/.*\x1b\[?1000l//' "$WORK/shape.out" | tr -d '\n')
case "$tail_out" in *$'\e['[0-6]' q'*) ;; *) fail "the cursor shape is not reset on the way out: $(printf '%q' "$tail_out")" ;; esac
tm pipe-pane -t keys
[ "$(wait_status keys)" = 0 ] || fail "q should end the tool normally"
finish
