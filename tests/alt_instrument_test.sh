#!/usr/bin/env bash
# The option-driven runs of the VKD752 configurator against the second, independent instrument
# (tools/altinstrument) instead of the project's simulator: what the caller gets back (exit code,
# file bytes, error log) must not depend on whose instrument answers.
#   alt_instrument_test.sh [VKD7xx.exe]
# Runs inside the test bench's environment (WINEPREFIX, DISPLAY, a running wineserver); the
# instrument answers on COM8 (VKD_COM_DIR/COM8), address 16.
set -u

repo=${VKD_REPO:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
com_dir=${VKD_COM_DIR:-$repo/build/com}
program=${1:-$repo/build/win/models/vkd752/app/VKD7xx.exe}
instrument=$repo/tools/altinstrument/alt_instrument.py
link=$com_dir/COM8
model_key='HKCU\Software\Tervik\VKD7xx\VKD752v020025'
options='/Port:8 /bPS:9600 /RS485:off /ALen:8 /Addr:16'
header_size=84 record_size=56 value_offset=16

[[ -f $program ]] || { echo "no configurator at $program" >&2; exit 2; }
# A live link means another instrument serves COM8 now; a dangling one is a leftover.
if [[ -L $link && -e $link ]]; then
  echo "COM8 is in use ($link -> $(readlink "$link"))" >&2
  exit 2
fi

work=$(mktemp -d "${VKD_BUILD:-/tmp}/altcli.XXXXXX")
mkdir -p "$work/VKD752v020025"
cp "$program" "$work/VKD752v020025/VKD7xx.exe"
caller=$work/lanvira_job.tmp
elog=$work/lanvira_job.log
instrument_pid=

win_path() { printf 'Z:%s' "${1//\//\\}"; }

stop_instrument() {
  [[ -n $instrument_pid ]] || return 0
  kill -TERM "$instrument_pid" 2>/dev/null
  wait "$instrument_pid" 2>/dev/null
  instrument_pid=
}

cleanup() {
  stop_instrument
  wine reg delete "$model_key" /f >/dev/null 2>&1
  rm -rf "$work"
}
trap cleanup EXIT

# Starts the instrument with the given extra arguments and waits for its "ready".
start_instrument() {
  stop_instrument
  : >"$work/instrument.log"
  coproc INSTRUMENT {
    exec python3 "$instrument" --link "$link" --address 16 --set SP=42.5 --set dP=1 --log "$work/instrument.log" "$@"
  }
  instrument_pid=$INSTRUMENT_PID
  local line=""
  # Its first line, however long a loaded machine takes to start it; none when it ended.
  IFS= read -r line <&"${INSTRUMENT[0]}"
  [[ $line == ready ]] || { echo "instrument did not start" >&2; return 1; }
}

# Runs the configurator with the caller's file and the options; prints the exit code (low byte,
# as wine passes it; 124 when the run outlived its time, e.g. behind a message box). The path
# goes unquoted: wine turns quotation marks inside an argument into \" on the command line, and
# the work folder holds no blanks.
run_configurator() {
  wine reg delete "$model_key" /f >/dev/null 2>&1
  rm -f "$elog"
  (cd "$work" && timeout -k 5 90 wine "$(win_path "$work/VKD752v020025/VKD7xx.exe")" \
      "$(win_path "$caller")" $options "$@" >/dev/null 2>&1 </dev/null)
  echo $?
}

# Value text of a record in the caller's file.
record_value() {
  local at=$((header_size + $1 * record_size + value_offset))
  dd if="$caller" bs=1 skip="$at" count=16 status=none | tr -d '\0'
}

# Puts a value text into a record of the caller's file (the 16 bytes NUL-padded).
set_record_value() {
  local at=$((header_size + $1 * record_size + value_offset))
  head -c 16 /dev/zero | dd of="$caller" bs=1 seek="$at" conv=notrunc status=none
  printf '%s' "$2" | dd of="$caller" bs=1 seek="$at" conv=notrunc status=none
}

passed=0 failed=0
check() {  # name, condition result (0 = pass), detail
  if [[ $2 -eq 0 ]]; then
    echo "PASS $1"
    passed=$((passed + 1))
  else
    echo "FAIL $1: $3"
    failed=$((failed + 1))
  fi
}

# 1. Identification of an instrument that answers.
if start_instrument; then
  code=$(run_configurator /test)
  [[ $code -eq 0 ]]; check "/test, instrument answers -> 0" $? "exit $code"

  # 2. A read run delivers the instrument's values in the caller's file.
  rm -f "$caller"
  code=$(run_configurator /read /close "/elog:$(win_path "$elog")")
  size=$(stat -c %s "$caller" 2>/dev/null || echo 0)
  sp=$(record_value 3 2>/dev/null)
  # The name as the V02 firmware gives it, in code page 1251 bytes: "ВКД752".
  dev=$(record_value 51 2>/dev/null | od -An -tx1 | tr -d ' \n')
  [[ $code -eq 0 && $size -eq 11396 && $sp == 42.5 && $dev == c2cac4373532 && ! -e $elog ]]
  check "/read /close -> 0, file holds SP 42.5" $? \
    "exit $code, file $size bytes, SP '$sp', dev '$dev', error log: $(cat "$elog" 2>/dev/null | iconv -f CP1251 -t UTF-8)"

  # 3. A write run puts the caller's file into the instrument: SP 45.5 goes out as 42 36 00.
  set_record_value 3 45.5
  code=$(run_configurator /write /close "/elog:$(win_path "$elog")")
  sp_write=$(grep -c '^rx SP 1003910742360' "$work/instrument.log")
  [[ $code -eq 0 && $sp_write -eq 1 && ! -e $elog ]]
  check "/write /close -> 0, instrument got SP 45.5" $? "exit $code, SP writes seen: $sp_write"
else
  check "/test, instrument answers -> 0" 1 "no instrument"
  check "/read /close -> 0, file holds SP 42.5" 1 "no instrument"
  check "/write /close -> 0, instrument got SP 45.5" 1 "no instrument"
fi

# 4. An instrument error ends the read with 204 and is logged; the instrument refuses SP's
# attributes as well, so the read all logs both sides of SP.
if start_instrument --error SP=51; then
  rm -f "$caller"
  code=$(run_configurator /read /close "/elog:$(win_path "$elog")")
  refused='SP  :  EACC Редактирование параметра запрещено.  '
  expected=$(printf '%s Параметр - SP   \r\n%s Атрибут параметра - SP   \r\n' "$refused" "$refused" |
             iconv -f UTF-8 -t CP1251)
  logged=$(cat "$elog" 2>/dev/null)
  [[ $code -eq 204 && $logged == "$expected" ]]
  check "/read /close, SP refused with 51 -> 204 and the log lines" $? \
    "exit $code, error log: '$(printf '%s' "$logged" | iconv -f CP1251 -t UTF-8)'"
else
  check "/read /close, SP refused with 51 -> 204 and the log lines" 1 "no instrument"
fi

# 5. An instrument that never names itself is no instrument; one that names itself but not its
# firmware version passes the test.
if start_instrument --silent-param dev; then
  code=$(run_configurator /test)
  [[ $code -eq 202 ]]; check "/test, dev unanswered -> 202" $? "exit $code"
else
  check "/test, dev unanswered -> 202" 1 "no instrument"
fi
if start_instrument --silent-param ver; then
  code=$(run_configurator /test)
  [[ $code -eq 0 ]]; check "/test, ver unanswered -> 0" $? "exit $code"
else
  check "/test, ver unanswered -> 0" 1 "no instrument"
fi

stop_instrument
echo "$passed passed, $failed failed"
[[ $failed -eq 0 ]]
