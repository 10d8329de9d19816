#!/usr/bin/env bash
# Builds the programs and starts the VKD752 configurator under Wine, connected to the simulated
# VKD752 on COM1, on the user's display or a virtual one. Arguments replace the configurator's
# command line ("1" connected by default; "2" without the instrument). The configuration files
# in dist/ are kept from run to run; the simulator's log starts afresh.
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
vkd_start_wineserver
vkd_log "simulated VKD752 on COM1 (address 0); frames in build/simlogs/run.jsonl"
# The configurator works in the loader's folder (dist/): its configuration file lands there.
# The default file's link settings (COM1, 115200 baud, address 0) match the simulator.
cd "$VKD_REPO/dist"
if [ $# -eq 0 ]; then set -- 1; fi
wine ./VKD752v020025/VKD7xx.exe "$@"
