#!/usr/bin/env bash
# Starts and stops a simulated instrument for one test (CTest fixture).
#   sim_fixture.sh start COMn [extra vkdsim arguments]
#   sim_fixture.sh stop COMn
# Paths come from VKD_REPO, VKD_COM_DIR, VKD_SIM and VKD_SIM_LOG_DIR when set, otherwise from
# this script's place in the repository. The control port is the run's VKD_CONTROL_PORT_BASE
# (scripts/common.sh picks it; 47300 when unset) + n, from COM9 on + 1000 + n, as
# tests/support/sim_control.h has it. The simulator's JSON log goes to
# <log dir>/COMn.jsonl (fresh for every start), its output to COMn.out, and "PID PORT" to
# COMn.pid.
set -u

repo=${VKD_REPO:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}
com_dir=${VKD_COM_DIR:-$repo/build/com}
sim=${VKD_SIM:-$repo/build/tools/vkdsim}
log_dir=${VKD_SIM_LOG_DIR:-$repo/build/simlogs}

usage() {
  echo "usage: $0 start COMn [vkdsim args...] | stop COMn" >&2
  exit 2
}

control_port() {
  local n=${1#COM}
  echo $(( ${VKD_CONTROL_PORT_BASE:-47300} + (n > 8 ? 1000 : 0) + n ))
}

# True when PID is a running vkdsim serving the link of COM $1.
is_our_sim() {
  local pid=$1 com=$2
  [[ -r /proc/$pid/cmdline ]] || return 1
  tr '\0' ' ' <"/proc/$pid/cmdline" | grep -q -- "vkdsim.*--link $com_dir/$com "
}

# Sends one control command; prints the first answer line.
control() {
  local port=$1 command=$2 answer=""
  exec 3<>"/dev/tcp/127.0.0.1/$port" || return 1
  printf '%s\n' "$command" >&3
  IFS= read -r -t 2 answer <&3
  exec 3<&- 3>&-
  printf '%s\n' "$answer"
  [[ $answer == ok* ]]
}

stop_sim() {
  local com=$1 pid_file="$log_dir/$1.pid" pid port
  [[ -f $pid_file ]] || return 0
  read -r pid port <"$pid_file"
  if [[ -n ${pid:-} ]] && is_our_sim "$pid" "$com"; then
    control "$port" quit >/dev/null 2>&1 || kill -TERM "$pid" 2>/dev/null
    for _ in $(seq 50); do
      is_our_sim "$pid" "$com" || break
      sleep 0.1
    done
    if is_our_sim "$pid" "$com"; then
      echo "sim_fixture: $com (pid $pid) did not stop; killing it" >&2
      kill -KILL "$pid" 2>/dev/null
    fi
  fi
  rm -f "$pid_file"
}

start_sim() {
  local com=$1 port
  shift
  [[ $com =~ ^COM[0-9]+$ ]] || usage
  port=$(control_port "$com")
  if [[ ! -x $sim ]]; then
    echo "sim_fixture: simulator $sim not built" >&2
    exit 1
  fi
  mkdir -p "$com_dir" "$log_dir"
  stop_sim "$com"  # a leftover of an aborted run
  rm -f "$log_dir/$com.jsonl"
  # setsid: the simulator outlives this script and CTest's process group.
  setsid "$sim" --link "$com_dir/$com" --control "$port" --log "$log_dir/$com.jsonl" "$@" \
    </dev/null >"$log_dir/$com.out" 2>&1 &
  local pid=$!
  echo "$pid $port" >"$log_dir/$com.pid"
  for _ in $(seq 100); do
    if ! kill -0 "$pid" 2>/dev/null; then
      echo "sim_fixture: vkdsim for $com ended at start:" >&2
      cat "$log_dir/$com.out" >&2
      rm -f "$log_dir/$com.pid"
      exit 1
    fi
    if [[ -L $com_dir/$com ]] && control "$port" status >/dev/null 2>&1; then
      echo "sim_fixture: $com ready (pid $pid, control 127.0.0.1:$port)"
      exit 0
    fi
    sleep 0.1
  done
  echo "sim_fixture: vkdsim for $com did not answer on port $port" >&2
  stop_sim "$com"
  exit 1
}

case ${1:-} in
  start) [[ $# -ge 2 ]] || usage; shift; start_sim "$@" ;;
  stop) [[ $# -eq 2 ]] || usage; stop_sim "$2" ;;
  *) usage ;;
esac
