#!/usr/bin/env bash
# The install rule: into a prefix and under DESTDIR, the installed program runs its transcript to
# the end, and the installed manual page renders. The page passes the man-page linters.
# Usage: install_test.sh BUILD_DIR
set -u
BUILD=$1
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
. "$(dirname "$0")/../check.sh"
. "$(dirname "$0")/../e2e/deal.sh"

# runs_to_the_end BIN: the whole run's text, as the record gives it, and the status 0.
runs_to_the_end() {
  local text status
  text=$(LC_ALL=C.UTF-8 "$1" </dev/null)
  status=$?
  equals "$status $text" "0 $(record_text)"
}

renders() {  # renders PAGE: man shows it with its title line
  MANWIDTH=80 man -l "$1" 2>/dev/null | head -n 1 | grep -q '^KARTYAS(6)'
}

cmake --install "$BUILD" --prefix "$WORK/prefix" >/dev/null
check "--prefix: the program in games/" test -x "$WORK/prefix/games/kartyas"
check "--prefix: the installed program runs to the end" runs_to_the_end "$WORK/prefix/games/kartyas"
check "--prefix: the manual page in share/man/man6" test -f "$WORK/prefix/share/man/man6/kartyas.6.gz"
if command -v man >/dev/null; then
  check "--prefix: man -l renders the installed page" renders "$WORK/prefix/share/man/man6/kartyas.6.gz"
fi
check "--prefix: the license terms in share/doc/kartyas" test -f "$WORK/prefix/share/doc/kartyas/copyright"

DESTDIR="$WORK/dest" cmake --install "$BUILD" --prefix /usr/local >/dev/null
check "DESTDIR: everything below it" test -x "$WORK/dest/usr/local/games/kartyas"
check "DESTDIR: the installed program runs to the end" runs_to_the_end "$WORK/dest/usr/local/games/kartyas"

page="$BUILD/doc/kartyas.6"
check "the page names the project's version" grep -q "\"kartyas $(cmake -P "$(dirname "$0")/../../cmake/project_version.cmake")\"" "$page"
if command -v mandoc >/dev/null; then
  check "mandoc -T lint: no warnings" equals "$(mandoc -T lint -W warning "$page" 2>&1)" ""
fi
if command -v groff >/dev/null; then
  check "groff -ww -man -z: no warnings" equals "$(groff -ww -man -z "$page" 2>&1)" ""
fi

summary
