#!/usr/bin/env bash
# tarvinox --report: the demo PC, dump files of both forms, fault models,
# bad dumps and --hardware without permission, with standard input at
# /dev/null, TERM=linux and no terminfo database.
set -uo pipefail
bin=${TARVINOX_BIN:?}
src=${TARVINOX_SOURCE:?}
data=$src/tests/data
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Runs tarvinox as a rescue system would: no terminal, no terminfo.
report() {
    env -i PATH=/usr/bin:/bin TERM=linux TERMINFO=/nonexistent TERMINFO_DIRS=/nonexistent \
        "$bin" --report --speed 20 "$@" </dev/null >"$work/out" 2>"$work/err"
}

expect_status() {   # name expected
    [ "$status" -eq "$2" ] || fail "$1: exit status $status, expected $2 (stderr: $(cat "$work/err"))"
}
expect_line() {     # name line
    grep -qxF -- "$2" "$work/out" || fail "$1: no line '$2'"
}
expect_no_line() {  # name prefix
    ! grep -q -- "^$2" "$work/out" || fail "$1: unexpected line starting '$2'"
}

# The demo PC: the four summary lines, then both reports.
report; status=$?
expect_status demo 0
diff -u "$data/report_demo.txt" "$work/out" || fail "demo: output differs"
[ ! -s "$work/err" ] || fail "demo: stderr not empty: $(cat "$work/err")"

# Dumps: a CompactFlash card (raw), an ATAPI drive (hdparm text), faults.
report --device pm="$data/cf_card.bin" --device ps=busy --device sm="$data/atapi_removable.txt" --device ss=nodata
status=$?
expect_status dumps 0
head -4 "$work/out" >"$work/summary"
printf '%s\n' "Primary Master  : Tarvinox Virtual CF Card 128MB          " \
    "Primary Slave   : Timeout device busy" \
    "Secondary Master: Tarvinox Virtual Removable RD-100       " \
    "Secondary Slave : Device not detected" | diff -u - "$work/summary" || fail "dumps: summary lines"
expect_line dumps "Tarvinox - Primary Master"
expect_line dumps "Tarvinox - Secondary Master"
expect_no_line dumps "Tarvinox - Primary Slave"
expect_line dumps "Device Protocol : ATA"
expect_line dumps "Default Logical Cylinders : 980"
expect_line dumps "Total Sectors Addressable In LBA Mode : 250,880"
expect_line dumps "Cylinders In LBA Mode (calculated) : 980"
expect_line dumps "Device Protocol : ATAPI"
expect_line dumps "Device Uses Removable Media : Yes"
expect_line dumps "ATAPI Device Type : Direct-Access"
expect_line dumps "Serial Number : "
expect_line dumps "Device claims compliance with : ATA-3"
expect_line dumps "Minimum PIO Cycle Time Without Flow Control (ns) : 600"

# Only faults: nobody answers with data.
report --device pm=nodata --device ps=nodata --device sm=error --device ss=none
status=$?
expect_status faults 0
printf '%s\n' "Primary Master  : * Unexpected error *" "Primary Slave   : * Unexpected error *" \
    "Secondary Master: * Unexpected error *" "Secondary Slave : * Unexpected error *" |
    diff -u - "$work/out" || fail "faults: output"

# Code page 437 in a model text comes out as UTF-8.
{
    echo
    echo "/dev/hdz:"
    words=()
    for ((i = 0; i < 256; i++)); do words[i]=0000; done
    words[0]=0040
    words[27]=8141   # "üA"
    words[28]=e1b0   # "ß░"
    for ((i = 0; i < 256; i += 8)); do echo " ${words[*]:i:8}"; done
} >"$work/cp437.txt"
report --device sm="$work/cp437.txt" --device pm=none
status=$?
expect_status cp437 0
expect_line cp437 "Secondary Master: üAß░$(printf '%36s' '')"

# Bad dumps stop before the machine starts, naming the file and the fault.
check_bad() {   # file fault
    report --device ps="$1"; status=$?
    expect_status "bad $1" 2
    grep -qF -- "--device: $1: $2" "$work/err" || fail "bad $1: stderr is '$(cat "$work/err")'"
    [ ! -s "$work/out" ] || fail "bad $1: something on standard output"
}
check_bad "$data/bad_size.bin" "wrong size: 200 bytes"
check_bad "$data/bad_word.txt" "line 6: bad word '00g0'"
check_bad "$data/too_few.txt" "only 248 words (256 needed)"
check_bad "$data/too_many.txt" "line 35: more than 256 words"
check_bad "$work/missing.bin" "cannot read the dump file (No such file or directory)"
check_bad "$work" "not a regular file"

# --hardware without the right to the ports: a clear message, exit 2. Only
# checked where an unprivileged user can be had; the real ports are never
# touched here.
if [ "$(id -u)" -eq 0 ] && command -v setpriv >/dev/null; then
    setpriv --reuid=65534 --regid=65534 --clear-groups "$bin" --hardware --report </dev/null \
        >"$work/out" 2>"$work/err"
    status=$?
    expect_status hardware 2
    grep -q -- "--hardware: no access to the ATA ports" "$work/err" || fail "hardware: stderr is '$(cat "$work/err")'"
    [ ! -s "$work/out" ] || fail "hardware: something on standard output"
fi

[ "$failures" -eq 0 ] && echo "report_cli: all checks passed"
exit $((failures > 0))
