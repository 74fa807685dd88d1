#!/usr/bin/env bash
# kartyas.exe under Wine: its transcript is the Linux program's, in the console's code page with
# CR LF line ends, and in a real terminal (tmux, through Wine's console) the first step shows as
# on Linux and 34 keys end it; piped to `more` or written to a file and shown by `type`, the text
# reads right at code pages 852 and 65001.
# A child of the test suite that fails a check ends with its number, and its locations resolve
# with the mingw addr2line to the function that failed.
# Usage: wine_test.sh path/to/kartyas.exe path/to/linux/kartyas
set -u
EXE=$(realpath "$1")
LINUX=$(realpath "$2")
WINE=${WINE:-/usr/lib/wine/wine64}
WINESERVER=${WINESERVER:-$(dirname "$WINE")/wineserver64}
export WINEPREFIX=${WINEPREFIX:-$(dirname "$EXE")/../wineprefix}
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
. "$(dirname "$0")/../tmux.sh"
. "$(dirname "$0")/../check.sh"
# Wine's server of this prefix would linger a few seconds after the last program.
tmux_cleanup_extra() { [ -x "$WINESERVER" ] && "$WINESERVER" -k 2>/dev/null; }

. "$(dirname "$0")/../e2e/deal.sh"
WHOLE=$(key_waits)
STEP_ONE=$(last_line 1)

# ---- The transcript -------------------------------------------------------------------------

# Text for a file or a pipe is written as the console's own programs write it: in the console's
# output code page, with CR LF line ends. Started from here there is no console: the OEM code
# page, 437 in Wine's default locale.
as_windows_text() { iconv -f UTF-8 -t "$1" | sed 's/$/\r/'; }
"$WINE" "$EXE" </dev/null >"$WORK/windows.txt" 2>/dev/null
status=$?
LC_ALL=C.UTF-8 "$LINUX" </dev/null >"$WORK/linux.txt"
check "transcript under Wine ends with status 0" equals "$status" "0"
check "transcript: the Linux one in code page 437 with CR LF line ends" \
  cmp "$WORK/windows.txt" <(as_windows_text CP437 <"$WORK/linux.txt")
check "and the record's text" cmp "$WORK/windows.txt" <(record_text | as_windows_text CP437)

# A refused or closed standard output ends the run with 101, as on Linux.
"$WINE" "$EXE" </dev/null >/dev/full 2>/dev/null
check "standard output /dev/full: 101" equals "$?" "101"
"$WINE" "$EXE" </dev/null >&- 2>/dev/null
check "standard output closed: 101" equals "$?" "101"

# ---- Keys through a pipe that stays open ---------------------------------------------------
# Four characters (a, F1 which gives two, b): the text up to the fifth wait while the program
# waits, then the end of the input releases every wait.

mkfifo "$WORK/keys"
"$WINE" "$EXE" <"$WORK/keys" >"$WORK/piped.txt" 2>/dev/null &
piped=$!
exec 7>"$WORK/keys"
printf 'a\033OPb' >&7
up_to_the_fifth_wait() { cmp -s "$WORK/piped.txt" <(text_before 5 | as_windows_text CP437); }
wait_until up_to_the_fifth_wait
sleep 1
check "four characters through an open pipe: the text up to the fifth wait" up_to_the_fifth_wait
exec 7>&-
wait "$piped"
check "the end of the input: status 0" equals "$?" "0"
check "the end of the input: the whole text" cmp -s "$WORK/piped.txt" <(record_text | as_windows_text CP437)

# ---- In a terminal, through Wine's console --------------------------------------------------
# Wine's console host shows the program in the terminal and turns the terminal's key sequences
# into key events. Keys sent before the first page is drawn can be lost, so each run waits for it.

