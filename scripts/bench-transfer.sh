#!/usr/bin/env bash
# Times the VKD752's bulk transfers against the simulated instrument with line time on and
# prints, for every run (read all, write all, write changed), converter (automatic, QL5) and
# baud rate (default 9600 and 115200):
#   run_ms        the run, from its start to its closing line;
#   limit_ms      what the line and the required pauses take: every request and reply character
#                 at 10 bits, 14 ms after every request (56 ms after the network rows of the
#                 writes, 960 ms after an input type of write changed);
#   ratio         run_ms / limit_ms;
#   gap_value_ms, gap_attr_ms
#                 the median time from a reply to the next request, after value and after
#                 attribute transactions (the required pause is 14 ms);
#   platform_ms   what Wine's serial emulation on a pty costs the run: back-to-back reads with
#                 no pause, less their line time, times the run's requests (not the program's);
#   own_ratio     (run_ms - platform_ms) / limit_ms: the program's own share.
# Not a test: run it by hand after a build (scripts/build.sh or scripts/test.sh).
#   scripts/bench-transfer.sh [baud ...]
# Environment: BENCH_COM (default COM2) and BENCH_CONTROL (default VKD_CONTROL_PORT_BASE + 2) for
# the simulator; BENCH_RUNS (default "read write changed"), BENCH_CONVERTERS ("auto ql5").
set -u
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

com=${BENCH_COM:-COM2}
control=${BENCH_CONTROL:-$(( ${VKD_CONTROL_PORT_BASE:-47300} + 2 ))}
driver=$VKD_WIN_BUILD/tests/bulk_transfer_test.exe
bauds=("$@")
[ ${#bauds[@]} -gt 0 ] || bauds=(9600 115200)
read -r -a runs <<<"${BENCH_RUNS:-read write changed}"
read -r -a converters <<<"${BENCH_CONVERTERS:-auto ql5}"

for need in "$driver" "$VKD_SIM" "$VKD_NATIVE_BUILD/libptyshim.so"; do
  if [ ! -e "$need" ]; then
    echo "bench-transfer: $need is missing; build first (scripts/build.sh)" >&2
    exit 1
  fi
done

# The server lets go of the simulator's pty before it goes.
cleanup() {
  vkd_end_bench_prefix
  "$VKD_REPO/tests/sim_fixture.sh" stop "$com" >/dev/null 2>&1
}
trap cleanup EXIT
export LD_PRELOAD=$VKD_NATIVE_BUILD/libptyshim.so
vkd_bench_prefix || exit 1
export VKD_BENCH_COM=${com#COM} VKD_BENCH_CONTROL=$control

status=0
for run in "${runs[@]}"; do
  for converter in "${converters[@]}"; do
    for baud in "${bauds[@]}"; do
      # A fresh instrument for every run: line time on, no turnaround of its own, so that the
      # line time is all the instrument adds.
      "$VKD_REPO/tests/sim_fixture.sh" start "$com" "$control" --address 16 --turnaround 0 >/dev/null || exit 1
      line=$(VKD_BENCH_RUN=$run VKD_BENCH_CONVERTER=$converter VKD_BENCH_BAUD=$baud \
               wine "$driver" --gtest_also_run_disabled_tests --gtest_filter=BulkTransferTest.DISABLED_BenchRun \
               2>/dev/null | tr -d '\r' | grep '^bench ')
      if [ -z "$line" ]; then
        echo "bench-transfer: no result for $run, $converter, $baud baud" >&2
        status=1
        continue
      fi
      echo "${line#bench }"
    done
  done
done
exit $status
