#!/usr/bin/env bash
# Times the spreadsheet driver: one insert, and 32 000 inserts into one workbook (a
# registration file's budget), beside the cost of writing a file of the final size alone.
#   scripts/bench-xlsodbc.sh [rows]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

vkd_install_packages
vkd_build_native
work=$(mktemp -d /tmp/vkd-bench-xlsodbc.XXXXXX)
trap 'rm -rf "$work"' EXIT
"$VKD_NATIVE_BUILD/xlsodbc_bench" "$VKD_NATIVE_BUILD/libxlsodbc.so" "$VKD_NATIVE_BUILD/xlstemplate" \
  "$work" "${1:-32000}"
