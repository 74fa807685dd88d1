#!/usr/bin/env bash
# One version: the project's (CMakeLists.txt) is the only one written by hand; the Debian
# changelog's newest entry, package.json and every version the README and doc/ name must be the same.
# One list of the exit statuses: the README's, which the manual page and the Windows README.txt
# follow.
# The built packages carry it too (package_test.sh: the .deb's field, the exe's resource, the
# page's footer, the file names).
# Usage: version_test.sh SOURCE_DIR
set -u
SOURCE=$1
. "$SOURCE/tests/check.sh"
version=$(cmake -P "$SOURCE/cmake/project_version.cmake")
check "the project has a version" test -n "$version"
check "the Debian changelog's newest entry" \
  equals "$(sed -n '1s/^kartyas (\([^)]*\)).*/\1/p' "$SOURCE/doc/changelog")" "$version"
check "package.json" \
  equals "$(sed -n 's/^  "version": "\(.*\)",$/\1/p' "$SOURCE/package.json")" "$version"
others=$(cat "$SOURCE/README.md" "$SOURCE"/doc/*.md "$SOURCE/bench/README.md" |
  grep -oE '(kartyas[-_]|version,? )[0-9]+\.[0-9]+\.[0-9]+' |
  grep -oE '[0-9]+\.[0-9]+\.[0-9]+' | sort -u | grep -vxF "$version")
check "every version the README and doc/ name" equals "$others" ""

# The exit statuses are listed once, in the README's table, which holds the run-time's error
# numbers (runtime/errors.h) and 0; the manual page names the same, and the Windows README.txt
# those of them that a Windows user meets.
numbers() { grep -oE '[0-9]+' | sort -un | tr '\n' ' '; }
table=$(sed -n '/^## Exit status/,/^## /p' "$SOURCE/README.md" | grep -oE '^\| [0-9, ]+ \|' | numbers)
errors=$( (echo 0; grep -oE '= [0-9]+;' "$SOURCE/runtime/errors.h") | numbers)
check "the README's exit statuses are the run-time's error numbers and 0" equals "$table" "$errors"
man=$(sed -n '/^\.SH EXIT STATUS/,/^\.SH /p' "$SOURCE/doc/kartyas.6.in" | grep -E '^\.BR? [0-9]' |
  grep -v 'N$' | numbers)
check "the manual page names the README's exit statuses" equals "$man" "$table"
windows=$(sed -n '/^Exit status/,/^$/p' "$SOURCE/doc/windows/README.txt.in" |
  grep -oE '^    [0-9][0-9, ]*' | numbers)
check "the Windows README.txt names some of them" test -n "$windows"
check "and no other" equals "$(comm -23 <(tr ' ' '\n' <<<"$windows" | sed '/^$/d' | sort) \
  <(tr ' ' '\n' <<<"$table" | sed '/^$/d' | sort))" ""
summary
