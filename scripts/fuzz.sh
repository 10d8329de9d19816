#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ (clang, AddressSanitizer, UndefinedBehaviorSanitizer)
# and runs each for the given seconds (default 60), printing per target the inputs run, the
# coverage reached and the findings. Not part of test.sh.
#   scripts/fuzz.sh [seconds] [target ...]
# Findings (the inputs that crashed, leaked, hung or ran out of memory) are kept in
# build/fuzz/findings/<target>/; the corpus grown from fuzz/corpus/<target> in
# build/fuzz/corpus/<target>. Exit status 1 when any target had a finding.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(fuzz_reply fuzz_frame_round_trip fuzz_config_file fuzz_command_line fuzz_xls_reader)

# libclang-rt: libFuzzer and the sanitizer runtimes of Debian's clang.
vkd_packages=(clang libclang-rt-14-dev cmake make)
vkd_install_debian_packages

fuzz_build=$VKD_BUILD/fuzz
cmake -S "$VKD_REPO/fuzz" -B "$fuzz_build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=None >/dev/null
cmake --build "$fuzz_build" -j "$VKD_JOBS" >/dev/null

# The largest input each target reads whole: a configuration file (11 396 bytes) with a
# little to spare, a command line with a caller's file behind it, a few replies.
max_len_of() {
  case $1 in
    fuzz_config_file) echo 12000 ;;
    fuzz_command_line) echo 14000 ;;
    fuzz_xls_reader) echo 65536 ;;
    *) echo 512 ;;
  esac
}

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

status=0
printf '%-22s %12s %8s %8s %9s\n' target inputs cov features findings
for target in "${targets[@]}"; do
  corpus=$fuzz_build/corpus/$target
  findings=$fuzz_build/findings/$target
  log=$fuzz_build/$target.log
  mkdir -p "$corpus" "$findings"
  before=$(find "$findings" -type f | wc -l)
  "$fuzz_build/$target" "$corpus" "$VKD_REPO/fuzz/corpus/$target" \
    -max_total_time="$seconds" -max_len="$(max_len_of "$target")" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$findings/" -print_final_stats=1 >"$log" 2>&1 || true
  inputs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -n 1 | cut -d' ' -f2)
  features=$(grep -o 'ft: [0-9]*' "$log" | tail -n 1 | cut -d' ' -f2)
  found=$(( $(find "$findings" -type f | wc -l) - before ))
  printf '%-22s %12s %8s %8s %9s\n' "$target" "${inputs:-?}" "${cov:-?}" "${features:-?}" "$found"
  if [ "$found" -gt 0 ]; then
    status=1
    grep -E '^(SUMMARY|broken:)|runtime error' "$log" | head -n 3 | sed 's/^/    /'
    vkd_log "$target: see $log and $findings"
  fi
done
exit $status
