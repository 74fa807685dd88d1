#!/usr/bin/env bash
# The install rule: under DESTDIR, with the build's own prefix and folders and with another
# prefix, the installed program runs its transcript to the end, and the installed manual page
# renders. The page passes the man-page linters. Every install goes below DESTDIR, a folder of the
# test's own: an absolute folder in the configuration (a distribution's
# -DCMAKE_INSTALL_MANDIR=/usr/share/man) lands there too, never in the live system.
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

cached() { sed -n "s/^$1:[A-Z]*=//p" "$BUILD/CMakeCache.txt"; }
# installed NAME: the one file of that name that the last install says it wrote.
installed() { sed -n 's/^-- \(Installing\|Up-to-date\): //p' "$WORK/install.log" | grep "/$1\$"; }

# installs NAME DEST PREFIX: installs below DEST with PREFIX and checks what it finds there, and
# that cmake names no file it wrote outside DEST.
installs() {
  local name=$1 dest=$2 prefix=$3
  DESTDIR="$dest" cmake --install "$BUILD" --prefix "$prefix" >"$WORK/install.log" 2>&1
  check "$name: the install succeeds" equals "$?" "0" || cat "$WORK/install.log"
  local outside
  outside=$(sed -n 's/^-- \(Installing\|Up-to-date\): //p' "$WORK/install.log" | grep -v "^$dest/")
  check "$name: every file below DESTDIR" equals "$outside" ""
  local bin bindir
  bin=$(installed kartyas)
  bindir=$(cached KARTYAS_INSTALL_BINDIR)
  check "$name: the program in $bindir/" grep -q "/${bindir#/}/kartyas\$" <<<"$bin"
  check "$name: the installed program runs to the end" runs_to_the_end "$bin"
  check "$name: the manual page in section 6" test -f "$(installed man6/kartyas.6.gz)"
  if command -v man >/dev/null; then
    check "$name: man -l renders the installed page" renders "$(installed man6/kartyas.6.gz)"
  fi
  check "$name: the license terms and the notices beside them" \
    test -f "$(dirname "$(installed copyright)")/THIRD-PARTY-NOTICES.gz"
}

installs "the build's prefix" "$WORK/dest" "$(cached CMAKE_INSTALL_PREFIX)"
installs "another prefix" "$WORK/other" /opt/kartyas

page="$BUILD/doc/kartyas.6"
check "the page names the project's version" grep -q "\"kartyas $(cmake -P "$(dirname "$0")/../../cmake/project_version.cmake")\"" "$page"
if command -v mandoc >/dev/null; then
  check "mandoc -T lint: no warnings" equals "$(mandoc -T lint -W warning "$page" 2>&1)" ""
fi
if command -v groff >/dev/null; then
  check "groff -ww -man -z: no warnings" equals "$(groff -ww -man -z "$page" 2>&1)" ""
fi

summary