# Once in a long while (seen once in many runs, right after the suite under Wine), Wine's console
# host shows nothing at all for the first start in a new terminal. The test says so, with what it
# can see, and starts the program once more: a screen that is blank twice, or one that shows
# anything wrong, still fails the checks below.
start() {  # COLS ROWS: kartyas.exe as the only command of a new session
  start_command "$1" "$2" "$WINE" "$EXE"
  wait_for_screen "$STEP_ONE" 300 && return 0
  [ -z "$(plain 2>/dev/null | tr -d ' \n')" ] || return 1
  echo "note: Wine's console showed nothing in 30 s at $1x$2 (session:" \
    "$(t has-session -t main 2>/dev/null && echo alive || echo gone)," \
    "status: $(cat "$WORK/status" 2>/dev/null || echo none)); started again" >&2
  end_server
  tmux_cleanup_extra
  start_command "$1" "$2" "$WINE" "$EXE"
  wait_for_screen "$STEP_ONE" 300
}

start 80 40
check "80x40: the title page and the first step under it" equals "$(plain)" "$(window_after 1 40)"

start 80 25
check "the screen after step 1, as on Linux" equals "$(plain)" "$(window_after 1 25)"
check "row 25 empty" equals "$(plain_row 25)" ""
check "the cursor on row 25" equals "$(cursor)" "0,24"
keys F1
wait_for_screen "$(first_new_line 3)"
sleep 0.5
check "F1 satisfies two waits" equals "$(plain)" "$(window_after 3 25)"
keys -l "$(printf 'k%.0s' $(seq $((WHOLE - 3))))"  # typed ahead: the rest but the last key
wait_for_screen "$(last_page_row 1)"
sleep 0.5
check "keys typed ahead all count: the closing page one key short of a whole run" \
  equals "$(plain)" "$(window_after "$WHOLE" 25)"
check "still waiting for the last key" equals "$(wait_for_status 5)" "none"
keys k
check "a whole run's characters end it with status 0" equals "$(wait_for_status)" "0"
check "the closing page stays" equals "$(plain_row 1)" "$(last_page_row 1)"

start 80 25
keys C-c
check "Ctrl+C ends it at once" test "$(wait_for_status 30)" != "none"

# ---- Console handles that are no screen or no keyboard ----------------------------------------
# cmd opens the console device for the redirection: for writing only (no window to read, text
# instead, written as characters whatever the console's code page), or the wrong buffer.

WIN_EXE=$("$WINE" winepath -w "$EXE" 2>/dev/null | tr -d '\r')
start_command 80 40 "$WINE" cmd /c "$WIN_EXE > CON"
wait_for_screen "$STEP_ONE"
check "> CON: the title as text, accents and all" wait_for_screen "$(window_after 1 40 | head -n 1 | sed 's/^ *//')"
keys -l "$(printf 'k%.0s' $(seq "$WHOLE"))"
check "> CON: a whole run's keys end it with status 0" equals "$(wait_for_status)" "0"
check "> CON: the closing page" wait_for_screen "$(last_page_row 1)"
closing_title_line() { plain | grep -qxF -- "$(last_page_row 1)"; }
check "> CON: the closing title in its column, no form feed shown before it" closing_title_line

# Piped to more (its first screen), and written to a file that type shows (its end), at the
# console's code page: the hand's heading and a card or the closing title in their letters
# (before, the UTF-8 showed as K├ęz and K├írtyakever├ęs at 852).
CARD=$(lines_before 1 | grep -m1 '^Kih')
CLOSING=$(last_page_row 1 | sed 's/^[ \f]*//')
for cp in 852 65001; do
  start_command 80 40 "$WINE" cmd /c "chcp $cp >NUL & $WIN_EXE <NUL | more"
  check "| more at code page $cp: the first card drawn" wait_for_screen "$CARD" 50
  check "| more at code page $cp: the hand's heading" wait_for_screen "Kéz:" 10
  rm -f "$WORK/deal.txt"
  WIN_DEAL=$("$WINE" winepath -w "$WORK/deal.txt" 2>/dev/null | tr -d '\r')
  start_command 80 40 "$WINE" cmd /c "chcp $cp >NUL & $WIN_EXE <NUL >$WIN_DEAL & type $WIN_DEAL"
  check "type at code page $cp: the closing title" wait_for_screen "$CLOSING" 50
  check "type at code page $cp: the hand's heading" wait_for_screen "Kéz:" 10
