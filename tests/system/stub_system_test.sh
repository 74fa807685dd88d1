#!/usr/bin/env bash
# A new POSIX system costs its own folders and one file naming it: the stub POSIX system
# (runtime/os/stub/, platforms/stub/, cmake/systems/stub.cmake) copied under another name is
# picked by -DKARTYAS_SYSTEM, builds from the shared posix/ folders and nothing of Linux's, deals
# the whole run and installs; an unknown system stops the configuration with a clear message.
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

systems=$(cd "$SOURCE/cmake/systems" && ls -- *.cmake | sed 's/\.cmake$//' | paste -sd';')
out=$(cmake -S "$SOURCE" -B "$WORK/none" "${build_tools[@]}" -DKARTYAS_SYSTEM=nosuchsystem 2>&1)
check "an unknown system stops the configuration" test $? -ne 0
check "and names the systems there are" grep -qF "no system 'nosuchsystem': the systems are $systems" <<<"$(tr -s " \n" "  " <<<"$out")"

# A new POSIX system, as a port starts: the source with the stub's two folders and its file in
# cmake/systems/ copied under a name of its own, and nothing else touched.
tree="$WORK/source"
mkdir "$tree"
(cd "$SOURCE" && tar --exclude=./build --exclude=./node_modules --exclude=./.git -cf - .) | tar -C "$tree" -xf -
cp -r "$tree/runtime/os/stub" "$tree/runtime/os/newposix"
cp -r "$tree/platforms/stub" "$tree/platforms/newposix"
cp "$tree/cmake/systems/stub.cmake" "$tree/cmake/systems/newposix.cmake"

cmake -S "$tree" -B "$WORK/stub" "${build_tools[@]}" -DKARTYAS_SYSTEM=newposix -DBUILD_TESTING=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_COMPILE_WARNING_AS_ERROR=ON >"$WORK/configure.log" 2>&1
check "the new system configures" grep -q "built for the system newposix" "$WORK/configure.log"
cmake --build "$WORK/stub" >"$WORK/build.log" 2>&1
check "it builds, warnings as errors" test -x "$WORK/stub/app/kartyas" || tail -20 "$WORK/build.log"
sources=$(grep -o '"file": "[^"]*"' "$WORK/stub/compile_commands.json")
check "its OS layer is its own over the shared POSIX one" \
  grep -q "runtime/os/newposix/stub_system.cpp" <<<"$sources"
check "its devices are the shared POSIX ones" grep -q "platforms/posix/tty.cpp" <<<"$sources"
check "nothing of Linux's" test -z "$(grep '/linux/' <<<"$sources")"
"$WORK/stub/app/kartyas" </dev/null >"$WORK/deal.txt"
check "it deals the whole run: status 0" test $? -eq 0
check "the same text as the record" cmp -s "$WORK/deal.txt" <(grep -v '^⌨$' "$SOURCE/tests/data/transcript.txt")
DESTDIR="$WORK/root" cmake --install "$WORK/stub" --prefix /usr >"$WORK/install.log" 2>&1
check "it installs as every POSIX system does: the program" test -x "$WORK/root/usr/games/kartyas"
check "the manual page" test -s "$WORK/root/usr/share/man/man6/kartyas.6.gz"
check "the license terms and notices" test -s "$WORK/root/usr/share/doc/kartyas/copyright" -a \
  -s "$WORK/root/usr/share/doc/kartyas/THIRD-PARTY-NOTICES.gz"
check "and its bill of materials" test -s "$WORK/root/usr/share/doc/kartyas/kartyas.spdx.json"
summary
