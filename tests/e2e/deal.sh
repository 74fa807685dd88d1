# The deal's expected text, built from the order in which the cards are drawn (as the one
# written record of the deal, tests/data/transcript.txt, gives it), the suits and ranks in card
# order, and the listing's layout. Sourced by the terminal tests, the Wine test and the browser
# test.

SUITS=(Makk Piros Tok Zold)
RANKS=(VII VIII IX X Also Felso Kiraly Asz)
mapfile -t DEAL < <(sed -n 's/^Kihúzott kártya://p' "$(dirname "${BASH_SOURCE[0]}")/../data/transcript.txt")

# card_value "Suit Rank": its place in card order, suit first.
card_value() {
  local s r i
  s=${1% *}
  r=${1#* }
  for i in "${!SUITS[@]}"; do [ "${SUITS[$i]}" == "$s" ] && s=$i; done
  for i in "${!RANKS[@]}"; do [ "${RANKS[$i]}" == "$r" ] && r=$i; done
  echo $((s * 8 + r))
}

# listing HEADING IN_HAND FROM TO: the set of the cards DEAL[FROM..TO) (IN_HAND=1), or all the
# others (IN_HAND=0), as the listing writes it: heading, then each suit right-aligned in six
# columns, a colon, and each rank present followed by one blank.
listing() {
  local heading=$1 in_hand=$2 from=$3 to=$4 s r i line member
  echo "$heading"
  for s in "${SUITS[@]}"; do
    line=$(printf '%6s:' "$s")
    for r in "${RANKS[@]}"; do
      member=0
      for ((i = from; i < to; i++)); do [ "${DEAL[$i]}" == "$s $r" ] && member=1; done
      [ "$member" == "$in_hand" ] && line+="$r "
    done
    echo "$line"
  done
}

# step_lines N: the 14 lines of deal step N.
step_lines() {
  local n=$1 i best worst v
  best=${DEAL[0]}
  worst=${DEAL[0]}
  for ((i = 0; i < n; i++)); do
    v=$(card_value "${DEAL[$i]}")
    [ "$v" -gt "$(card_value "$best")" ] && best=${DEAL[$i]}
    [ "$v" -lt "$(card_value "$worst")" ] && worst=${DEAL[$i]}
  done
  echo "Kihúzott kártya:${DEAL[$((n - 1))]}"
  listing "Asztal:" 0 0 "$n"
  listing "Kéz:" 1 0 "$n"
  echo "Legjobb lapom:$best"
  echo "Legrosszabb lapom:$worst"
  echo ""
}

# screen_after N: the 25 rows of an 80x25 screen after step N (N >= 2): the end of step N-1,
# step N, and the empty row of the cursor; trailing blanks removed.
screen_after() {
  {
    step_lines $(($1 - 1)) | sed -n '5,14p'
    step_lines "$1"
    echo ""
  } | sed 's/ *$//'
}

# opening_lines: the title page and the opening listings, 14 lines.
opening_lines() {
  printf '%32s%s\n\n' '' "Kártyás program"
  listing "Asztal:" 0 0 0
  echo ""
  listing "Kéz:" 1 0 0
  echo ""
}

# window_after N ROWS: the rows of an 80-column window of ROWS rows after step N, as a run that
# was never disturbed leaves it: the text so far, scrolled so that the cursor's empty row is the
# last, or from the top with blank rows below; trailing blanks removed.
window_after() {
  local n=$1 rows=$2 i
  {
    opening_lines
    for ((i = 1; i <= n; i++)); do step_lines "$i"; done
    echo ""
  } | tail -n "$rows" | sed 's/ *$//' | {
    cat
    i=$(window_lines_after "$n")
    for ((; i < rows; i++)); do echo ""; done
  }
}

# The count of lines written by step N, the cursor's row included.
window_lines_after() { echo $((14 + 14 * $1 + 1)); }
