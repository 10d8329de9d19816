#!/usr/bin/env bash
# Times a read all of the VKD752 against the simulated instrument with line time on, at each
# baud rate given (default 9600 and 115200), and prints the run time beside the time the line
# and the pauses the instrument requires take (line time: every request and reply character,
# 10 bits at the baud rate; pauses: 14 ms after every request), with their ratio.
# Not a test: run it by hand after a build (scripts/build.sh or scripts/test.sh).
#   scripts/bench-transfer.sh [baud ...]
# Environment: BENCH_COM (default COM2) and BENCH_CONTROL (VKD_CONTROL_PORT_BASE + 2, 47302) for the simulator; do not run
# it while the tests use that port.
set -u
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

com=${BENCH_COM:-COM2}
control=${BENCH_CONTROL:-$(( ${VKD_CONTROL_PORT_BASE:-47300} + 2 ))}
driver=$VKD_WIN_BUILD/tests/bulk_transfer_test.exe
bauds=("$@")
[ ${#bauds[@]} -gt 0 ] || bauds=(9600 115200)

for need in "$driver" "$VKD_SIM" "$VKD_NATIVE_BUILD/libptyshim.so"; do
  if [ ! -e "$need" ]; then
    echo "bench-transfer: $need is missing; build first (scripts/build.sh)" >&2
    exit 1
  fi
done

vkd_prepare_prefix
# A private copy of the bench prefix with its own wineserver and display, so that nothing of a
# test run in progress is disturbed.
bench_prefix=$(mktemp -d /tmp/vkd-bench-prefix.XXXXXX)
cp -a "$VKD_BUILD/wineprefix/." "$bench_prefix/"
export WINEPREFIX=$bench_prefix
unset DISPLAY
VKD_FORCE_XVFB=1 vkd_ensure_display || exit 1
export LD_PRELOAD=$VKD_NATIVE_BUILD/libptyshim.so
export VKD_BENCH_COM=${com#COM} VKD_BENCH_CONTROL=$control

# The server lets go of the simulator's pty before it goes.
cleanup() {
  wineserver -k >/dev/null 2>&1
  wineserver -w >/dev/null 2>&1
  "$VKD_REPO/tests/sim_fixture.sh" stop "$com" >/dev/null 2>&1
  vkd_stop_display
  rm -rf "$bench_prefix"
}
trap cleanup EXIT

vkd_start_wineserver

# Line time on; no turnaround of its own, so that the line time is all the instrument adds.
"$VKD_REPO/tests/sim_fixture.sh" start "$com" "$control" --address 16 --turnaround 0 >/dev/null || exit 1
status=0
for baud in "${bauds[@]}"; do
  line=$(VKD_BENCH_BAUD=$baud wine "$driver" --gtest_also_run_disabled_tests \
           --gtest_filter=BulkTransferTest.DISABLED_BenchReadAll 2>/dev/null | tr -d '\r' | grep '^bench ')
  if [ -z "$line" ]; then
    echo "bench-transfer: no result at $baud baud" >&2
    status=1
    continue
  fi
  echo "${line#bench }"
done
exit $status
