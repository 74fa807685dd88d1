# Assertions for the shell tests: `check NAME COMMAND...` counts one assertion, `equals GOT WANT`
# compares two texts and shows both when they differ, `summary` prints the count and fails when
# any assertion failed. A test may define `on_failure` to show more (the screen, say).
PASSED=0
FAILED=0

check() {
  local name=$1
  shift
  if "$@"; then
    PASSED=$((PASSED + 1))
  else
    FAILED=$((FAILED + 1))
    echo "FAIL: $name"
    if declare -F on_failure >/dev/null; then on_failure; fi
    return 1
  fi
}

equals() {
  [ "$1" == "$2" ] && return 0
  echo "  expected: $(printf %q "$2")"
  echo "  got:      $(printf %q "$1")"
  return 1
}

summary() {
  echo "$PASSED passed, $FAILED failed"
  [ "$FAILED" -eq 0 ]
}
