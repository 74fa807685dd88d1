#!/usr/bin/env bash
# Benchmark of kartyas.exe under Wine: processor time during a 3-second key wait, and console
# output calls per deal step. Needs tmux and wine64; run `make windows` first.
# Usage: bench/wine.sh [path/to/kartyas.exe]
set -euo pipefail
EXE=$(realpath "${1:-build/windows/app/kartyas.exe}")
WINE=${WINE:-/usr/lib/wine/wine64}
export WINEPREFIX=${WINEPREFIX:-$(dirname "$EXE")/../wineprefix}
WORK=$(mktemp -d)
T=(tmux -L "kartyas-wine-bench-$$" -f "$WORK/tmux.conf")
printf '%s\n' 'set -g status off' 'set -g default-terminal screen' >"$WORK/tmux.conf"
trap '"${T[@]}" kill-server 2>/dev/null; "$(dirname "$WINE")/wineserver64" -k 2>/dev/null; rm -rf "$WORK"' EXIT

wait_for() {
  for _ in $(seq 300); do eval "$1" && return 0; sleep 0.05; done
  echo "timed out: $1" >&2
  return 1
}

step_one_shown() { "${T[@]}" capture-pane -p -t "$1" | grep -q 'Legrosszabb lapom:Tok Also'; }

# ---- 1: processor time during a key wait --------------------------------------------------
# Wine runs kartyas.exe as a Linux process: the shell's id is the program's after exec.
"${T[@]}" new-session -d -s w -x 80 -y 25 \
  "bash -c 'echo \$\$ >$WORK/pid; WINEDEBUG=-all exec $WINE $EXE'"
wait_for "test -s '$WORK/pid'"
pid=$(cat "$WORK/pid")
wait_for "step_one_shown w"
sleep 0.5
ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
before=$(ticks)
sleep 3
after=$(ticks)
"${T[@]}" kill-session -t w
echo "1. Processor time of kartyas.exe during a 3 s key wait: $((after - before)) ticks (target 0)"

# ---- 2: console output calls per deal step ------------------------------------------------
# Every call into KERNEL32 is traced (WINEDEBUG=+relay); the program's thread is the one that
# places the cursor, and its waits for the input handle split the trace into deal steps.
"${T[@]}" new-session -d -s r -x 80 -y 25 "WINEDEBUG=+relay $WINE $EXE 2>$WORK/relay"
wait_for "step_one_shown r"
for _ in 1 2 3; do
  "${T[@]}" send-keys -t r x
  sleep 2
done
"${T[@]}" kill-session -t r
thread=$(grep -a -m1 'Call KERNEL32.SetConsoleCursorPosition' "$WORK/relay" | cut -d: -f1)
calls='WriteConsoleOutputW|WriteConsoleOutputCharacterW|FillConsoleOutputAttribute|FillConsoleOutputCharacterW|ScrollConsoleScreenBufferW|SetConsoleCursorPosition|GetConsoleScreenBufferInfo|WriteConsoleW|WriteFile'
echo "2. Console output calls per deal step (80x25):"
grep -a -E "^$thread:Call KERNEL32\.($calls|WaitForSingleObject)\(" "$WORK/relay" |
  awk -F'[.(]' '
    $2 == "WaitForSingleObject" { step++; next }
    step >= 1 { calls[step]++; names[step, $2]++ }
    END {
      # A key release may wake a wait of its own: waits with nothing between them are one.
      worst = 0
      shown = 1
      for (s = 1; s < step; s++) if (calls[s] > 0) {
        if (calls[s] > worst) worst = calls[s]
        printf "   step %d: %d calls\n", ++shown, calls[s]
      }
      printf "   most calls in a step %d (target <= 3)\n", worst
    }'
