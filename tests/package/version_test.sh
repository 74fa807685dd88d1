#!/usr/bin/env bash
# One version: the project's (CMakeLists.txt) is the only one written by hand; the Debian
# changelog's newest entry, package.json and every version the README names must be the same.
# One list of the terminal types that get plain text: the program's, which the README names.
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

# The terminal types that get plain text are listed once, in the program; the README names the
# same (the manual page is made from the program's list).
types=$(sed -n '/kWithoutAnsiAddressing\[\] = {/,/};/p' "$SOURCE/platforms/posix/choose.cpp" |
  grep -oE '"[^"]+"' | tr -d '"' | tr '\n' ' ')
check "the program lists the types" test -n "$types"
readme=$(sed -n '/^## Without a terminal/,/^## /p' "$SOURCE/README.md" | tr '\n' ' ' |
  grep -oE 'Those types, [^.]*\.' | grep -oE '`[a-z0-9]+`' | tr -d '`' |
  tr '\n' ' ')
check "the README names the program's plain-text terminal types, in its order" \
  equals "$readme" "$types"
summary
