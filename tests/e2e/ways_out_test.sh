#!/usr/bin/env bash
# Ways out that need a real terminal and a shell: a signal at a key wait, Ctrl+Z and fg in an
# interactive shell, a stop signal sent from elsewhere, with stty -g before and after, in tmux. Every other signal, the fault,
# the broken pipe, odd sizes and TERM values are tested on a pseudo-terminal (ways_out_test).
set -u
BIN=$1
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/deal.sh"
STEP_ONE=$(last_line 1)

# ---- A signal at a key wait -------------------------------------------------------------------

start 80 25
wait_for_screen "$STEP_ONE"
kill -s TERM "$(command_pid)"
check "SIGTERM ends with status 143" equals "$(wait_for_status)" "143"
check "terminal as found after SIGTERM" settings_unchanged

# ---- Started on a terminal it does not control: setsid -w in an interactive shell ----------
# The terminal's Ctrl+C would reach only setsid, the shell's job; the program reads it itself.

new_server
rm -f "$WORK/before" "$WORK/after" "$WORK/status"
t new-session -d -s main -x 80 -y 25 "bash --norc --noprofile -i"
settle
keys "stty -g >'$WORK/before'; PS1='$ '" Enter
wait_until test -s "$WORK/before"
# The program's own status, from a shell in its session (setsid tells only that it was killed).
keys "clear; setsid -w sh -c \"'$BIN'; echo \\\$? >'$WORK/status'\"" Enter
wait_for_screen "$STEP_ONE"
keys C-c
wait_until test -s "$WORK/status"
check "setsid -w: Ctrl+C ends the program, 130" equals "$(cat "$WORK/status" 2>/dev/null)" "130"
keys "stty -g >'$WORK/after'" Enter
wait_until test -s "$WORK/after"
check "setsid -w: terminal as found" cmp -s "$WORK/before" "$WORK/after"

# ---- Ctrl+Z and fg in an interactive shell ---------------------------------------------------
# While stopped the shell has the terminal as it was found; after fg the window is drawn again
# exactly as a run that was never stopped shows it, with the cursor where the program left it.

for rows in 25 50; do
  new_server
  rm -f "$WORK/before" "$WORK/during" "$WORK/after"
  t new-session -d -s main -x 80 -y "$rows" "bash --norc --noprofile -i"
  settle
  keys "stty -g >'$WORK/before'; PS1='$ '" Enter
  wait_until test -s "$WORK/before"
  settle
  keys "clear; '$BIN'" Enter
  wait_for_screen "$STEP_ONE"
  keys C-z
  wait_for_screen "Stopped"
  keys "stty -g >'$WORK/during'" Enter
  wait_until test -s "$WORK/during"
  check "80x$rows: while stopped the settings are the original ones" \
    cmp -s "$WORK/before" "$WORK/during"
  keys "fg" Enter
  settle  # drawn again: the program has the terminal, and the key is its own
  keys q
  wait_for_screen "$(first_new_line 2)"
  check "80x$rows: after fg and a key, the screen of a run never stopped" \
    shows "$(window_after 2 "$rows")"
  check "80x$rows: the cursor where the program left it" \
    equals "$(cursor)" "0,$(($(window_lines_after 2) > rows ? rows - 1 : $(window_lines_after 2) - 1))"
  keys -l "$(printf 'k%.0s' $(seq $(($(key_waits) - 1))))"
  wait_for_screen "$(last_page_row 1)"
  keys "stty -g >'$WORK/after'" Enter
  wait_until test -s "$WORK/after"
  check "80x$rows: terminal as found after Ctrl+Z, fg and a normal end" \
    cmp -s "$WORK/before" "$WORK/after"
done

# ---- Stopped from elsewhere: kill -TTOU and kill -TTIN under dash ------------------------------
# dash puts nothing back itself: a program that stopped with the terminal in its mode would leave
# a prompt that echoes nothing and never sees Enter.

for sig in TTOU TTIN; do
  new_server
  rm -f "$WORK/before" "$WORK/during" "$WORK/after" "$WORK/pid"
  t new-session -d -s main -x 80 -y 25 "env -u ENV PS1='$ ' dash -i"
  settle
  keys "stty -g >'$WORK/before'" Enter
  wait_until test -s "$WORK/before"
  keys "clear; sh -c 'echo \$\$ >$WORK/pid; exec $BIN'" Enter
  wait_for_screen "$STEP_ONE"
  wait_until test -s "$WORK/pid"
  remember_started "$(cat "$WORK/pid")"
  kill -s "$sig" "$(cat "$WORK/pid")"
  wait_for_screen "Stopped"
  keys "stty -g >'$WORK/during'" Enter
  wait_until test -s "$WORK/during"
  check "kill -$sig under dash: while stopped the settings are the original ones" \
    cmp -s "$WORK/before" "$WORK/during"
  keys "fg" Enter
  wait_for_screen "$STEP_ONE"
  keys -l "$(printf 'k%.0s' $(seq "$(key_waits)"))"
  wait_for_screen "$(last_page_row 1)"
  keys "stty -g >'$WORK/after'" Enter
  wait_until test -s "$WORK/after"
  check "kill -$sig under dash: terminal as found after fg and a normal end" \
    cmp -s "$WORK/before" "$WORK/after"
done

finish
