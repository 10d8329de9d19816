#!/usr/bin/env bash
# Pictures of every page of every configurator as the layout test opens them (without the
# instrument, at the factory level, 96 dpi, under Xvfb): build/page-shots/<model>-<tab>.png, to
# be looked at.
#   scripts/page-shots.sh          (after a build)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

out=$VKD_BUILD/page-shots
mkdir -p "$out"
rm -f "$out"/*.png "$out"/*.bmp
trap vkd_private_cleanup EXIT
vkd_use_private_prefix
VKD_PAGE_SHOTS=$(winepath -w "$out") wine "$VKD_WIN_BUILD/tests/page_layout_test.exe" >"$out/test.log" 2>&1 ||
  vkd_log "the layout test failed: $out/test.log"
for shot in "$out"/*.bmp; do
  convert "$shot" "${shot%.bmp}.png" && rm "$shot"
done
vkd_log "$(ls "$out"/*.png | wc -l) pictures in $out"
