#!/usr/bin/env bash
# Builds the programs (not the tests) and starts the loader VKD7xx.exe in dist/ (the loader's folder) under Wine,
# with a simulated instrument on COM1 (address 0, as the default configurations have it), on the
# user's display or a virtual one: the loader identifies the instrument (or takes the user's
# choice) and starts its configurator.
#   scripts/run.sh [--model MODEL] [COMMAND LINE]
# MODEL is the simulated instrument: VKD752 (default), VKD742, VKD741, VKD740, VKD640 or VKD750.
# A command line starts that model's configurator directly instead ("1" connected, "2" without
# the instrument). The configuration files in dist/ are kept from run to run; the simulator's log
# starts afresh. Ctrl+C ends the run with every program of it. A configurator that crashed ends
# the script with status 1 and one line saying so (Wine's report in build/logs/run.log). The
# simulator's control port is in the log; a simulated regulator tunes itself in
# VKD_RUN_AUTOTUNE_MS (default 15 s).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

model=VKD752
if [ "${1:-}" = --model ]; then
  model=${2:-}
  shift 2 || true
fi
# How long the simulated regulator's autotuning takes, in ms.
VKD_RUN_AUTOTUNE_MS=${VKD_RUN_AUTOTUNE_MS:-15000}
folder=${VKD_MODEL_FOLDERS[$model]:-}
if [ -z "$folder" ]; then
  echo "usage: scripts/run.sh [--model $(IFS='|'; echo "${VKD_MODELS[*]}")] [COMMAND LINE]" >&2
  exit 2
fi

vkd_install_packages
vkd_build_native "${VKD_NATIVE_PROGRAM_TARGETS[@]}"
vkd_build_win "${VKD_WIN_PROGRAM_TARGETS[@]}"
vkd_layout_dist
vkd_prepare_prefix
vkd_pick_control_ports

sim_pid=
# The server lets go of the simulator's pty before it goes.
vkd_run_cleanup() {
  vkd_stop_wineserver
  [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null || true
  vkd_stop_display
}
trap vkd_run_cleanup EXIT

vkd_ensure_display
mkdir -p "$VKD_BUILD/simlogs" "$VKD_LOG_DIR"
control_port=$((VKD_CONTROL_PORT_BASE + 1))
"$VKD_SIM" --model "$model" --link "$VKD_COM_DIR/COM1" --address 0 --control "$control_port" \
  --log "$VKD_BUILD/simlogs/run.jsonl" >/dev/null &
sim_pid=$!
for _ in $(seq 1 50); do [ -e "$VKD_COM_DIR/COM1" ] && break; sleep 0.1; done
# The simulated regulator tunes itself as an instrument does, so that an autotuning started in
# the run comes to its end (the other models have no regulator to tune and refuse it).
vkd_run_sim_command() {
  local fd answer try
  for try in $(seq 1 50); do
    exec {fd}<>"/dev/tcp/127.0.0.1/$control_port" && break
    [ "$try" = 50 ] && return 1
    sleep 0.1
  done
  printf '%s\n' "$1" >&"$fd"
  read -r -t 5 answer <&"$fd" || true
  exec {fd}>&-
  echo "$answer"
}
case $model in
  VKD752|VKD640|VKD750)
    vkd_log "the simulator's regulator tunes itself in $VKD_RUN_AUTOTUNE_MS ms: $(vkd_run_sim_command \
      "autotune $VKD_RUN_AUTOTUNE_MS ok" 2>/dev/null) (control port $control_port)" ;;
esac

vkd_register_xls_driver
vkd_log "simulated $model on COM1 (address 0); frames in build/simlogs/run.jsonl"
cd "$VKD_REPO/dist"
# The programs' own messages and Wine's (a crash report among them) go to the run's log.
run_log=$VKD_LOG_DIR/run.log
: >"$run_log"

# One line and status 1 when a program of the run crashed.
vkd_report_crash() {
  local crash
  crash=$(grep -m 1 -E 'Unhandled (exception|page fault)' "$run_log" || true)
  [ -z "$crash" ] && return 0
  vkd_log "a program of the run crashed: ${crash#wine: } (Wine's report: build/logs/run.log)"
  return 1
}

# The loader ends once it has started the configurator: this run's server lives until the
# last program of the run has ended (and 5 s more), and the script waits for it.
wineserver -f -p5 >>"$VKD_LOG_DIR/wineserver.log" 2>&1 </dev/null &
run_server=$!
for _ in $(seq 1 50); do
  [ -S "$(readlink "/proc/$run_server/cwd" 2>/dev/null)/socket" ] && break
  sleep 0.1
done
if [ $# -gt 0 ]; then
  status=0
  wine "./$folder/VKD7xx.exe" "$@" 2>>"$run_log" || status=$?
  wait "$run_server" || true
  vkd_report_crash || exit 1
  exit $status
fi
# The build lays out every model's default configuration; a fresh folder has no loader settings
# yet (whose default names the VKD742): the chosen model's configurator, started once with "0",
# records its type and its default configuration (COM1, 115 200 baud, address 0, as the
# simulator) as the last used, as after a user's first session.
if [ ! -e VKD7xx.cf_ ] || [ ! -e "$folder.cfg" ]; then
  vkd_log "making the $model the last used type in dist/"
  wine "./$folder/VKD7xx.exe" 0 2>>"$run_log"
fi
wine ./VKD7xx.exe 2>>"$run_log"
wait "$run_server" || true
vkd_report_crash
