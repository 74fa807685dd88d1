#!/usr/bin/env bash
# kartyas.exe under Wine: its transcript is byte for byte the Linux program's, and in a real
# terminal (tmux, through Wine's console) the first step shows as on Linux and 34 keys end it.
# Usage: wine_test.sh path/to/kartyas.exe path/to/linux/kartyas
set -u
EXE=$(realpath "$1")
LINUX=$(realpath "$2")
WINE=${WINE:-/usr/lib/wine/wine64}
export WINEPREFIX=${WINEPREFIX:-$(dirname "$EXE")/../wineprefix}
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
WORK=$(mktemp -d)
SOCK="kartyas-wine-$$"
T=(tmux -L "$SOCK" -f "$WORK/tmux.conf")
printf '%s\n' 'set -g status off' 'set -g default-terminal screen' 'set -g remain-on-exit on' \
  'set -g remain-on-exit-format ""' >"$WORK/tmux.conf"
PASSED=0
FAILED=0
cleanup() {
  local pane
  pane=$("${T[@]}" display -p -t main '#{pane_pid}' 2>/dev/null)
  "${T[@]}" kill-server >/dev/null 2>&1
  [ -n "${pane:-}" ] && kill -KILL "$pane" 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT

check() {
  local name=$1
  shift
  if "$@"; then
    PASSED=$((PASSED + 1))
  else
    FAILED=$((FAILED + 1))
    echo "FAIL: $name"
  fi
}
equals() { [ "$1" == "$2" ] || { echo "  expected: $(printf %q "$2")"; echo "  got:      $(printf %q "$1")"; return 1; }; }

# ---- The transcript -------------------------------------------------------------------------

"$WINE" "$EXE" </dev/null >"$WORK/windows.txt" 2>/dev/null
status=$?
LC_ALL=C.UTF-8 "$LINUX" </dev/null >"$WORK/linux.txt"
check "transcript under Wine ends with status 0" equals "$status" "0"
check "transcript byte for byte the Linux one" cmp "$WORK/windows.txt" "$WORK/linux.txt"

# ---- In a terminal, through Wine's console --------------------------------------------------

cat >"$WORK/run.sh" <<RUN
'$WINE' '$EXE'
echo \$? >'$WORK/status'
RUN
"${T[@]}" new-session -d -s main -x 80 -y 25 "bash '$WORK/run.sh'"
screen() { "${T[@]}" capture-pane -p -t main; }
wait_for_screen() {
  local i
  for i in $(seq 200); do
    screen | grep -qF -- "$1" && return 0
    sleep 0.1
  done
  return 1
}
wait_for_screen "Legrosszabb lapom:Tok Also"
check "step 1 under the scrolled opening" equals "$(screen | sed -n '11,13p')" \
  "$(printf '%s\n' 'Kihúzott kártya:Tok Also' 'Asztal:' '  Makk:VII VIII IX X Also Felso Kiraly Asz')"
check "the cursor on row 25" equals "$("${T[@]}" display -p -t main '#{cursor_x},#{cursor_y}')" "0,24"
"${T[@]}" send-keys -t main F1
wait_for_screen "Kihúzott kártya:Piros Also"
sleep 0.5
check "F1 satisfies two waits" equals "$(screen | sed -n 11p)" "Kihúzott kártya:Piros Also"
"${T[@]}" send-keys -t main -l "$(printf 'k%.0s' $(seq 32))"
for _ in $(seq 100); do [ -s "$WORK/status" ] && break; sleep 0.1; done
check "34 keys end it with status 0" equals "$(cat "$WORK/status" 2>/dev/null)" "0"
check "the closing page stays" equals "$(screen | sed -n 1p)" "$(printf '%33s' '')Kártyakeverés"

echo "$PASSED passed, $FAILED failed"
[ "$FAILED" -eq 0 ]
