#!/usr/bin/env bash
# What a person sees in a real terminal: pages, the deal, keys, and the terminal given back.
set -u
BIN=$1
LOCALES=${2:-}  # the suite's own locales, made at build time
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/deal.sh"

# The deal's screens, texts and key counts come from its record (deal.sh): the whole run takes
# WHOLE keys; the last step is the one two waits before the end.
WHOLE=$(key_waits)
LAST_STEP=$((WHOLE - 2))
STEP_ONE=$(last_line 1)

# ---- The title page and the first step -------------------------------------------------------

start 80 40
wait_for_screen "$STEP_ONE"
check "80x40: the title page and the first step under it" shows "$(window_after 1 40)"
check "waits after step 1" equals "$(cursor)" "0,$(($(window_lines_after 1) - 1))"

start 80 25
wait_for_screen "$STEP_ONE"
check "first step under the scrolled opening, the cursor's row empty" shows "$(window_after 1 25)"
check "row 25 empty" equals "$(row 25)" ""
check "cursor on row 25" equals "$(cursor)" "0,24"

# ---- Every key but the last two: the deal is done ----------------------------------------------

for i in $(seq $((LAST_STEP - 1))); do keys x; done
wait_for_screen "$(first_new_line "$LAST_STEP")"
check "last step: table empty, hand full" shows "$(window_after "$LAST_STEP" 25)"
keys x
check "still waiting before the closing page" shows "$(window_after $((WHOLE - 1)) 25)"
keys x
wait_for_screen "$(last_page_row 1)"
check "closing page" shows "$(window_after "$WHOLE" 25)"
check "one key short of a whole run it still waits for the last one" \
  equals "$(wait_for_status 5)" "none"
keys x
check "exit status 0 after a whole run's keys" equals "$(wait_for_status)" "0"
check "terminal settings as found" settings_unchanged

# ---- Keys: special keys count twice, typed-ahead keys all count -----------------------------

start 80 25
wait_for_screen "$STEP_ONE"
keys F1
wait_for_screen "$(first_new_line 3)"
check "F1 satisfies two waits" shows "$(window_after 3 25)"
keys Up Down F12  # six characters: steps 4 to 9
wait_for_screen "$(first_new_line 9)"
check "arrows and F12 count two each" shows "$(window_after 9 25)"
keys -l "$(printf 'k%.0s' $(seq $((WHOLE - 8 + 6))))"  # typed ahead, 6 more than the run needs
check "typed-ahead keys all count" equals "$(wait_for_status)" "0"
check "terminal settings as found after typed-ahead keys" settings_unchanged

start 80 25
wait_for_screen "$STEP_ONE"
# Each once the step before it is drawn, so that Esc is not taken as an Alt prefix of the next
# key: steps 2 to 7.
step=1
for k in Enter Escape Tab BSpace C-s C-q; do
  keys "$k"
  step=$((step + 1))
  wait_for_screen "$(first_new_line "$step")"
done
check "Enter, Esc, Tab, Backspace, Ctrl+S, Ctrl+Q are one key each" shows "$(window_after 7 25)"

# ---- Mouse reports left on by an earlier program count as no key ----------------------------

STTY_BEFORE="printf '\\033[?1000h'" start 80 25
wait_for_screen "$STEP_ONE"
keys -H 1b 5b 4d 20 a1 c5 1b 5b 4d 23 a1 c5  # a click at column 129, row 165: press, release
keys -H 1b 5b 3c 30 3b 31 32 3b 35 4d 1b 5b 3c 30 3b 31 32 3b 35 6d  # the same in SGR form
keys x
wait_for_screen "$(first_new_line 2)"
check "two mouse clicks and a key: one step" shows "$(window_after 2 25)"
# (A click whose bytes come one read at a time is held on the key queue's own clock: how far
# apart tmux's writes come is up to the machine's load.)
keys C-c
check "mouse reports: Ctrl+C still ends it" equals "$(wait_for_status)" "130"
check "mouse reports: terminal settings as found" settings_unchanged

# ---- What an earlier program left on the terminal -------------------------------------------
# DEC line drawing in G0, or in G1 with Shift Out (a crashed full-screen program, a binary file
# on the screen): the letters are letters, no cell is drawn from the line-drawing set (tmux marks
# such cells with Shift Out in what it captures).
no_line_drawing() { ! t capture-pane -p -e -t main | grep -q $'\x0e'; }
for set in '\033(0' '\033)0\016'; do
  STTY_BEFORE="printf '$set'" start 80 25
  wait_for_screen "$STEP_ONE"
  settle
  check "line drawing left on ($set): step 1 in letters" no_line_drawing
  keys C-c
  check "line drawing left on ($set): Ctrl+C ends it" equals "$(wait_for_status)" "130"
