# Helpers for driving kartyas in a real terminal emulator: the shared tmux harness with the
# program as the command, and the assertions of tests/check.sh.

BIN=${BIN:?BIN must name the kartyas executable}
. "$(dirname "${BASH_SOURCE[0]}")/../tmux.sh"
. "$(dirname "${BASH_SOURCE[0]}")/../check.sh"

# start COLS ROWS [ENV...]: runs kartyas in a new session of that size, with the environment
# changes env takes ("TERM=dumb", "-u TERM"); returns once it runs.
start() {
  local cols=$1 rows=$2
  shift 2
  start_command "$cols" "$rows" env "$@" "$BIN"
  command_pid >/dev/null
}

# A failed assertion shows the screen.
on_failure() {
  if [ ${#TMUX_CMD[@]} -gt 0 ]; then
    echo "--- screen:"
    screen | cat -A | sed 's/^/  /'
  fi
}

finish() {
  check "no process left behind" all_processes_ended
  summary
}
