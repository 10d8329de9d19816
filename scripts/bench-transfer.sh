#!/usr/bin/env bash
# Times the bulk transfers of the VKD752 and the VKD742 against their simulated instruments with
# line time on and prints, for every model, run (read all, write all, write changed), converter
# (automatic, QL5) and baud rate (default 9600 and 115200), the models side by side:
#   run_ms        the run, from its start to its closing line;
#   limit_ms      what the line and the required pauses take: every request and reply character
#                 at 10 bits, 14 ms after every request (56 ms after the network rows of the
#                 writes, 56 ms more before their APLY, 960 ms after an input type of write changed);
#   ratio         run_ms / limit_ms;
#   gap_value_ms, gap_attr_ms
#                 the median time from a reply to the next request, after value and after
#                 attribute transactions (the required pause is 14 ms);
#   edges_ms      what the run spends outside its requests: from its start to the first request
#                 at the instrument and from the last reply to its closing line (that reply's
#                 pause included): the dialog's opening and the closing;
#   gaps_over_pause_ms
#                 what all the gaps from a reply to the next request took beyond their pauses;
#   replay_ms     the same requests with the same pauses replayed on the link alone by
#                 tools/win/frame-replay against a fresh instrument: no window, log or file;
#   platform_ratio
#                 replay_ms / limit_ms: what the platform costs (Wine's serial emulation on a
#                 pty, its timers), not the program;
#   own_ratio     (run_ms - (replay_ms - limit_ms)) / limit_ms: the program's own share.
# Not a test: run it by hand after a build (scripts/build.sh or scripts/test.sh).
#   scripts/bench-transfer.sh [baud ...]
# Environment: BENCH_MODELS (default "VKD752 VKD742"); BENCH_RUNS (default "read write changed"),
# BENCH_CONVERTERS ("auto ql5"); BENCH_GAPS: a file to which every gap beyond its pause is
# appended (model, run, request number, the request before the gap, ms beyond the pause). The simulators: the VKD752 on COM2 (address 16), the VKD742 on
# COM17 (address 20), their control ports as the tests have them (scripts/common.sh picks a free
# range unless VKD_CONTROL_PORT_BASE names one).
set -u
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

vkd_pick_control_ports || exit 1
base=$VKD_CONTROL_PORT_BASE
# model: COM port, control port, simulator options, test driver, its case
declare -A coms=([VKD752]=COM2 [VKD742]=COM17)
declare -A controls=([VKD752]=$((base + 2)) [VKD742]=$((base + 1017)))
declare -A sim_options=([VKD752]="--address 16" [VKD742]="--model VKD742 --address 20")
declare -A drivers=([VKD752]=$VKD_WIN_BUILD/tests/bulk_transfer_test.exe [VKD742]=$VKD_WIN_BUILD/tests/vkd742_bulk_test.exe)
declare -A cases=([VKD752]=BulkTransferTest.DISABLED_BenchRun [VKD742]=Vkd742BulkTest.DISABLED_BenchRun)
replayer=$VKD_WIN_BUILD/tools/win/frame-replay.exe
bauds=("$@")
[ ${#bauds[@]} -gt 0 ] || bauds=(9600 115200)
read -r -a models <<<"${BENCH_MODELS:-VKD752 VKD742}"
read -r -a runs <<<"${BENCH_RUNS:-read write changed}"
read -r -a converters <<<"${BENCH_CONVERTERS:-auto ql5}"

for model in "${models[@]}"; do
  if [ -z "${coms[$model]:-}" ]; then
    echo "bench-transfer: no bench for $model" >&2
    exit 1
  fi
done
for need in "${drivers[@]}" "$replayer" "$VKD_SIM" "$VKD_NATIVE_BUILD/libptyshim.so"; do
  if [ ! -e "$need" ]; then
    echo "bench-transfer: $need is missing; build first (scripts/build.sh)" >&2
    exit 1
  fi
done

# The server lets go of the simulators' ptys before they go.
requests=$(mktemp /tmp/vkd-bench-requests.XXXXXX)
cleanup() {
  rm -f "$requests"
  vkd_end_bench_prefix
  for model in "${models[@]}"; do
    "$VKD_REPO/tests/sim_fixture.sh" stop "${coms[$model]}" >/dev/null 2>&1
  done
}
trap cleanup EXIT
export LD_PRELOAD=$VKD_NATIVE_BUILD/libptyshim.so
vkd_bench_prefix || exit 1

status=0
for run in "${runs[@]}"; do
  for converter in "${converters[@]}"; do
    for baud in "${bauds[@]}"; do
      for model in "${models[@]}"; do
        com=${coms[$model]}
        control=${controls[$model]}
        # A fresh instrument for every run: line time on, no turnaround of its own, so that the
        # line time is all the instrument adds.
        start_instrument() {
          # shellcheck disable=SC2086
          "$VKD_REPO/tests/sim_fixture.sh" start "$com" ${sim_options[$model]} --turnaround 0 >/dev/null
        }
        start_instrument || exit 1
        : >"$requests"
        line=$(VKD_BENCH_COM=${com#COM} VKD_BENCH_CONTROL=$control VKD_BENCH_RUN=$run \
                 VKD_BENCH_CONVERTER=$converter VKD_BENCH_BAUD=$baud VKD_BENCH_REPLAY="$(winepath -w "$requests")" \
                 VKD_BENCH_GAPS="${BENCH_GAPS:+$(winepath -w "$BENCH_GAPS")}" \
                 wine "${drivers[$model]}" --gtest_also_run_disabled_tests --gtest_filter="${cases[$model]}" \
                 2>/dev/null | tr -d '\r' | grep '^bench ')
        if [ -z "$line" ]; then
          echo "bench-transfer: no result for $model, $run, $converter, $baud baud" >&2
          status=1
          continue
        fi
        # The same requests on the link alone, against an instrument as fresh as the run's.
        "$VKD_REPO/tests/sim_fixture.sh" stop "$com" >/dev/null 2>&1
        start_instrument || exit 1
        replay=$(wine "$replayer" "/Port:${com#COM}" "/bPS:$baud" "/RS485:$([ "$converter" = ql5 ] && echo 1 || echo 0)" \
                   "$(winepath -w "$requests")" 2>/dev/null | tr -d '\r' | sed -n 's/^replay_ms=\([0-9]*\).*/\1/p')
        if [ -z "$replay" ]; then
          echo "bench-transfer: the replay of $model, $run, $converter, $baud baud gave no result" >&2
          status=1
          echo "${line#bench }"
          continue
        fi
        echo "${line#bench }" | LC_ALL=C awk -v replay="$replay" '{
          for (i = 1; i <= NF; ++i) { split($i, kv, "="); f[kv[1]] = kv[2] }
          printf "%s replay_ms=%d platform_ratio=%.2f own_ratio=%.2f\n", $0, replay, replay / f["limit_ms"],
                 (f["run_ms"] - (replay - f["limit_ms"])) / f["limit_ms"] }'
      done
    done
  done
done
exit $status
