#!/usr/bin/env bash
# The terminal front end on a real terminal (tmux, 80x25), with the small
# terminal tool as the program:
#  - CPU time while the program polls for input for 10 s (aim: under 1 % of a core);
#  - bytes sent to the terminal when the program changes one cell (aim: under 100);
#  - time from a key sent to its effect on the screen, for a lone Esc (which
#    waits out the escape delay) and for a letter.
# Usage: tests/bench/terminal_bench.sh [TOOL] [TERM]
#   (default build/tests/terminal_tool, xterm-256color)
set -euo pipefail
cd "$(dirname "$0")/../.."
tool=$(realpath "${1:-build/tests/terminal_tool}")
term=${2:-xterm-256color}
[ -x "$tool" ] || { echo "no tool at $tool (build it first)"; exit 1; }
command -v tmux >/dev/null || { echo "tmux is missing (scripts/setup installs it)"; exit 1; }
hz=$(getconf CLK_TCK)
work=$(mktemp -d)
sock="tarvinox-bench-$$"
tmx() { tmux -L "$sock" -f /dev/null "$@"; }
cleanup() { tmx kill-server 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT

cat >"$work/run.sh" <<SCRIPT
echo \$\$ >"$work/pid"
exec "$tool"
SCRIPT
tmx new-session -d -x 80 -y 25 "env TERM=$term bash $work/run.sh"
for ((i = 0; i < 100; i++)); do
    tmx capture-pane -p -t 0 | grep -qF "Terminal tool" && break
    sleep 0.05
done
pid=$(cat "$work/pid")
ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
sleep 1
t1=$(ticks); w1=$(date +%s%N)
sleep 10
t2=$(ticks); w2=$(date +%s%N)
idle=$(awk -v t=$((t2 - t1)) -v hz="$hz" -v w=$((w2 - w1)) 'BEGIN { printf "%.2f", 100 * t / hz / (w / 1e9) }')

: >"$work/out"
tmx pipe-pane -o -t 0 "cat >>'$work/out'"
sleep 0.3
sizes=()
for n in 1 2 3 4; do
    before=$(stat -c %s "$work/out")
    tmx send-keys -t 0 X
    sleep 0.4
    sizes+=($(($(stat -c %s "$work/out") - before)))
done
# Latency: the log line of the key appears on the screen.
latency() {
    local key=$1 text=$2 t0 t1
    t0=$(date +%s%N)
    tmx send-keys -t 0 "$key"
    until tmx capture-pane -p -t 0 | grep -qF "$text"; do :; done
    t1=$(date +%s%N)
    echo $(((t1 - t0) / 1000000))
}
esc=(); letter=()
for n in 1 2 3; do
    esc+=($(latency Escape "key 011B")); tmx send-keys -t 0 Enter; sleep 0.2
    letter+=($(latency a "key 1E61")); tmx send-keys -t 0 Enter; sleep 0.2
    # push both out of the log again
    for k in 1 2 3 4 5 6 7 8; do tmx send-keys -t 0 Space; done; sleep 0.2
done
tmx send-keys -t 0 q
echo "TERM=$term"
echo "ms from key to screen, lone Esc: ${esc[*]}; letter: ${letter[*]}"
echo "idle CPU over 10 s: $idle % of one core"
echo "bytes for one changed cell (four toggles): ${sizes[*]}"
