#!/usr/bin/env bash
# Runs the Windows test cases whose names match REGEX (after a build), in a private copy of the
# bench prefix with its own display and wineserver, so that it never disturbs a full test run.
#   scripts/test-some.sh REGEX
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
[ $# -eq 1 ] || { echo "usage: scripts/test-some.sh REGEX" >&2; exit 2; }

vkd_prepare_prefix
private=$(mktemp -d /tmp/vkd-prefix.XXXXXX)
cp -a "$VKD_BUILD/wineprefix/." "$private/"
vkd_wine_env
export WINEPREFIX=$private

vkd_some_cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
  vkd_stop_display
  rm -rf "$private"
}
trap vkd_some_cleanup EXIT

VKD_FORCE_XVFB=1 vkd_ensure_display
export LD_PRELOAD=$VKD_NATIVE_BUILD/libptyshim.so${LD_PRELOAD:+:$LD_PRELOAD}
vkd_register_xls_driver
vkd_start_wineserver
ctest --test-dir "$VKD_WIN_BUILD" -R "$1" --output-on-failure -j 4