done

# A scroll region and origin mode: the window is drawn as on a clean terminal.

STTY_BEFORE="printf '\\033[5;15r\\033[?6h'" start 80 25
wait_for_screen "$STEP_ONE"
check "scroll region and origin mode left on: step 1 as on a clean terminal" \
  shows "$(window_after 1 25)"
keys x
wait_for_screen "$(first_new_line 2)"
check "scroll region and origin mode left on: step 2 as on a clean terminal" \
  shows "$(window_after 2 25)"
keys C-c
check "scroll region left on: Ctrl+C ends it" equals "$(wait_for_status)" "130"

# Bracketed paste left on: a paste of three characters is three keys, its marks none. A reply
# to another program's query (a colour, device attributes) that arrives in the input is no key.
STTY_BEFORE="printf '\\033[?2004h'" start 80 25
wait_for_screen "$STEP_ONE"
t set-buffer -b paste "abc"
t paste-buffer -p -b paste -t main
wait_for_screen "$(first_new_line 4)"
check "bracketed paste: three characters, three steps" shows "$(window_after 4 25)"
keys -H 1b 5d 31 31 3b 72 67 62 3a 30 30 30 30 2f 30 30 30 30 2f 30 30 30 30 1b 5c
keys -H 1b 5b 3f 36 34 3b 31 3b 32 63
keys x
wait_for_screen "$(first_new_line 5)"
check "a colour reply and device attributes, then a key: one step" \
  shows "$(window_after 5 25)"
# kitty's protocol with event types: keypad End pressed and let go is one special key (steps 6
# and 7), Super alone none; xterm's Shift+Up marked by modifyCursorKeys=3 one more (8 and 9).
keys -l $'\e[57424u\e[57424;1:3u\e[57444;9u\e[57444;9:3u\e[>1;2A'
wait_for_screen "$(first_new_line 9)"
check "kitty's keypad End, its release, Super alone, xterm's marked Shift+Up: four steps" \
  shows "$(window_after 9 25)"
# A keyboard protocol left on: Ctrl+C comes as kitty's sequence and still ends the run.
keys -H 1b 5b 39 39 3b 35 75
check "kitty's Ctrl+C ends with the signal's status" equals "$(wait_for_status)" "130"
check "kitty's Ctrl+C: terminal settings as found" settings_unchanged

# win32-input-mode left on by an earlier program: every key comes as the Windows console's key
# record, pressed and let go, as such a terminal sends it (tmux has no such mode: the records are
# typed as they come). Shift+A is one key (step 2), Up two (3 and 4), Shift alone and the
# releases none; Ctrl+C ends the run.
start 80 25
wait_for_screen "$STEP_ONE"
keys -l $'\e[16;42;0;1;16;1_\e[65;30;65;1;16;1_\e[65;30;65;0;16;1_\e[16;42;0;0;0;1_'
keys -l $'\e[38;72;0;1;256;1_\e[38;72;0;0;256;1_'
wait_for_screen "$(first_new_line 4)"
check "win32-input-mode: Shift+A and Up, each pressed and let go: three steps" \
  shows "$(window_after 4 25)"
keys -l $'\e[17;29;0;1;8;1_\e[67;46;3;1;8;1_\e[67;46;3;0;8;1_\e[17;29;0;0;0;1_'
check "win32-input-mode: Ctrl+C ends with the signal's status" equals "$(wait_for_status)" "130"
check "win32-input-mode: terminal settings as found" settings_unchanged

# ---- Ctrl+C ends at once and gives the terminal back ----------------------------------------

start 80 25
wait_for_screen "$STEP_ONE"
keys C-c
check "Ctrl+C ends with the signal's status" equals "$(wait_for_status)" "130"
check "terminal settings as found after Ctrl+C" settings_unchanged

# ---- The user's own input settings change no key --------------------------------------------

STTY_BEFORE="stty igncr istrip" start 80 25
wait_for_screen "$STEP_ONE"
keys -l "é"  # two bytes; istrip would make them two keys
wait_for_screen "$(first_new_line 2)"
check "stty istrip: an accented letter is one key" shows "$(window_after 2 25)"
keys Enter  # ignored as a carriage return under igncr, unless the program clears it
keys Enter
wait_for_screen "$(first_new_line 4)"
check "stty igncr: Enter is a key" shows "$(window_after 4 25)"
keys C-c
check "stty igncr istrip: Ctrl+C still ends it" equals "$(wait_for_status)" "130"
check "stty igncr istrip: the user's settings back exactly" settings_unchanged

