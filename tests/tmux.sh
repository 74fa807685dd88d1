# A real terminal emulator for driving a program: tmux on a private socket. Sourced by the
# end-to-end tests, the Wine tests and the benchmarks. It makes $WORK, a folder of its own, and
# cleans up at exit (a caller may define tmux_cleanup_extra for more).
#
# Each session runs one command as the only thing in its pane, on a tmux server of its own (a
# server still shutting down can never take the next session with it). A wrapper records the
# command's process id, its exit status and the terminal's settings before and after; the pane
# stays on the screen after the command has ended (remain-on-exit), so its last page can be read.

WORK=$(mktemp -d)
printf '%s\n' 'set -g status off' 'set -g default-terminal screen' 'set -g remain-on-exit on' \
  'set -g remain-on-exit-format ""' >"$WORK/tmux.conf"

TMUX_SERVERS=0
TMUX_CMD=()
# Every process a session started (the panes' shells and the commands), by process id: never
# looked up by name.
STARTED=()

t() { "${TMUX_CMD[@]}" "$@"; }

new_server() {
  end_server
  TMUX_SERVERS=$((TMUX_SERVERS + 1))
  TMUX_CMD=(tmux -L "kartyas-$$-$TMUX_SERVERS" -f "$WORK/tmux.conf")
}

# Ends the current server; the pane's processes get SIGHUP from it, and a command that outlives
# that (Wine's programs do) is ended.
end_server() {
  [ ${#TMUX_CMD[@]} -gt 0 ] || return 0
  local pane
  pane=$(t display -p -t main '#{pane_pid}' 2>/dev/null) && STARTED+=("$pane")
  t kill-server >/dev/null 2>&1
  TMUX_CMD=()
  # Under `set -e` too: the command may have ended already.
  if [ -s "$WORK/pid" ]; then kill -TERM "$(cat "$WORK/pid")" 2>/dev/null || true; fi
  rm -f "$WORK/pid"
  return 0
}

# The ids of started processes that are still alive.
alive() {
  local pid
  for pid in "${STARTED[@]}"; do kill -0 "$pid" 2>/dev/null && echo "$pid"; done
  return 0
}

tmux_cleanup() {
  end_server
  local pid
  for pid in $(alive); do kill -KILL "$pid" 2>/dev/null; done
  if declare -F tmux_cleanup_extra >/dev/null; then tmux_cleanup_extra; fi
  rm -rf "$WORK" 2>/dev/null
  rm -f "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/kartyas-$$-"* 2>/dev/null
}
trap tmux_cleanup EXIT

# start_command COLS ROWS COMMAND...: the command as the only one of a new session named main,
# in a terminal of that size. $STTY_BEFORE, if set, runs first in the pane (a stty or printf).
start_command() {
  local cols=$1 rows=$2
  shift 2
  new_server
  rm -f "$WORK/status" "$WORK/before" "$WORK/after" "$WORK/pid"
  # The command's id is that of the shell that execs it.
  {
    printf 'echo $$ >%q\nexec ' "$WORK/pid"
    printf '%q ' "$@"
    printf '\n'
  } >"$WORK/command.sh"
  # A trap (not an ignore) keeps the wrapper alive through Ctrl+C while the command, which gets
  # default signal actions across exec, is interrupted.
  cat >"$WORK/run.sh" <<RUN
trap : INT QUIT TERM HUP
${STTY_BEFORE:-}
stty -g >'$WORK/before'
bash '$WORK/command.sh'
echo \$? >'$WORK/status'
stty -g >'$WORK/after'
RUN
  t new-session -d -s main -x "$cols" -y "$rows" "bash '$WORK/run.sh'"
}

# The process id of the command the last start_command ran.
command_pid() {
  local i pid
  for i in $(seq 50); do
    if [ -s "$WORK/pid" ]; then
      pid=$(cat "$WORK/pid")
      [[ " ${STARTED[*]} " == *" $pid "* ]] || STARTED+=("$pid")
      echo "$pid"
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# -N keeps trailing blanks, which the listings end with; plain removes them.
screen() { t capture-pane -p -N -t main; }
plain() { t capture-pane -p -t main; }
row() { screen | sed -n "$1p"; }
plain_row() { plain | sed -n "$1p"; }
cursor() { t display -p -t main '#{cursor_x},#{cursor_y}'; }
keys() { t send-keys -t main "$@"; }

# wait_for_screen TEXT [TENTHS]: until the pane shows TEXT (10 s unless said).
wait_for_screen() {
  local i
  for i in $(seq "${2:-100}"); do
    screen | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  return 1
}

# settle: until the pane shows something and has not changed for 0.1 s (up to 10 s): what a key
# led to has been drawn, and nothing more is coming.
settle() {
  local i before now
  before=$(screen)
  for i in $(seq 100); do
    sleep 0.1
    now=$(screen)
    [ "$now" == "$before" ] && [ -n "$(tr -d ' \n' <<<"$now")" ] && return 0
    before=$now
  done
  return 1
}

# wait_until COMMAND...: until the command succeeds (up to 10 s).
wait_until() {
  local i
  for i in $(seq 100); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# wait_for_status [TENTHS]: until the command has ended; prints its exit status, or "none".
wait_for_status() {
  local i
  for i in $(seq "${1:-100}"); do
    if [ -s "$WORK/status" ] && [ -s "$WORK/after" ]; then
      cat "$WORK/status"
      return 0
    fi
    sleep 0.1
  done
  echo "none"
}

settings_unchanged() { [ -s "$WORK/before" ] && cmp -s "$WORK/before" "$WORK/after"; }

# Ends the last server and checks that every process a session started has ended.
all_processes_ended() {
  end_server
  local i
  for i in $(seq 30); do
    [ -z "$(alive)" ] && return 0
    sleep 0.1
  done
  return 1
}