done

start_command 80 25 "$WINE" cmd /c "$WIN_EXE > CONIN\$"
check "> CONIN\$: the input buffer refuses the output: 101" equals "$(wait_for_status)" "101"

start_command 80 25 "$WINE" cmd /c "$WIN_EXE < CONOUT\$"
check "< CONOUT\$: a screen buffer as keyboard has ended: the whole run, status 0" \
  equals "$(wait_for_status)" "0"
check "< CONOUT\$: the closing page stays" equals "$(plain_row 1)" "$(last_page_row 1)"

# ---- The console platform against Wine's console: key events and the window's cells --------

TESTS=$(dirname "$EXE")/../tests
if [ -x "$TESTS/console_window_test.exe" ]; then
  start_command 80 25 bash -c "$(printf '%q %q >%q 2>&1' "$WINE" "$TESTS/console_window_test.exe" \
    "$WORK/console_window_test.txt")"
  if ! check "the console platform's tests pass in Wine's console" \
    equals "$(wait_for_status 300)" "0"; then
    grep -a -E "Failure|Which is|FAILED|^  " "$WORK/console_window_test.txt" | head -40
  fi
fi

# ---- The error report's locations, through a child of the test suite ----------------------

ADDR2LINE=x86_64-w64-mingw32-addr2line
# child_report TEST CALL: the report of the child that runs the CALL-th child body of TEST.
child_report() {
  KARTYAS_CHILD=$2 "$WINE" "$TESTS/runtime_test.exe" "--gtest_filter=$1" 2>/dev/null | tr -d '\r'
  echo "status ${PIPESTATUS[0]}"
}
function_at() { "$ADDR2LINE" -f -C -e "$TESTS/runtime_test.exe" "0x$1" | head -n 1; }
if [ -x "$TESTS/runtime_test.exe" ] && command -v "$ADDR2LINE" >/dev/null; then
  report=$(child_report ErrorStop.LocationsNameTheFailingFunctionAndItsCaller 0)
  check "a failed range check ends with 201" equals "$(echo "$report" | tail -n 1)" "status 201"
  at=$(echo "$report" | sed -n 's/^Runtime error 201 at \$\([0-9A-F]\{8\}\)$/\1/p')
  caller=$(echo "$report" | sed -n '4s/^  \$\([0-9A-F]\{8\}\)$/\1/p')
  check "its location names the function that failed" \
    equals "$(function_at "$at" | sed 's/(.*//')" "fail_range_in_named_function"
  check "its first back-trace line names the caller" \
    equals "$(function_at "$caller" | sed 's/(.*//')" "outer_caller_of_failure"
  for case in "0 write_through_null 216" "1 fault_inside_a_c_library_call 216" "2 divide 200"; do
    set -- $case
    report=$(child_report ErrorStop.FaultLocationNamesTheFunctionOfTheProgramAndItsCallers "$1")
    at=$(echo "$report" | sed -n "s/^Runtime error $3 at \\\$\([0-9A-F]\{8\}\)$/\1/p")
    check "fault $2: $3, located in $2" equals "$(function_at "$at" | sed 's/(.*//')" "$2"
    callers=$(echo "$report" | sed -n '3,6s/^  \$\([0-9A-F]\{8\}\)$/\1/p')
    names=$(for c in $callers; do function_at "$c"; done)
    check "fault $2: its callers listed" grep -q "caller_of_the_fault" <<<"$names"
  done
else
  echo "the report's locations left out: no runtime_test.exe or no $ADDR2LINE"
fi

check "no process left behind" all_processes_ended || ps -o pid,stat,cmd -p "$(alive | paste -sd,)"
summary
