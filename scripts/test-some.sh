#!/usr/bin/env bash
# Builds the programs and their tests, then runs the Windows test cases whose names match REGEX
# in a private copy of the bench prefix with its own display, wineserver, COM links and
# simulator control ports, so that it never disturbs another run, of this checkout or another.
#   scripts/test-some.sh REGEX
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
[ $# -eq 1 ] || { echo "usage: scripts/test-some.sh REGEX" >&2; exit 2; }

vkd_log "building (build/tools, build/win)"
vkd_build_native >/dev/null
vkd_build_win >/dev/null
vkd_pick_control_ports
trap vkd_private_cleanup EXIT
vkd_use_private_prefix
export LD_PRELOAD=$VKD_NATIVE_BUILD/libptyshim.so${LD_PRELOAD:+:$LD_PRELOAD}
vkd_register_xls_driver
ctest --test-dir "$VKD_WIN_BUILD" -R "$1" --output-on-failure -j 4
