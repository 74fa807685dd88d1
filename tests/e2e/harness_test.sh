#!/usr/bin/env bash
# The terminal tests' harness (tests/tmux.sh) leaves nothing behind however its script ends: killed
# outright, as CTest's time-out kills a test, ended by a signal, or past its own deadline. Each
# case runs a script of the harness that starts the program in a session and then waits forever.
# Usage: harness_test.sh KARTYAS
set -u
BIN=$1
TESTS=$(cd "$(dirname "$0")/.." && pwd)
. "$TESTS/check.sh"
OUT=$(mktemp -d)
SCRIPT_PID=
trap '[ -n "$SCRIPT_PID" ] && kill -KILL "$SCRIPT_PID" 2>/dev/null; rm -rf "$OUT"' EXIT

cat >"$OUT/script.sh" <<SCRIPT
. '$TESTS/tmux.sh'
start_command 80 25 '$BIN'
command_pid >'$OUT/pid'
t display -p '#{pid}' >'$OUT/server'
cp "\$WORK/servers" '$OUT/servers'
echo "\$WORK" >'$OUT/work'
while :; do sleep 0.1; done
SCRIPT

# run_script [ENV...]: starts the script; returns once its session runs the program.
run_script() {
  rm -f "$OUT/pid" "$OUT/server" "$OUT/servers" "$OUT/work"
  env "$@" bash "$OUT/script.sh" 2>"$OUT/stderr" &
  SCRIPT_PID=$!
  local i
  for i in $(seq 200); do
    [ -s "$OUT/work" ] && return 0
    sleep 0.1
  done
  return 1
}

# nothing_left: within 20 s the program has ended, the tmux server and its socket have gone, and
# the harness's folder is removed.
nothing_left() {
  local i socket pid server work
  socket=$(cat "$OUT/servers")
  pid=$(cat "$OUT/pid")
  server=$(cat "$OUT/server")
  work=$(cat "$OUT/work")
  for i in $(seq 200); do
    if ! kill -0 "$pid" 2>/dev/null && ! kill -0 "$server" 2>/dev/null &&
      [ ! -e "$work" ] && [ ! -e "$socket" ]; then
      return 0
    fi
    sleep 0.1
  done
  echo "  left: $(kill -0 "$pid" 2>/dev/null && echo "the program ($pid)")" \
    "$(kill -0 "$server" 2>/dev/null && echo "the server ($server)")" \
    "$([ -e "$work" ] && echo "the folder")" "$([ -e "$socket" ] && echo "the socket")"
  return 1
}

# (Not SIGINT: a script started in the background, as here, ignores it, as every asynchronous
# command of a shell does.)
for signal in KILL TERM HUP; do
  check "SIG$signal: the script starts the program" run_script
  kill -s "$signal" "$SCRIPT_PID"
  wait "$SCRIPT_PID" 2>/dev/null
  SCRIPT_PID=
  check "SIG$signal: nothing left behind" nothing_left
done

# script_status: STATUS becomes the script's exit status once it has ended by itself (within
# 20 s), or "running".
script_status() {
  local i
  for i in $(seq 200); do
    kill -0 "$SCRIPT_PID" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$SCRIPT_PID" 2>/dev/null; then
    STATUS=running
    kill -KILL "$SCRIPT_PID"
    wait "$SCRIPT_PID" 2>/dev/null
  else
    wait "$SCRIPT_PID"
    STATUS=$?
  fi
}

check "a deadline of 1 s: the script starts the program" run_script KARTYAS_TEST_DEADLINE=1
script_status
SCRIPT_PID=
check "past its deadline the script is ended, with SIGTERM's status" equals "$STATUS" "143"
check "past its deadline: nothing left behind" nothing_left
check "past its deadline: it says so" grep -q "ran past its deadline of 1 s" "$OUT/stderr"

summary
