#!/usr/bin/env bash
# The real binary's command line: bad options and script lines, --help,
# --version, a script that runs out of steps and one that closes the program;
# exit statuses and messages.
set -u
bin=${TARVINOX_BIN:?TARVINOX_BIN must name the tarvinox binary}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# run NAME EXPECTED_STATUS ARGS...: runs the binary, keeps stdout and stderr.
run() {
  local name=$1 expected=$2
  shift 2
  "$bin" "$@" >"$work/out" 2>"$work/err" </dev/null
  status=$?
  if [ "$status" -ne "$expected" ]; then
    echo "FAIL $name: exit status $status, expected $expected"
    sed 's/^/  stderr: /' "$work/err"
    failures=$((failures + 1))
  fi
}
# expect_in FILE TEXT NAME: FILE holds TEXT as a fixed string.
expect_in() {
  if ! grep -qF -- "$2" "$work/$1"; then
    echo "FAIL $3: $1 lacks: $2"
    sed "s/^/  $1: /" "$work/$1"
    failures=$((failures + 1))
  fi
}
expect_empty() {
  if [ -s "$work/$1" ]; then
    echo "FAIL $2: $1 should be empty"
    sed "s/^/  $1: /" "$work/$1"
    failures=$((failures + 1))
  fi
}

run "unknown option" 2 --bogus
expect_in err "tarvinox: unknown option '--bogus'" "unknown option"
expect_in err "Try 'tarvinox --help'." "unknown option"
expect_empty out "unknown option"

run "option without its value" 2 --speed
expect_in err "option --speed needs a value" "option without its value"

run "malformed value" 2 --speed fast
expect_in err "--speed fast: expected a number" "malformed value"

run "unknown adapter" 2 --adapter hercules
expect_in err "--adapter hercules" "unknown adapter"

printf 'snapshot\n# a comment\n\nkey Nope\n' >"$work/bad.txt"
run "malformed script line" 2 --script "$work/bad.txt"
expect_in err "$work/bad.txt:4: unknown key name 'Nope'" "malformed script line"
expect_empty out "malformed script line"

run "missing script" 2 --script "$work/none.txt"
expect_in err "$work/none.txt: cannot read the script" "missing script"

run "speed with real ports" 2 --hardware --speed 10 --report
expect_in err "--speed cannot be combined with --hardware" "speed with real ports"

run "report and script" 2 --report --script "$work/bad.txt"
expect_in err "--report and --script cannot be combined" "report and script"

run "help" 0 --help
expect_in out "usage: tarvinox" "help"
for option in --script --speed --windows --adapter --no-mouse --help --version; do
  expect_in out "$option" "help"
done
expect_empty err "help"

run "version" 0 --version
if ! grep -qE '^tarvinox [0-9]+\.[0-9]+\.[0-9]+$' "$work/out"; then
  echo "FAIL version: unexpected output"; cat "$work/out"; failures=$((failures + 1))
fi
expect_empty err "version"

# --help and --version answer without running anything, wherever they stand.
run "help before a bad script" 0 --help --script "$work/bad.txt"
expect_in out "usage: tarvinox" "help before a bad script"
run "version after a bad script" 0 --script "$work/bad.txt" --version
expect_in out "tarvinox " "version after a bad script"

# check_snapshot NAME: stdout is one snapshot, 25 lines of 80 characters and an empty line.
check_snapshot() {
  local lines wrong
  lines=$(wc -l <"$work/out")
  # characters, not bytes: the frame is code page 437 shown as UTF-8
  wrong=$(head -25 "$work/out" | LC_ALL=C.UTF-8 bash -c \
    'n=0; while IFS= read -r line; do [ "${#line}" -eq 80 ] || n=$((n + 1)); done; echo $n')
  if [ "$lines" -ne 26 ] || [ -n "$(sed -n 26p "$work/out")" ] || [ "$wrong" -ne 0 ]; then
    echo "FAIL $1: stdout is not one 25x80 snapshot and an empty line"
    cat "$work/out"
    failures=$((failures + 1))
  fi
}

# A script that runs out while the program waits for input: the machine
# ends it with status 6 and says so; the snapshot before was printed.
printf '# the first screen, then nothing more
snapshot
' >"$work/short.txt"
# (--speed keeps the scan's waits short; they still count as busy time)
run "steps run out" 6 --speed 20 --script "$work/short.txt"
expect_in err "tarvinox: $work/short.txt: the steps ran out while the program waits for input" "steps run out"
check_snapshot "steps run out"
expect_in out "Primary Master  : " "steps run out"

# A script that closes the program ends with the program's own status.
printf 'snapshot
key Esc
' >"$work/close.txt"
run "script closes the program" 0 --speed 20 --script "$work/close.txt"
expect_empty err "script closes the program"
check_snapshot "script closes the program"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all command-line checks passed"
