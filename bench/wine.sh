#!/usr/bin/env bash
# Benchmark of kartyas.exe under Wine: processor time during a 3-second key wait, console output
# calls per deal step, and a storm of 10,000 key releases then one key: the time to drain it and
# the console input calls per event. Needs tmux and wine64; run `make windows` first.
# Usage: bench/wine.sh [path/to/kartyas.exe]
set -euo pipefail
EXE=$(realpath "${1:-build/windows/app/kartyas.exe}")
WINE=${WINE:-/usr/lib/wine/wine64}
export WINEPREFIX=${WINEPREFIX:-$(dirname "$EXE")/../wineprefix}
. "$(dirname "$0")/../tests/tmux.sh"
. "$(dirname "$0")/../tests/e2e/deal.sh"
tmux_cleanup_extra() { "$(dirname "$WINE")/wineserver64" -k 2>/dev/null || true; }

wait_for() {
  for _ in $(seq "${2:-300}"); do eval "$1" && return 0; sleep 0.05; done
  echo "timed out: $1" >&2
  return 1
}

step_one_shown() { screen | grep -qF -- "$(last_line 1)"; }

# ---- 1: processor time during a key wait --------------------------------------------------
# Wine runs kartyas.exe as a Linux process: the shell's id is the program's after exec.
start_command 80 25 env WINEDEBUG=-all "$WINE" "$EXE"
pid=$(command_pid)
wait_for step_one_shown
sleep 0.5
ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
before=$(ticks)
sleep 3
after=$(ticks)
end_server
echo "1. Processor time of kartyas.exe during a 3 s key wait: $((after - before)) ticks (target 0)"

# ---- 2: console output calls per deal step ------------------------------------------------
# Every call into KERNEL32 is traced (WINEDEBUG=+relay); the program's thread is the one that
# places the cursor, and its waits for the input handle split the trace into deal steps.
start_command 80 25 bash -c "WINEDEBUG=+relay $(printf '%q %q' "$WINE" "$EXE") 2>$WORK/relay"
wait_for step_one_shown
for _ in 1 2 3; do
  keys x
  sleep 2
done
end_server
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

# ---- 3: a storm of console input ----------------------------------------------------------
# console_storm.exe starts kartyas.exe in its console and writes the events while it waits; the
# same again traced, for the console input calls of the program's thread (the one that places the
# cursor) over the whole run.
STORM=$(dirname "$EXE")/../bench/console_storm.exe
storm_run() {  # TRACE
  rm -f "$WORK/storm.txt"
  start_command 80 25 bash -c "WINEDEBUG=$1 $(printf '%q %q %q %q %q' "$WINE" "$STORM" "$EXE" \
    "$(last_line 1)" "$(first_new_line 2)") \
    >$WORK/storm.txt 2>$WORK/storm-relay"
  wait_for "grep -q drained '$WORK/storm.txt' 2>/dev/null" 2400 || cat "$WORK/storm.txt" >&2
  end_server
}
storm_run -all
echo "3. Storm: $(cat "$WORK/storm.txt") (target under 1000 ms)"
storm_run +relay
thread=$(grep -a 'Call KERNEL32.SetConsoleCursorPosition' "$WORK/storm-relay" | tail -n 1 | cut -d: -f1)
input_calls=$(grep -a -c -E "^$thread:Call KERNEL32\.(ReadConsoleInput|PeekConsoleInput|GetNumberOfConsoleInputEvents)" \
  "$WORK/storm-relay" || true)
echo "   console input calls of the program over the run: $input_calls," \
  "$(awk -v c="$input_calls" 'BEGIN { printf "%.4f", c / 10001 }') per event (target <= 0.05)"
