#!/usr/bin/env bash
# Builds the programs and starts the loader VKD7xx.exe in dist/ (the loader's folder) under Wine,
# with the simulated VKD752 on COM1, on the user's display or a virtual one: the loader
# identifies the instrument (or takes the user's choice) and starts the VKD752 configurator.
# Arguments start the VKD752 configurator directly with that command line instead ("1"
# connected, "2" without the instrument). The configuration files in dist/ are kept from run to
# run; the simulator's log starts afresh.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

vkd_install_packages
vkd_build_native
vkd_build_win
vkd_layout_dist
vkd_prepare_prefix

sim_pid=
# The server lets go of the simulator's pty before it goes.
vkd_run_cleanup() {
  vkd_stop_wineserver
  [ -n "$sim_pid" ] && kill "$sim_pid" 2>/dev/null || true
  vkd_stop_display
}
trap vkd_run_cleanup EXIT

vkd_ensure_display
mkdir -p "$VKD_BUILD/simlogs"
"$VKD_SIM" --model VKD752 --link "$VKD_COM_DIR/COM1" --address 0 \
  --log "$VKD_BUILD/simlogs/run.jsonl" >/dev/null &
sim_pid=$!
for _ in $(seq 1 50); do [ -e "$VKD_COM_DIR/COM1" ] && break; sleep 0.1; done

vkd_register_xls_driver
vkd_log "simulated VKD752 on COM1 (address 0); frames in build/simlogs/run.jsonl"
cd "$VKD_REPO/dist"
if [ $# -gt 0 ]; then
  vkd_start_wineserver
  wine ./VKD752v020025/VKD7xx.exe "$@"
  exit
fi
# The loader ends once it has started the configurator: this run's server lives until the
# last program of the run has ended (and 5 s more), and the script waits for it.
mkdir -p "$VKD_LOG_DIR"
wineserver -f -p5 >>"$VKD_LOG_DIR/wineserver.log" 2>&1 </dev/null &
run_server=$!
for _ in $(seq 1 50); do
  [ -S "$(readlink "/proc/$run_server/cwd" 2>/dev/null)/socket" ] && break
  sleep 0.1
done
# A fresh folder has no loader settings yet (whose default names the VKD742): the VKD752
# configurator, started once with "0", records its type and its default configuration (COM1,
# 115 200 baud, address 0, as the simulator) as the last used, as after a user's first session.
if [ ! -e VKD7xx.cf_ ]; then
  vkd_log "making the VKD752 the last used type in dist/"
  wine ./VKD752v020025/VKD7xx.exe 0
fi
wine ./VKD7xx.exe
wait "$run_server" || true
