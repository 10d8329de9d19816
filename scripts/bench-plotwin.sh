#!/usr/bin/env bash
# Times the redraw of the chart library's ten-point chart (after a build): a rebuild from the
# host's block and one pan step, each averaged over RUNS (default 200).
#   scripts/bench-plotwin.sh [RUNS]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

trap vkd_private_cleanup EXIT
vkd_use_private_prefix
wine "$VKD_WIN_BUILD/plotwin/plotwin-host.exe" --bench "${1:-200}" </dev/null 2>&1 | grep '^ten points'
