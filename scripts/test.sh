#!/usr/bin/env bash
# Builds everything and runs every test: the native tests (simulator, Windows-free link code)
# and the Windows programs' tests under Wine against the simulated instrument.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

vkd_install_packages
vkd_build_native
vkd_build_win
vkd_prepare_prefix
vkd_pick_control_ports

# The server lets go of the simulators' ptys before they go.
vkd_cleanup() {
  vkd_stop_wineserver
  pkill -f "vkdsim .*--link $VKD_COM_DIR/" 2>/dev/null || true
  vkd_stop_display
}
trap vkd_cleanup EXIT

vkd_ensure_display

status=0
vkd_log "native tests"
ctest --test-dir "$VKD_NATIVE_BUILD" --output-on-failure -j "$VKD_JOBS" || status=1

# A pty has no modem lines; the shim gives it some so the RTS path runs as on a real port.
export LD_PRELOAD=$VKD_NATIVE_BUILD/libptyshim.so${LD_PRELOAD:+:$LD_PRELOAD}
vkd_register_xls_driver
vkd_start_wineserver
vkd_log "Windows tests under Wine"
# The Windows tests drive real windows and time real line traffic: a few at a time. A case
# that fails is run once more, since Wine now and then fails to start a process on a loaded
# machine; a real fault fails both times. Every case that needed its second run is listed last:
# a test that passes only on its retry hides a fault.
wine_jobs=$(( VKD_JOBS < 4 ? VKD_JOBS : 4 ))
wine_log=$VKD_LOG_DIR/wine-tests.log
ctest --test-dir "$VKD_WIN_BUILD" --output-on-failure -j "$wine_jobs" --timeout 300 \
  --repeat until-pass:2 | tee "$wine_log" || status=1
retried=$(vkd_retried_tests "$wine_log")
if [ -n "$retried" ]; then
  vkd_log "passed only on their retry (each hides a fault; their first output is in build/logs/wine-tests.log):"
  sed 's/^/   /' <<<"$retried" >&2
fi
exit $status
