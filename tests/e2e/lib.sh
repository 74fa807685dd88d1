# Helpers for driving kartyas in a real terminal emulator (tmux on a private socket).
# Each test starts the program as the only command of a fresh tmux session, so what the pane
# shows is exactly what the program drew; a wrapper records the program's process id, its exit
# status and the terminal settings before and after, then ends. The pane stays on the screen
# after its command has ended (remain-on-exit), so the last page can still be read.

BIN=${BIN:?BIN must name the kartyas executable}
WORK=$(mktemp -d)
# Each session gets a tmux server of its own: a server that is still shutting down can never
# take the next session with it.
SERVERS=0
TMUX_CMD=()
# Every process a test started (the panes' processes and the programs), by process id.
STARTED=()
new_server() {
  end_server
  SERVERS=$((SERVERS + 1))
  TMUX_CMD=(tmux -L "kartyas-e2e-$$-$SERVERS" -f "$WORK/tmux.conf")
}
# Ends the current server; the pane's processes get SIGHUP from it, anything left is killed.
end_server() {
  [ ${#TMUX_CMD[@]} -gt 0 ] || return 0
  local pane
  pane=$("${TMUX_CMD[@]}" display -p -t main '#{pane_pid}' 2>/dev/null) && STARTED+=("$pane")
  "${TMUX_CMD[@]}" kill-server >/dev/null 2>&1
  TMUX_CMD=()
}
printf '%s\n' 'set -g status off' 'set -g default-terminal screen' 'set -g remain-on-exit on' \
  'set -g remain-on-exit-format ""' >"$WORK/tmux.conf"
. "$(dirname "${BASH_SOURCE[0]}")/../check.sh"

# The ids of started processes that are still alive.
alive() {
  local pid
  for pid in "${STARTED[@]}"; do kill -0 "$pid" 2>/dev/null && echo "$pid"; done
  return 0
}

cleanup() {
  end_server
  local pid
  for pid in $(alive); do kill -KILL "$pid" 2>/dev/null; done
  rm -rf "$WORK" 2>/dev/null
  rm -f "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/kartyas-e2e-$$-"* 2>/dev/null
}
trap cleanup EXIT

t() { "${TMUX_CMD[@]}" "$@"; }

# start COLS ROWS [ENV...]: runs kartyas in a new session of that size.
start() {
  local cols=$1 rows=$2
  shift 2
  new_server
  rm -f "$WORK/status" "$WORK/before" "$WORK/after" "$WORK/pid"
  # A trap (not an ignore) keeps the wrapper alive through Ctrl+C while the program, which gets
  # default signal actions across exec, is interrupted. The program's id is that of the shell
  # that execs it.
  cat >"$WORK/program.sh" <<PROGRAM
echo \$\$ >'$WORK/pid'
exec env $* '$BIN'
PROGRAM
  cat >"$WORK/run.sh" <<RUN
trap : INT QUIT TERM HUP
${STTY_BEFORE:-}
stty -g >'$WORK/before'
bash '$WORK/program.sh'
echo \$? >'$WORK/status'
stty -g >'$WORK/after'
RUN
  t new-session -d -s main -x "$cols" -y "$rows" "bash '$WORK/run.sh'"
  wait_for_screen 'K' || true
  program_pid >/dev/null
}

# The process id of the program the last start() ran.
program_pid() {
  local i
  for i in $(seq 50); do
    if [ -s "$WORK/pid" ]; then
      local pid
      pid=$(cat "$WORK/pid")
      [[ " ${STARTED[*]} " == *" $pid "* ]] || STARTED+=("$pid")
      echo "$pid"
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# -N keeps trailing blanks, which the listings end with.
screen() { t capture-pane -p -N -t main; }
row() { screen | sed -n "$1p"; }
cursor() { t display -p -t main '#{cursor_x},#{cursor_y}'; }
keys() { t send-keys -t main "$@"; }

# wait_for_screen TEXT: until the pane shows TEXT (up to 10 s).
wait_for_screen() {
  local i
  for i in $(seq 100); do
    screen | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  return 1
}

# wait_for_status: until the program has ended; prints its exit status.
wait_for_status() {
  local i
  for i in $(seq 100); do
    if [ -s "$WORK/status" ] && [ -s "$WORK/after" ]; then
      cat "$WORK/status"
      return 0
    fi
    sleep 0.1
  done
  echo "none"
}

settings_unchanged() { [ -s "$WORK/before" ] && cmp -s "$WORK/before" "$WORK/after"; }

# A failed assertion shows the screen.
on_failure() {
  if [ ${#TMUX_CMD[@]} -gt 0 ]; then
    echo "--- screen:"
    screen | cat -A | sed 's/^/  /'
  fi
}

finish() {
  end_server
  local i
  for i in $(seq 30); do
    [ -z "$(alive)" ] && break
    sleep 0.1
  done
  check "no process left behind" equals "$(alive)" ""
  summary
}