# ---- A locale whose characters take several bytes: one key a character typed ---------------
# GB18030's é is two bytes and its ö four: a whole run's keys less one leave the last wait.

if [ "$(cat "$LOCALES/made" 2>/dev/null)" = yes ]; then
  start 80 25 "LOCPATH=$LOCALES" LC_ALL=zh_CN.GB18030
  wait_for_screen "$STEP_ONE"
  gb18030=()
  for ((i = 1; i < WHOLE; i++)); do
    if ((i % 2)); then gb18030+=(a8 a6); else gb18030+=(81 30 8b 32); fi
  done
  keys -H "${gb18030[@]}"
  check "GB18030: a whole run's characters less one leave the last wait" \
    equals "$(wait_for_status 10)" "none"
  keys -H a8 a6
  check "GB18030: the last character ends the run" equals "$(wait_for_status)" "0"
  check "GB18030: terminal settings as found" settings_unchanged
else
  echo "note: the suite's own locales could not be made: the GB18030 check is left out"
fi

# ---- Resizing: the window stays the terminal's size at start-up, at its top-left ----------

blank_rows() { local i; for ((i = 0; i < $1; i++)); do echo ""; done; }

start 80 25
wait_for_screen "$STEP_ONE"
t resize-window -t main -x 110 -y 40
settle
keys x
wait_for_screen "$(first_new_line 2)"
check "grown to 110x40: rows 1-25, columns 1-80 hold step 2, all else blank" \
  shows "$(screen_after 2; blank_rows 15)"
check "grown to 110x40: the cursor on row 25" equals "$(cursor)" "0,24"
t resize-window -t main -x 50 -y 12
settle
keys x
wait_for_screen "$(last_new_line 3 | cut -c1-50)"
check "shrunk to 50x12: the window's rows 14-25 around the cursor, cut at 50 columns" \
  shows "$(screen_after 3 | sed -n '14,25p' | cut -c1-50 | sed 's/ *$//')"
check "shrunk to 50x12: the cursor on the last row" equals "$(cursor)" "0,11"
t resize-window -t main -x 80 -y 25
settle
keys x
wait_for_screen "$(first_new_line 4)"
check "grown back to 80x25: exact again" shows "$(screen_after 4)"
keys -l "$(printf 'r%.0s' $(seq $((WHOLE - 3))))"
check "resized run ends with status 0 after a whole run's keys" equals "$(wait_for_status)" "0"
check "resized run: no scroll region left" \
  equals "$(t display -p -t main '#{scroll_region_upper},#{scroll_region_lower}')" "0,24"
check "resized run: terminal settings as found" settings_unchanged

start 80 25
wait_for_screen "$STEP_ONE"
t resize-window -t main -x 100 -y 30
settle
keys -l "$(printf 'r%.0s' $(seq "$WHOLE"))"
check "ended on a taller terminal: status 0" equals "$(wait_for_status)" "0"
check "ended on a taller terminal: the scroll region reset" \
  equals "$(t display -p -t main '#{scroll_region_upper},#{scroll_region_lower}')" "0,29"
check "ended on a taller terminal: the closing page stays at the top" \
  equals "$(plain_row 1)" "$(last_page_row 1)"

# ---- A small terminal ---------------------------------------------------------------------------

# Nothing is written outside the window: a line longer than the screen is cut, not wrapped.
start 10 3
wait_for_screen "$(cut -c1-10 <<<"$STEP_ONE")"
# The step's last line, its empty line, and the cursor's row.
check "10x3 after step 1: the last line cut at 10 columns" equals "$(row 1)" "$(cut -c1-10 <<<"$STEP_ONE")"
check "10x3 after step 1: no wrapped remainder" equals "$(row 2)$(row 3)" ""
check "10x3 after step 1: cursor on the last row" equals "$(cursor)" "0,2"

start 30 6
wait_for_screen "$STEP_ONE"
keys -l "$(printf 'k%.0s' $(seq $((WHOLE - 1))))"
blank_screen() { [ -z "$(plain | tr -d ' \n')" ]; }
wait_until blank_screen  # the closing page: its title lies beyond column 30
check "closing title cut at the right edge of 30 columns" equals "$(row 1)" "$(last_page_row 1 | cut -c1-30)"
keys k
check "30x6 run ends with status 0" equals "$(wait_for_status)" "0"
check "30x6 terminal settings as found" settings_unchanged

finish
