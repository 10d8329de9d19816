#!/usr/bin/env bash
# Times a VKD752 registration of all four channels at the shortest interval (1 s) against the
# simulated instrument with line time on, and prints:
#   cycle_period_ms     the time from one cycle's first request to the next one's (the interval);
#   samples_per_s       values recorded per second, beside target_per_s (four per interval);
#   row_gap_median_ms   the median time between two reads of one cycle: the reply, the 14 ms
#                       pause and the row's insert into the workbook;
#   cpu_run_percent     the program's CPU time over the recording's wall time;
#   cpu_waiting_percent the same over 3 s of a 6 s pause between two samples.
# Then the spreadsheet driver on its own (scripts/bench-xlsodbc.sh): one insert, inserts at a
# quarter, half and the end of a file's budget of rows, and the whole budget of 32 000 rows.
# Not a test: run it by hand after a build (scripts/build.sh or scripts/test.sh).
#   scripts/bench-registration.sh [samples] [rows]
set -u
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

com=COM15
vkd_pick_control_ports || exit 1
driver=$VKD_WIN_BUILD/tests/vkd752_registration_test.exe
for need in "$driver" "$VKD_SIM" "$VKD_NATIVE_BUILD/libptyshim.so" "$VKD_NATIVE_BUILD/libxlsodbc.so"; do
  if [ ! -e "$need" ]; then
    echo "bench-registration: $need is missing; build first (scripts/build.sh)" >&2
    exit 1
  fi
done

cleanup() {
  vkd_end_bench_prefix
  "$VKD_REPO/tests/sim_fixture.sh" stop "$com" >/dev/null 2>&1
}
trap cleanup EXIT
export LD_PRELOAD=$VKD_NATIVE_BUILD/libptyshim.so
vkd_bench_prefix || exit 1
vkd_register_xls_driver
"$VKD_REPO/tests/sim_fixture.sh" start "$com" >/dev/null || exit 1
line=$(VKD_BENCH_SAMPLES=${1:-20} wine "$driver" --gtest_also_run_disabled_tests \
         --gtest_filter=Vkd752Registration.DISABLED_Bench 2>/dev/null | tr -d '\r' | grep '^bench ')
if [ -z "$line" ]; then
  echo "bench-registration: no result" >&2
  exit 1
fi
echo "${line#bench }" | tr ' ' '\n'
echo
"$VKD_REPO/scripts/bench-xlsodbc.sh" "${2:-32000}"
