#!/bin/bash
# The retry list of the test script: every case that failed a run and passed the next is named
# whole, a parameterised case's name with its blanks, a long name without dots, a time-out and a
# crash; a case that passed at once or failed twice is not listed.
#   retried_tests_test.sh <path of scripts/common.sh>
set -u
source "$1"
log=$(mktemp) || exit 1
trap 'rm -f "$log"' EXIT
cat >"$log" <<'LOG'
      Start 37: registration_write_group_test.Models/WriteGroup.IsRefusedWithItsBoxAndSendsNothing/VKD740  # GetParam() = VKD740
 37/250 Test  #37: registration_write_group_test.Models/WriteGroup.IsRefusedWithItsBoxAndSendsNothing/VKD740  # GetParam() = VKD740 ...***Failed    0.07 sec
 12/250 Test  #12: startup_test.Startup.OpensItsWindow .........................   Passed    0.50 sec
 38/250 Test  #37: registration_write_group_test.Models/WriteGroup.IsRefusedWithItsBoxAndSendsNothing/VKD740  # GetParam() = VKD740 ...   Passed    1.07 sec
 40/250 Test  #40: vkd742_second_thread_test.SecondThread.ARecordingBesideAReadAllKeepsEveryValueOnItsOwnRecordAndChannel***Timeout 300.00 sec
 41/250 Test  #40: vkd742_second_thread_test.SecondThread.ARecordingBesideAReadAllKeepsEveryValueOnItsOwnRecordAndChannel   Passed    3.00 sec
 42/250 Test  #42: loader_test.Loader.Starts ...***Exception: SegFault  0.01 sec
 43/250 Test  #42: loader_test.Loader.Starts ....   Passed    0.90 sec
 44/250 Test  #44: plotwin_test.Chart.Prints ...***Failed    0.01 sec
 45/250 Test  #44: plotwin_test.Chart.Prints ...***Failed    0.01 sec
LOG
expected='loader_test.Loader.Starts
registration_write_group_test.Models/WriteGroup.IsRefusedWithItsBoxAndSendsNothing/VKD740  # GetParam() = VKD740
vkd742_second_thread_test.SecondThread.ARecordingBesideAReadAllKeepsEveryValueOnItsOwnRecordAndChannel'
actual=$(vkd_retried_tests "$log")
if [ "$actual" != "$expected" ]; then
  printf 'retried cases listed:\n%s\nexpected:\n%s\n' "$actual" "$expected"
  exit 1
fi
echo "retry list: ok"
