#!/usr/bin/env bash
# Reproducible builds (the reproducible-builds.org standard): every file of a release (`make
# release`: the packages, their debug files, the source tarball) built twice from copies of the
# source in other folders on other file systems, seconds apart, under another umask, locale and
# time zone, gives the same bytes. The time in them is SOURCE_DATE_EPOCH, or the last commit's;
# nothing else of the builder's is in them.
# Usage: reproducible_test.sh   (needs what `make release` needs)
set -u
SOURCE=$(cd "$(dirname "$0")/../.." && pwd)
. "$SOURCE/tests/check.sh"
WORK=$(mktemp -d)
# The second build on another kind of file system where there is one (directories' sizes, and
# the order of their entries, differ): a tmpfs in memory.
OTHER=$WORK
if [ "$(stat -f -c %T /dev/shm 2>/dev/null)" = tmpfs ] && [ "$(stat -f -c %T "$WORK")" != tmpfs ] &&
  [ "$(df -Pk /dev/shm | awk 'NR == 2 { print $4 }')" -gt 1048576 ]; then
  OTHER=$(mktemp -d /dev/shm/kartyas-reproducible.XXXXXX)
fi
trap 'rm -rf "$WORK" "$OTHER"' EXIT

# build NAME UMASK LOCALE TIME_ZONE: the packages made in a copy of the source (as it stood when
# the test began) at ROOT/NAME (ROOT is WORK unless given); their sums in WORK/NAME.sums.
tar -C "$SOURCE" --exclude=./build --exclude=./node_modules -cf "$WORK/source.tar" .
build() {  # NAME UMASK LOCALE TIME_ZONE [ROOT]
  local dir="${5:-$WORK}/$1/kartyas"
  mkdir -p "$dir" "$(dirname "$WORK/$1")"
  tar -C "$dir" -xf "$WORK/source.tar"
  [ -d "$SOURCE/node_modules" ] && ln -s "$SOURCE/node_modules" "$dir/node_modules"
  if ! (cd "$dir" && umask "$2" && env -u SOURCE_DATE_EPOCH LC_ALL="$3" TZ="$4" make release \
    >"$WORK/$1.log" 2>&1); then
    tail -n 20 "$WORK/$1.log"
    return 1
  fi
  cp "$dir/build/release/SHA256SUMS" "$WORK/$1.sums"
}

check "the first build: umask 022, C.UTF-8, UTC" build first 022 C.UTF-8 UTC0
sleep 2
check "the second, two levels deeper, on $(stat -f -c %T "$OTHER"): umask 077, POSIX, Pacific/Auckland" \
  build other/place/second 077 POSIX Pacific/Auckland "$OTHER"
cat "$WORK/first.sums"
while read -r sum file; do
  check "$file: the same bytes" grep -qx "$sum  $file" "$WORK/other/place/second.sums"
done <"$WORK/first.sums"
check "every file of the release compared: the packages, the debug files, the source tarball" \
  equals "$(wc -l <"$WORK/first.sums")" "6"
summary
