#!/usr/bin/env bash
# A fourth system without copying: the stub POSIX system (runtime/os/stub/, platforms/stub/) is
# picked by -DKARTYAS_SYSTEM, builds from the shared posix/ folders and nothing of Linux's, and
# deals the whole run; an unknown system stops the configuration with a clear message.
# Usage: stub_system_test.sh SOURCE_DIR [GENERATOR MAKE_PROGRAM CXX_COMPILER]: the build that runs
# the test gives its own generator, make program and compiler, so that the stub needs nothing the
# build itself did not have.
set -u
SOURCE=$(realpath "$1")
GENERATOR=${2:-Unix Makefiles}
build_tools=(-G "$GENERATOR")
[ -n "${3:-}" ] && build_tools+=("-DCMAKE_MAKE_PROGRAM=$3")
[ -n "${4:-}" ] && build_tools+=("-DCMAKE_CXX_COMPILER=$4")
. "$SOURCE/tests/check.sh"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

out=$(cmake -S "$SOURCE" -B "$WORK/freebsd" "${build_tools[@]}" -DKARTYAS_SYSTEM=freebsd 2>&1)
check "an unknown system stops the configuration" test $? -ne 0
check "and names the systems there are" grep -q "no system 'freebsd': the systems are linux;stub;web;windows" <<<"$out"

cmake -S "$SOURCE" -B "$WORK/stub" "${build_tools[@]}" -DKARTYAS_SYSTEM=stub -DBUILD_TESTING=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >"$WORK/configure.log" 2>&1
check "the stub configures" grep -q "built for the system stub" "$WORK/configure.log"
cmake --build "$WORK/stub" --target kartyas >"$WORK/build.log" 2>&1
check "the stub builds, warnings as errors" test -x "$WORK/stub/app/kartyas" || tail -20 "$WORK/build.log"
sources=$(grep -o '"file": "[^"]*"' "$WORK/stub/compile_commands.json")
check "its OS layer is the stub's over the shared POSIX one" \
  grep -q "runtime/os/stub/stub_system.cpp" <<<"$sources"
check "its devices are the shared POSIX ones" grep -q "platforms/posix/tty.cpp" <<<"$sources"
check "nothing of Linux's" test -z "$(grep '/linux/' <<<"$sources")"
"$WORK/stub/app/kartyas" </dev/null >"$WORK/deal.txt"
check "the stub deals the whole run: status 0" test $? -eq 0
check "the same text as the record" cmp -s "$WORK/deal.txt" <(grep -v '^⌨$' "$SOURCE/tests/data/transcript.txt")
summary
