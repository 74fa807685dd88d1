# A real terminal emulator for driving a program: tmux on a private socket. Sourced by the
# end-to-end tests, the Wine tests and the benchmarks. It makes $WORK, a folder of its own, and
# cleans up at exit (a caller may define tmux_cleanup_extra for more).
#
# Each session runs one command as the only thing in its pane, on a tmux server of its own (a
# server still shutting down can never take the next session with it). A wrapper records the
# command's process id, its exit status and the terminal's settings before and after; the pane
# stays on the screen after the command has ended (remain-on-exit), so its last page can be read.
#
# However the script ends, nothing it started outlives it: a watcher of its own, apart from it,
# ends its servers and processes once the script has gone, even when it was killed with SIGKILL
# (CTest's time-out). With $KARTYAS_TEST_DEADLINE set (CTest sets it below its own time-out) the
# watcher also ends the script after that many seconds, so that a script that hangs still cleans
# up after itself; a benchmark run by hand has none.

WORK=$(mktemp -d)
printf '%s\n' 'set -g status off' 'set -g default-terminal screen' 'set -g remain-on-exit on' \
  'set -g remain-on-exit-format ""' >"$WORK/tmux.conf"

TMUX_SERVERS=0
TMUX_CMD=()
# Every process a session started (the panes' shells and the commands), by process id: never
# looked up by name. Also written to $WORK/started, and each server's socket to $WORK/servers,
# for the watcher.
STARTED=()

remember_started() {
  [ -n "$1" ] || return 0
  [[ " ${STARTED[*]} " == *" $1 "* ]] && return 0
  STARTED+=("$1")
  echo "$1" >>"$WORK/started"
}

# The process of the current session's pane, however the session was made.
remember_pane() {
  remember_started "$(t display -p -t main '#{pane_pid}' 2>/dev/null)"
}

# The watcher: a process of its own (in a session of its own where setsid is there, so that a
# signal to the script's process group does not end it first), which reads only files and process
# ids. It returns once the script has gone and what it left is ended.
start_watcher() {
  local script=$$ deadline=${KARTYAS_TEST_DEADLINE:-0} apart=()
  command -v setsid >/dev/null && apart=(setsid)
  "${apart[@]}" bash -c '
    script=$1 work=$2 deadline=$3
    trap "" HUP INT TERM
    trap "exit 0" USR1
    for ((tenths = 0; ; tenths++)); do
      kill -0 "$script" 2>/dev/null || break
      if ((deadline > 0 && tenths == deadline * 10)); then
        echo "the test ran past its deadline of $deadline s: ended" >&2
        kill -TERM "$script" 2>/dev/null
      fi
      sleep 0.1
    done
    [ -d "$work" ] || exit 0
    if [ -f "$work/servers" ]; then
      while read -r socket; do
        tmux -S "$socket" kill-server 2>/dev/null
        rm -f "$socket"
      done <"$work/servers"
    fi
    if [ -f "$work/started" ]; then
      while read -r pid; do kill -KILL "$pid" 2>/dev/null; done <"$work/started"
    fi
    rm -rf "$work"
  ' watcher "$script" "$WORK" "$deadline" </dev/null >/dev/null &
  WATCHER=$!
}
start_watcher

t() { "${TMUX_CMD[@]}" "$@"; }

new_server() {
  end_server
  TMUX_SERVERS=$((TMUX_SERVERS + 1))
  TMUX_CMD=(tmux -L "kartyas-$$-$TMUX_SERVERS" -f "$WORK/tmux.conf")
  echo "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/kartyas-$$-$TMUX_SERVERS" >>"$WORK/servers"
}

# Ends the current server; the pane's processes get SIGHUP from it, and a command that outlives
# that (Wine's programs do) is ended.
end_server() {
  [ ${#TMUX_CMD[@]} -gt 0 ] || return 0
  remember_pane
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
  kill -USR1 "$WATCHER" 2>/dev/null
  wait "$WATCHER" 2>/dev/null
}
trap tmux_cleanup EXIT
# Ended by a signal, the script still runs its cleanup, with the signal's status.
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM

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
  remember_pane
}

# The process id of the command the last start_command ran.
command_pid() {
  local i pid
  for i in $(seq 50); do
    if [ -s "$WORK/pid" ]; then
      pid=$(cat "$WORK/pid")
      remember_started "$pid"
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

# The waits below give up after 20 s: long past anything the program takes on a busy machine,
# so that only a fault makes them give up.

# wait_for_screen TEXT [TENTHS]: until the pane shows TEXT (20 s unless said).
wait_for_screen() {
  local i
  for i in $(seq "${2:-200}"); do
    screen | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  return 1
}

# settle: until the pane shows something and has not changed for 0.1 s (up to 20 s). A check of
# what the screen shows uses `shows`, which waits for the text itself.
settle() {
  local i before now
  before=$(screen)
  for i in $(seq 200); do
    sleep 0.1
    now=$(screen)
    [ "$now" == "$before" ] && [ -n "$(tr -d ' \n' <<<"$now")" ] && return 0
    before=$now
  done
  return 1
}

# shows TEXT: the pane, as plain gives it, comes to show TEXT and still shows it 0.2 s later
# (within 20 s): what the keys so far lead to has been drawn, however slowly, and no key more
# has moved it on. Otherwise what it showed last is compared with TEXT.
shows() {
  local i same=0 now
  for i in $(seq 200); do
    now=$(plain)
    if [ "$now" == "$1" ]; then
      same=$((same + 1))
      [ "$same" -ge 3 ] && return 0
    else
      same=0
    fi
    sleep 0.1
  done
  equals "$now" "$1"
}

# wait_until COMMAND...: until the command succeeds (up to 20 s).
wait_until() {
  local i
  for i in $(seq 200); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# wait_for_status [TENTHS]: until the command has ended (20 s unless said); prints its exit
# status, or "none".
wait_for_status() {
  local i
  for i in $(seq "${1:-200}"); do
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
