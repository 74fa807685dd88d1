#!/usr/bin/env bash
# The packages: the Debian package unpacked with dpkg-deb runs its transcript to the end, its
# manual page renders and lintian finds no error in it; the Windows zip holds exactly kartyas.exe,
# README.md and LICENSE, and its kartyas.exe runs its transcript to the end under Wine; the web
# zip holds exactly kartyas.html, README.md and LICENSE, its page the one the browser test ran.
# Usage: package_test.sh DEB [ZIP [WEBZIP]]
set -u
DEB=$(realpath "$1")
ZIP=${2:+$(realpath "$2")}
WEBZIP=${3:+$(realpath "$3")}
WINE=${WINE:-/usr/lib/wine/wine64}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
. "$(dirname "$0")/../check.sh"
. "$(dirname "$0")/../e2e/deal.sh"
closing=$(record_text | tail -n 1)

# ---- The Debian package ---------------------------------------------------------------------

echo "$(basename "$DEB"): depends on $(dpkg-deb -f "$DEB" Depends)"
dpkg-deb -c "$DEB" | awk '{ print "  " $6 }'
dpkg-deb -x "$DEB" "$WORK/deb"
last=$(LC_ALL=C.UTF-8 "$WORK/deb/usr/bin/kartyas" </dev/null | tail -n 1)
check "the packaged program runs its transcript to the end" equals "${PIPESTATUS[0]} $last" "0 $closing"
check "man -l renders the packaged page" \
  equals "$(MANWIDTH=80 man -l "$WORK/deb/usr/share/man/man6/kartyas.6.gz" 2>/dev/null | head -n 1 |
    awk '{ print $1 }')" "KARTYAS(6)"
if command -v lintian >/dev/null; then
  lintian --tag-display-limit 0 "$DEB" >"$WORK/lintian" 2>&1
  echo "lintian: $(grep -c '^E:' "$WORK/lintian") errors, $(grep -c '^W:' "$WORK/lintian") warnings"
  grep -E '^[EW]:' "$WORK/lintian"
  check "lintian reports no errors" equals "$(grep -c '^E:' "$WORK/lintian")" "0"
else
  echo "lintian not installed: the package is not linted"
fi

# ---- The Windows zip ------------------------------------------------------------------------

if [ -n "$ZIP" ]; then
  check "the zip holds exactly kartyas.exe, README.md and LICENSE" \
    equals "$(unzip -Z1 "$ZIP" | sort | tr '\n' ' ')" "LICENSE README.md kartyas.exe "
  unzip -q "$ZIP" -d "$WORK/zip"
  if [ -x "$WINE" ]; then
    export WINEPREFIX=${WINEPREFIX:-$(dirname "$ZIP")/wineprefix} WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree,mshtml="
    last=$("$WINE" "$WORK/zip/kartyas.exe" </dev/null 2>/dev/null | tail -n 1)
    check "the zipped kartyas.exe runs its transcript to the end under Wine" \
      equals "${PIPESTATUS[0]} $last" "0 $closing"
    "$(dirname "$WINE")/wineserver64" -k 2>/dev/null
  fi
fi

# ---- The web zip -----------------------------------------------------------------------------

if [ -n "$WEBZIP" ]; then
  check "the web zip holds exactly kartyas.html, README.md and LICENSE" \
    equals "$(unzip -Z1 "$WEBZIP" | sort | tr '\n' ' ')" "LICENSE README.md kartyas.html "
  unzip -q "$WEBZIP" -d "$WORK/web"
  check "its page is the built page" cmp -s "$WORK/web/kartyas.html" "$(dirname "$WEBZIP")/kartyas.html"
  check "its page holds the program and xterm.js" \
    grep -q 'data:application/octet-stream;base64.*' "$WORK/web/kartyas.html"
fi

summary
