# The deal as the one written record of the run gives it (tests/data/transcript.txt: the
# program's text, with a line "⌨" wherever it waits for a key): screens, texts and key counts for
# the terminal tests, the Wine test, the packages' tests and the benchmarks, so that a new page or
# a changed text is a change of the program, the record and the README only. The record itself
# is held against the deal's tables by transcript_test. Sourced; waits are counted from 1.

RECORD=$(cd "$(dirname "${BASH_SOURCE[0]}")/../data" && pwd)/transcript.txt
WAIT_MARK=⌨
mapfile -t RECORD_LINES <"$RECORD"

# The index in RECORD_LINES of each wait's mark, found once.
WAIT_MARKS=()
for _i in "${!RECORD_LINES[@]}"; do
  [ "${RECORD_LINES[$_i]}" == "$WAIT_MARK" ] && WAIT_MARKS+=("$_i")
done
unset _i

# _mark_of W VAR: sets VAR to the index in RECORD_LINES of wait W's mark (past the end for a wait
# that never comes). Set, not printed: the readers call it at every wait, and a command
# substitution costs a process each time.
_mark_of() { printf -v "$2" '%s' "${WAIT_MARKS[$1 - 1]:-${#RECORD_LINES[@]}}"; }

# key_waits: how many keys a whole run takes, one a wait.
key_waits() { echo "${#WAIT_MARKS[@]}"; }

# record_text: the program's text, as `kartyas </dev/null` writes it.
record_text() { grep -v "^$WAIT_MARK\$" "$RECORD"; }

# _start_of W VAR: sets VAR to the index in RECORD_LINES of the first line key W-1 brings (0 for
# W = 1).
_start_of() {
  if [ "$1" -gt 1 ]; then
    _mark_of $(($1 - 1)) "$2"
    printf -v "$2" '%s' $((${!2} + 1))
  else
    printf -v "$2" '%s' 0
  fi
}

# lines_before W: the lines key W-1 brings (from the start for W = 1).
lines_before() {
  local end start i
  _mark_of "$1" end
  _start_of "$1" start
  for ((i = start; i < end; i++)); do printf '%s\n' "${RECORD_LINES[$i]}"; done
}

# text_before W: the program's text up to wait W.
text_before() {
  local i
  for ((i = 1; i <= $1; i++)); do lines_before "$i"; done
}

# first_new_line W: the first line key W-1 brings: what to wait for after that key.
first_new_line() {
  local start end
  _start_of "$1" start
  _mark_of "$1" end
  [ "$start" -lt "$end" ] && printf '%s\n' "${RECORD_LINES[$start]}"
  return 0
}

# last_line W: the last line with text before wait W (a form feed taken off).
last_line() {
  local i end
  _mark_of "$1" end
  for ((i = end - 1; i >= 0; i--)); do
    local line=${RECORD_LINES[$i]}
    if [ -n "$line" ] && [ "$line" != "$WAIT_MARK" ]; then
      printf '%s\n' "${line#$'\f'}"
      return 0
    fi
  done
}

# last_new_line W: the last line key W-1 brings that was never written before: a sure sign of
# that key, also in a window too small for the first.
last_new_line() {
  local end start i line
  local -A before=()
  _mark_of "$1" end
  _start_of "$1" start
  for ((i = 0; i < start; i++)); do
    [ -n "${RECORD_LINES[$i]}" ] && before[${RECORD_LINES[$i]}]=1
  done
  for ((i = end - 1; i >= start; i--)); do
    line=${RECORD_LINES[$i]}
    if [ -n "$line" ] && [ -z "${before[$line]+seen}" ]; then
      printf '%s\n' "$line"
      return 0
    fi
  done
}

# _page_of W: sets DEAL_PAGE to the rows of the page on the screen at wait W (from the last form
# feed), then the cursor's empty row.
_page_of() {
  local end i start=0 line
  _mark_of "$1" end
  for ((i = end - 1; i >= 0; i--)); do
    [[ ${RECORD_LINES[$i]} == $'\f'* ]] && start=$i && break
  done
  DEAL_PAGE=()
  for ((i = start; i < end; i++)); do
    line=${RECORD_LINES[$i]}
    [ "$line" == "$WAIT_MARK" ] || DEAL_PAGE+=("${line#$'\f'}")
  done
  DEAL_PAGE+=("")
}

# page_before W: the lines of the page on the screen at wait W, then the cursor's empty row.
page_before() {
  _page_of "$1"
  printf '%s\n' "${DEAL_PAGE[@]}"
}

# window_after W ROWS: the rows of an 80-column window of ROWS rows at wait W, as a run that was
# never disturbed leaves it: the page so far, scrolled so that the cursor's empty row is the last,
# or from the top with blank rows below; trailing blanks removed.
window_after() {
  local rows=$2 i line
  _page_of "$1"
  i=$((${#DEAL_PAGE[@]} > rows ? ${#DEAL_PAGE[@]} - rows : 0))
  for (( ; i < ${#DEAL_PAGE[@]}; i++)); do
    line=${DEAL_PAGE[$i]}
    printf '%s\n' "${line%"${line##*[! ]}"}"
  done
  for ((i = ${#DEAL_PAGE[@]}; i < rows; i++)); do echo ""; done
}

# screen_after W: the 25 rows of an 80x25 screen at wait W.
screen_after() { window_after "$1" 25; }

# window_lines_after W: the rows the page has at wait W, the cursor's row included.
window_lines_after() {
  _page_of "$1"
  echo "${#DEAL_PAGE[@]}"
}

# last_page_row N: row N of the last page, as the program leaves it (1: its title).
last_page_row() { screen_after "$(key_waits)" | sed -n "${1}p"; }
