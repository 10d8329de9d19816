#!/usr/bin/env bash
# Times the start of the VKD752 configurator to its main window shown, without an instrument
# (start mode 2), beside the start of a minimal Win32 program in the same prefix, and prints the
# medians of several starts and their ratio:
#   minimal_ms       the minimal program's main window;
#   page_ms          the same with the configurator's first page template made in it as the
#                    configurators make it (hidden attribute lists left out until shown), by a
#                    dialog procedure that does nothing of its own (the platform's cost of that
#                    page: each of its drop-down lists is a window of its own under Wine);
#   floor_ms         the same page with the common-controls library loaded first, as every
#                    configurator has it for its toolbar, status bar and tabs: what any program
#                    with that first page and those controls costs here before its own work;
#   configurator_ms  the configurator's main window;
#   ratio            configurator_ms / minimal_ms;
#   platform_ratio   page_ms / minimal_ms;
#   own_ratio        (configurator_ms - (page_ms - minimal_ms)) / minimal_ms: the program's own;
#   floor_ratio      floor_ms / minimal_ms; over_floor configurator_ms / floor_ms;
#   *_ready_ms       the same starts until the window's thread first answers a message (its
#                    start-up done, the window painted, the message loop reached); ready_ratio is
#                    configurator_ready_ms / minimal_ready_ms;
#   baseline_ms      with a second configurator program given (another build's VKD7xx.exe), its
#                    start (and baseline_ready_ms), each of its starts taken in turn with the
#                    others' in the same round, so that a busy machine weighs on both alike.
# Not a test: run it by hand after a build (scripts/build.sh or scripts/test.sh).
#   scripts/bench-start.sh [starts] [baseline VKD7xx.exe]   (default 7 starts)
set -u
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

starts=${1:-7}
baseline=${2:-}
timer=$VKD_WIN_BUILD/tools/win/start-timer.exe
minimal=$VKD_WIN_BUILD/tools/win/minimal-window.exe
configurator=$VKD_WIN_BUILD/models/vkd752/app/VKD7xx.exe
for need in "$timer" "$minimal" "$configurator" ${baseline:+"$baseline"}; do
  if [ ! -e "$need" ]; then
    echo "bench-start: $need is missing; build first (scripts/build.sh)" >&2
    exit 1
  fi
done

# The configurator works in the folder above its own, as in the loader's folder.
loader=$(mktemp -d /tmp/vkd-bench-loader.XXXXXX)
mkdir -p "$loader/VKD752v020025"
cp "$configurator" "$loader/VKD752v020025/VKD7xx.exe"
if [ -n "$baseline" ]; then
  mkdir -p "$loader/baseline/VKD752v020025"
  cp "$baseline" "$loader/baseline/VKD752v020025/VKD7xx.exe"
fi

cleanup() {
  vkd_end_bench_prefix
  rm -rf "$loader"
}
trap cleanup EXIT
vkd_bench_prefix || exit 1

# A registration left by another copy would ask its question at every start: forgotten here and,
# with two copies taking turns, before each start (both then register their folder alike).
forget_install_path() { wine reg delete 'HKCU\Software\Tervik\VKD7xx\VKD752v020025' /f >/dev/null 2>&1 || true; }
forget_install_path

# One start of a program: "<ms to its visible window of `class`> <ms to the window ready>".
start_once() {
  local class=$1 folder=$2; shift 2
  local out t r
  out=$(wine "$timer" --class "$class" --cwd "$(winepath -w "$folder")" -- "$@" 2>/dev/null | tr -d '\r')
  t=$(sed -n 's/^start_ms=//p' <<<"$out")
  r=$(sed -n 's/^ready_ms=//p' <<<"$out")
  [ -n "$t" ] && [ -n "$r" ] || { echo "bench-start: $class did not show its window" >&2; return 1; }
  echo "$t $r"
}

median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }

copy=$(winepath -w "$loader/VKD752v020025/VKD7xx.exe")
first_page=$(sed -n 's/^#define IDD_LVOP_PAGE \([0-9]*\).*/\1/p' "$VKD_REPO/resources/vkd752/page_ids.h")
# Each round starts every program once; the first round is a warm-up.
minimal_times=() page_times=() floor_times=() configurator_times=() baseline_times=()
minimal_ready=() configurator_ready=() baseline_ready=()
for round in $(seq 0 "$starts"); do
  m=$(start_once MinimalWindow "$loader" "$(winepath -w "$minimal")") || exit 1
  p=$(start_once MinimalWindow "$loader" "$(winepath -w "$minimal")" --page "$copy" "$first_page") || exit 1
  f=$(start_once MinimalWindow "$loader" "$(winepath -w "$minimal")" --controls --page "$copy" "$first_page") || exit 1
  [ -n "$baseline" ] && forget_install_path
  c=$(start_once VKD7xx "$loader" "$copy" 2) || exit 1
  if [ -n "$baseline" ]; then
    forget_install_path
    b=$(start_once VKD7xx "$loader/baseline" "$(winepath -w "$loader/baseline/VKD752v020025/VKD7xx.exe")" 2) || exit 1
  fi
  [ "$round" -gt 0 ] || continue
  minimal_times+=("${m% *}") page_times+=("${p% *}") floor_times+=("${f% *}") configurator_times+=("${c% *}")
  minimal_ready+=("${m#* }") configurator_ready+=("${c#* }")
  if [ -n "$baseline" ]; then baseline_times+=("${b% *}") baseline_ready+=("${b#* }"); fi
done
minimal_ms=$(median "${minimal_times[@]}")
page_ms=$(median "${page_times[@]}")
floor_ms=$(median "${floor_times[@]}")
configurator_ms=$(median "${configurator_times[@]}")
minimal_ready_ms=$(median "${minimal_ready[@]}")
configurator_ready_ms=$(median "${configurator_ready[@]}")
LC_ALL=C awk -v c="$configurator_ms" -v m="$minimal_ms" -v p="$page_ms" -v f="$floor_ms" -v n="$starts" \
  -v mr="$minimal_ready_ms" -v cr="$configurator_ready_ms" \
  'BEGIN { printf "starts=%d minimal_ms=%.0f page_ms=%.0f floor_ms=%.0f configurator_ms=%.0f ratio=%.2f platform_ratio=%.2f own_ratio=%.2f",
           n, m, p, f, c, c / m, p / m, (c - (p - m)) / m
           printf " floor_ratio=%.2f over_floor=%.2f", f / m, c / f
           printf " minimal_ready_ms=%.0f configurator_ready_ms=%.0f ready_ratio=%.2f", mr, cr, cr / mr }'
if [ -n "$baseline" ]; then
  baseline_ms=$(median "${baseline_times[@]}")
  baseline_ready_ms=$(median "${baseline_ready[@]}")
  LC_ALL=C awk -v b="$baseline_ms" -v br="$baseline_ready_ms" -v m="$minimal_ms" \
    'BEGIN { printf " baseline_ms=%.0f baseline_ratio=%.2f baseline_ready_ms=%.0f", b, b / m, br }'
fi
echo
