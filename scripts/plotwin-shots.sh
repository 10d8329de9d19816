#!/usr/bin/env bash
# Screenshots of the chart library under Xvfb, driven with the mouse (xdotool), and a printed
# page as a picture: build/plotwin-shots/*.png, to be looked at.
#   scripts/plotwin-shots.sh          (after a build)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

out=$VKD_BUILD/plotwin-shots
host=$VKD_WIN_BUILD/plotwin/plotwin-host.exe
caption='  VKD752  График '
mkdir -p "$out"
rm -f "$out"/*.png "$out"/*.pdf

host_pid=
shots_cleanup() {
  [ -n "$host_pid" ] && kill "$host_pid" 2>/dev/null || true
  vkd_private_cleanup
}
trap shots_cleanup EXIT
vkd_use_private_prefix

window=
start_host() {  # options of plotwin-host
  wine "$host" "$@" >>"$out/host.log" 2>&1 &
  host_pid=$!
  window=
  for _ in $(seq 1 100); do
    window=$(xdotool search --onlyvisible --name "^$caption\$" 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || { vkd_log "the chart window did not show"; exit 1; }
  sleep 0.5
}
stop_host() {
  kill "$host_pid" 2>/dev/null || true
  wait "$host_pid" 2>/dev/null || true
  host_pid=
}
shot_window() { import -window "$window" "$out/$1.png"; vkd_log "$out/$1.png"; }
shot_screen() { import -window root "$out/$1.png"; vkd_log "$out/$1.png"; }
# The first pixel of a colour in a shot, as "x y" (the grey marker of the default points).
pixel_of() {
  convert "$out/$1.png" txt:- | grep -i -m 1 "$2" | sed -E 's/^([0-9]+),([0-9]+):.*/\1 \2/'
}

# Ten points with pan, zoom and the tooltip on; then the tooltip, a pan and a zoom by mouse.
start_host --commands 40,10 --decimals 2
shot_window points
read -r mx my < <(pixel_of points '#C0C0C0')
xdotool mousemove --window "$window" $((mx + 1)) $((my + 2)); sleep 0.2
xdotool mousemove --window "$window" $((mx + 2)) $((my + 2)); sleep 1.5
shot_screen tooltip
xdotool mousemove --window "$window" 200 200 mousedown 3 mousemove --window "$window" 230 220 \
  mousemove --window "$window" 260 240 mouseup 3; sleep 0.5
shot_window panned
xdotool mousemove --window "$window" 120 150 mousedown 1 mousemove --window "$window" 200 220 \
  mousemove --window "$window" 300 300; sleep 0.3
shot_window zoom-rectangle
xdotool mouseup 1; sleep 0.5
shot_window zoomed
xdotool mousemove --window "$window" 300 300 mousedown 1 mousemove --window "$window" 200 200 \
  mousemove --window "$window" 100 100 mouseup 1; sleep 0.5
shot_window zoom-reset
stop_host

# Grid off; one point; an unsorted block; the maximized profile.
start_host --commands -21
shot_window grid-off
stop_host
start_host --points 5:2:00A000
shot_window single-point
stop_host
start_host --sort-flag -1 --points 30:1:0000FF,10:5:00A000,20:3:FF0000
shot_window unsorted
stop_host
start_host --maximize --commands 40
shot_screen maximized
stop_host

# Printing: the print dialog answered with Enter, the page as a picture.
export VKD_PDF_OUT=$out/print.pdf
start_host --commands 50
for _ in $(seq 1 100); do
  dialog=$(xdotool search --onlyvisible --name '^Печать$' 2>/dev/null | head -n 1 || true)
  [ -n "$dialog" ] && break
  sleep 0.1
done
shot_screen print-dialog
xdotool key --window "$dialog" Return
for _ in $(seq 1 300); do [ -f "$VKD_PDF_OUT" ] && break; sleep 0.1; done
stop_host
pdftoppm -r 50 -png "$VKD_PDF_OUT" "$out/printed"
vkd_log "$(ls "$out"/printed*.png)"
