#!/usr/bin/env bash
# Times the start of the VKD752 configurator to its main window shown, without an instrument
# (start mode 2), beside the start of a minimal Win32 program in the same prefix, and prints the
# medians of several starts and their ratio.
# Not a test: run it by hand after a build (scripts/build.sh or scripts/test.sh).
#   scripts/bench-start.sh [starts]   (default 7)
set -u
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

starts=${1:-7}
timer=$VKD_WIN_BUILD/tools/win/start-timer.exe
minimal=$VKD_WIN_BUILD/tools/win/minimal-window.exe
configurator=$VKD_WIN_BUILD/models/vkd752/app/VKD7xx.exe
for need in "$timer" "$minimal" "$configurator"; do
  if [ ! -e "$need" ]; then
    echo "bench-start: $need is missing; build first (scripts/build.sh)" >&2
    exit 1
  fi
done

# The configurator works in the folder above its own, as in the loader's folder.
loader=$(mktemp -d /tmp/vkd-bench-loader.XXXXXX)
mkdir -p "$loader/VKD752v020025"
cp "$configurator" "$loader/VKD752v020025/VKD7xx.exe"

cleanup() {
  vkd_end_bench_prefix
  rm -rf "$loader"
}
trap cleanup EXIT
vkd_bench_prefix || exit 1

# A registration left by another copy would ask its question at every start.
wine reg delete 'HKCU\Software\Tervik\VKD7xx\VKD752v020025' /f >/dev/null 2>&1 || true

# Median start time of `starts` starts of a program; the first start of each is a warm-up.
median_start() {
  local class=$1 folder=$2; shift 2
  local times=() i t
  for i in $(seq 0 "$starts"); do
    t=$(wine "$timer" --class "$class" --cwd "$(winepath -w "$folder")" -- "$@" 2>/dev/null | tr -d '\r' |
        sed -n 's/^start_ms=//p')
    [ -n "$t" ] || { echo "bench-start: $class did not show its window" >&2; return 1; }
    [ "$i" -gt 0 ] && times+=("$t")
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'
}

minimal_ms=$(median_start MinimalWindow "$loader" "$(winepath -w "$minimal")") || exit 1
configurator_ms=$(median_start VKD7xx "$loader" "$(winepath -w "$loader/VKD752v020025/VKD7xx.exe")" 2) ||
  exit 1
LC_ALL=C awk -v c="$configurator_ms" -v m="$minimal_ms" -v n="$starts" \
  'BEGIN { printf "starts=%d minimal_ms=%.0f configurator_ms=%.0f ratio=%.2f\n", n, m, c, c / m }'
