#!/usr/bin/env bash
# The release tarball built as a distribution builds it: unpacked in a scratch folder with a
# minimal debian/ of its own (dh with the CMake build system, the shared C++ run-time, the
# distribution's flags), by dpkg-buildpackage with the network cut off, which runs the test
# suite as dh_auto_test does. The package it makes holds the program where Debian keeps games and
# documents that its copyright file names as dh_compress left them.
# Usage: debian_build_test.sh RELEASE_TARBALL
set -u
TARBALL=$(realpath "$1")
SOURCE=$(cd "$(dirname "$0")/../.." && pwd)
. "$SOURCE/tests/check.sh"
. "$SOURCE/tests/e2e/deal.sh"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

for tool in dpkg-buildpackage dh unshare; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is not installed (Debian: dpkg-dev debhelper util-linux)"
    exit 0
  fi
done
# Cut off: a network namespace of its own, with nothing but its own loopback.
offline=(unshare -n)
if ! "${offline[@]}" true 2>/dev/null; then
  echo "note: no network namespace can be made here; the build runs with the network as it is"
  offline=()
fi

VERSION=$(basename "$TARBALL" .tar.gz)
VERSION=${VERSION#kartyas-}
tar -xzf "$TARBALL" -C "$WORK"
SRC=$WORK/kartyas-$VERSION
mkdir -p "$SRC/debian/source"
echo "3.0 (native)" >"$SRC/debian/source/format"
cat >"$SRC/debian/changelog" <<CHANGELOG
kartyas ($VERSION) unstable; urgency=medium

  * A distribution's build of the release.

 -- A Packager <packager@example.org>  $(date -R -d @0)
CHANGELOG
cat >"$SRC/debian/control" <<'CONTROL'
Source: kartyas
Section: games
Priority: optional
Maintainer: A Packager <packager@example.org>
Build-Depends: debhelper-compat (= 13), cmake, g++, googletest, libgtest-dev
Standards-Version: 4.6.2
Rules-Requires-Root: no

Package: kartyas
Architecture: any
Depends: ${shlibs:Depends}, ${misc:Depends}
Description: card-set demonstration on a 32-card Hungarian-suited deck
 A distribution's build, for the test.
CONTROL
# What doc/install.md tells a packager to pass.
cat >"$SRC/debian/rules" <<'RULES'
#!/usr/bin/make -f
export DEB_BUILD_MAINT_OPTIONS = hardening=+all
%:
	dh $@ --buildsystem=cmake

override_dh_auto_configure:
	dh_auto_configure -- -DKARTYAS_STATIC_CXX_RUNTIME=OFF
RULES
chmod +x "$SRC/debian/rules"

(cd "$SRC" && DEB_BUILD_OPTIONS="parallel=$(nproc)" "${offline[@]}" \
  dpkg-buildpackage -b -us -uc >"$WORK/build.log" 2>&1)
status=$?
check "dpkg-buildpackage with dh and CMake, offline: built and tested" equals "$status" "0" ||
  tail -n 60 "$WORK/build.log"
check "the suite ran in the build and passed" \
  grep -qE '^100% tests passed, 0 tests failed out of [0-9]+' "$WORK/build.log"
echo "  $(grep -E 'tests passed|tests failed out of' "$WORK/build.log" | tail -n 1)"

DEB=$(ls "$WORK"/kartyas_"$VERSION"_*.deb 2>/dev/null | head -n 1)
check "the package is made" test -f "$DEB"
if [ -f "$DEB" ]; then
  dpkg-deb -x "$DEB" "$WORK/deb"
  text=$(LC_ALL=C.UTF-8 "$WORK/deb/usr/games/kartyas" </dev/null)
  check "the program in /usr/games runs to the end" equals "$? $text" "0 $(record_text)"
  check "it depends on the shared C++ run-time" grep -q 'libstdc++6' <<<"$(dpkg-deb -f "$DEB" Depends)"
  doc=$WORK/deb/usr/share/doc/kartyas
  missing=$(grep -oE '/usr/share/doc/kartyas/[^ ]+|[A-Za-z0-9_.-]+\.spdx\.json' "$doc/copyright" |
    sed 's|.*/||' | sort -u | while read -r name; do [ -e "$doc/$name" ] || echo "$name"; done)
  check "the copyright file names the documents as dh_compress left them" equals "$missing" ""
  check "the distribution's fortification level kept (no -U_FORTIFY_SOURCE of the build's)" \
    test -z "$(grep -e '-U_FORTIFY_SOURCE' "$WORK/build.log" | grep -e 'main.cpp')"
fi
summary
