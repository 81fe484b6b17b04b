#!/usr/bin/env bash
# The terminal front end on a real terminal (tmux, 80x25), with the small
# terminal tool as the program:
#  - CPU time while the program polls for input for 10 s (aim: under 1 % of a core);
#  - bytes sent to the terminal when the program changes one cell (aim: under 100).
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
tmx new-session -d -x 80 -y 25 -e TERM="$term" "bash $work/run.sh"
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
tmx send-keys -t 0 q
echo "TERM=$term"
echo "idle CPU over 10 s: $idle % of one core"
echo "bytes for one changed cell (four toggles): ${sizes[*]}"
