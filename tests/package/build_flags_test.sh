#!/usr/bin/env bash
# What a distribution passes is kept: its fortification level when higher than the build's own,
# the build's level 2 when the packager gives a lower one or none, and its folder for the program;
# read from the compile commands and the install script of a configuration made apart.
# Usage: build_flags_test.sh SOURCE_DIR [GENERATOR]
set -u
SOURCE=$(realpath "$1")
GENERATOR=${2:-Unix Makefiles}
. "$SOURCE/tests/check.sh"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# The level that the last -D_FORTIFY_SOURCE of the program's main.cpp says, with CXXFLAGS.
level_with() {
  rm -rf "$WORK/build"
  CXXFLAGS=$1 cmake -S "$SOURCE" -B "$WORK/build" -G "$GENERATOR" -DBUILD_TESTING=OFF \
    -DCMAKE_BUILD_TYPE="${2:-RelWithDebInfo}" >/dev/null 2>&1 || return 1
  grep -B3 '"file": ".*/app/main.cpp"' "$WORK/build/compile_commands.json" | grep -o '"command": .*' |
    grep -oE -- '-D_FORTIFY_SOURCE(=[0-9]+)?' | tail -n 1 | sed 's/.*=//'
}

while read -r flags build_type want why; do
  [ "$flags" = - ] && flags=
  flags=${flags//,/ }
  check "$why" equals "$(level_with "$flags" "$build_type")" "$want"
done <<'CASES'
- RelWithDebInfo 2 no level of the packager's: the build's 2
-O2,-D_FORTIFY_SOURCE=3 RelWithDebInfo 3 the packager's 3 is kept
-O2,-D_FORTIFY_SOURCE=1 Release 2 the packager's 1 is raised to 2
-D_FORTIFY_SOURCE=3 None 3 a distribution's build type (None) keeps its 3
CASES

# The folder the install script puts the program in, with the configuration's options.
program_folder_with() {
  rm -rf "$WORK/build"
  cmake -S "$SOURCE" -B "$WORK/build" -G "$GENERATOR" -DBUILD_TESTING=OFF "$@" >/dev/null 2>&1 ||
    return 1
  grep 'file(INSTALL .*/app/kartyas")' "$WORK/build/cmake_install.cmake" |
    grep -oE 'DESTINATION "[^"]*"' | head -n 1
}
check "the program in games/ unless said" \
  equals "$(program_folder_with)" 'DESTINATION "${CMAKE_INSTALL_PREFIX}/games"'
check "a distribution's folder for it (Fedora's bin)" \
  equals "$(program_folder_with -DKARTYAS_INSTALL_BINDIR=bin)" 'DESTINATION "${CMAKE_INSTALL_PREFIX}/bin"'
summary
