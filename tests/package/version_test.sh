#!/usr/bin/env bash
# One version: the project's (CMakeLists.txt) is the only one written by hand; the Debian
# changelog's newest entry, package.json and every version the README names must be the same.
# The built packages carry it too (package_test.sh: the .deb's field, the exe's resource, the
# page's footer, the file names).
# Usage: version_test.sh SOURCE_DIR
set -u
SOURCE=$1
. "$SOURCE/tests/check.sh"
version=$(awk '/^project.kartyas VERSION/ { print $3 }' "$SOURCE/CMakeLists.txt")
check "the project has a version" test -n "$version"
check "the Debian changelog's newest entry" \
  equals "$(sed -n '1s/^kartyas (\([^)]*\)).*/\1/p' "$SOURCE/doc/changelog")" "$version"
check "package.json" \
  equals "$(sed -n 's/^  "version": "\(.*\)",$/\1/p' "$SOURCE/package.json")" "$version"
others=$(grep -oE '(kartyas[-_]|version,? )[0-9]+\.[0-9]+\.[0-9]+' "$SOURCE/README.md" |
  grep -oE '[0-9]+\.[0-9]+\.[0-9]+' | sort -u | grep -vxF "$version")
check "every version the README names" equals "$others" ""
summary
