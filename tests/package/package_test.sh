#!/usr/bin/env bash
# The packages as a packager and a user meet them: the Debian package and its -dbgsym, the
# Windows zip and its -debug zip, the web zip. Each runs its transcript to the end, holds the
# third-party notices and a bill of materials, carries the project's one version, is stripped
# with its debug data beside it (which names the function of a fault in the shipped program), and
# is hardened; both Debian packages pass lintian with every tag shown; the release folder holds
# every file a release publishes, and its SHA256SUMS holds there.
# Usage: package_test.sh RELEASE_FOLDER   (build/release, as `make release` leaves it)
set -u
RELEASE=$(realpath "$1")
SOURCE=$(cd "$(dirname "$0")/../.." && pwd)
VERSION=$(cmake -P "$SOURCE/cmake/project_version.cmake")
DEB=$(ls "$RELEASE"/kartyas_"$VERSION"_*.deb)
ZIP=$RELEASE/kartyas-$VERSION-windows-x86_64.zip
WEBZIP=$RELEASE/kartyas-$VERSION-web.zip
WINE=${WINE:-/usr/lib/wine/wine64}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
. "$SOURCE/tests/check.sh"
. "$SOURCE/tests/e2e/deal.sh"
closing=$(record_text | tail -n 1)

# A bill of materials with the NTIA minimum elements, whose components are exactly those given
# (NAME=VERSION[/RELATIONSHIP]) with the toolchain's versions.
sbom_holds() {  # FILE NAME=VERSION...
  node "$SOURCE/tests/package/sbom_check.mjs" "$1" "kartyas=$VERSION" "${@:2}"
}
# The toolchain's versions, each read where it is true.
debian_upstream() { dpkg-query -W -f='${Version}' "$1" 2>/dev/null | sed -E 's/^[0-9]+://; s/-[^-]*$//'; }
# libc++ numbers its releases major*1000+minor*100+patch up to LLVM 15, major*10000+... after.
libcxx_release() {
  local n=$1
  if ((n >= 100000)); then echo "$((n / 10000)).$((n / 100 % 100)).$((n % 100))"
  else echo "$((n / 1000)).$((n / 100 % 10)).$((n % 100))"; fi
}
# Installed-Size as dpkg-gencontrol counts it from what the package holds: each file in KiB,
# rounded up, and 1 KiB for anything else; never the builder's file system's sizes.
installed_kib() { dpkg-deb -c "$1" | awk '{ n += ($1 ~ /^-/) ? int(($3 + 1023) / 1024) : 1 } END { print n }'; }
# The modes a package's members may have: directories 0755, files 0644, and 0755 for those named.
modes_fixed() {  # PACKAGE EXECUTABLE...
  local wanted=" ${*:2} "
  dpkg-deb -c "$1" | awk -v x="$wanted" '{ n = $6; sub(/^\.\//, "/", n) }
    ($1 ~ /^d/ && $1 != "drwxr-xr-x") || ($1 ~ /^-/ && $1 != (index(x, " " n " ") ? "-rwxr-xr-x" : "-rw-r--r--")) \
      || ($2 != "0/0" && $2 != "root/root") { print "  " $1 " " $2 " " $6; bad = 1 } END { exit bad }'
}
# The release's time as the build takes it: SOURCE_DATE_EPOCH, or the last commit's, or, in a
# tree without its history (a source tarball), the time of CMakeLists.txt.
EPOCH=${SOURCE_DATE_EPOCH:-$(git -C "$SOURCE" log -1 --format=%ct 2>/dev/null)}
EPOCH=${EPOCH:-$(stat -c %Y "$SOURCE/CMakeLists.txt")}
# A zip whoever made it: members in byte order, no owner or other extra field, every time the
# release's in UTC (a zip's times are in 2 s steps, rounded up).
zip_fixed() {  # ZIP
  local names times
  names=$(unzip -Z1 "$1")
  [ "$names" = "$(LC_ALL=C sort <<<"$names")" ] || { echo "  not in byte order:" $names; return 1; }
  ! zipinfo -v "$1" | grep "length of extra field:" | grep -qv ": *0 bytes" ||
    { echo "  extra fields in $1"; return 1; }
  times=$(zipinfo -T "$1" | awk '/^[-d]/ { print $7 }' | sort -u)
  grep -qxE "$(date -u -d "@$EPOCH" +%Y%m%d.%H%M%S)|$(date -u -d "@$((EPOCH + 1))" +%Y%m%d.%H%M%S)" \
    <<<"$times" && [ "$(wc -l <<<"$times")" = 1 ] || { echo "  times:" $times; return 1; }
}
crlf_only() { [ "$(grep -c $'\r$' "$1")" -eq "$(wc -l <"$1")" ]; }
# The function addr2line names for the first line of a report on standard error, with DEBUG.
function_of_report() {  # ADDR2LINE DEBUG_OR_PROGRAM REPORT_LINE
  local at
  at=$(sed -n 's/^Runtime error [0-9]* at \$\([0-9A-F]\{8\}\).*/\1/p' <<<"$3")
  [ -n "$at" ] || return 1
  "$1" -f -C -e "$2" "0x$at" | head -n 1
}

# ---- The Debian package and its -dbgsym ------------------------------------------------------

DBGSYM=$(dirname "$DEB")/kartyas-dbgsym_${VERSION}_$(dpkg-deb -f "$DEB" Architecture).deb
echo "$(basename "$DEB"): depends on $(dpkg-deb -f "$DEB" Depends)"
dpkg-deb -c "$DEB" | awk '{ print "  " $1 " " $6 }'
dpkg-deb -x "$DEB" "$WORK/deb"
last=$(LC_ALL=C.UTF-8 "$WORK/deb/usr/games/kartyas" </dev/null | tail -n 1)
check "the packaged program runs its transcript to the end" equals "${PIPESTATUS[0]} $last" "0 $closing"
check "a terminal game: in /usr/games, section games" \
  equals "$(dpkg-deb -f "$DEB" Section) $(test -x "$WORK/deb/usr/games/kartyas" && echo games)" "games games"
check "the package's version is the project's" equals "$(dpkg-deb -f "$DEB" Version)" "$VERSION"
check "man -l renders the packaged page" \
  equals "$(MANWIDTH=80 man -l "$WORK/deb/usr/share/man/man6/kartyas.6.gz" 2>/dev/null | head -n 1 |
    awk '{ print $1 }')" "KARTYAS(6)"
page_text=$(MANWIDTH=200 man -l "$WORK/deb/usr/share/man/man6/kartyas.6.gz" 2>/dev/null)
check "the page cites no README, which the package does not hold" \
  equals "$(grep -ci readme <<<"$page_text")" "0"
check "the page names the program's last plain-text terminal type" \
  grep -q "$(grep -oE '"[a-z0-9]+"};' "$SOURCE/platforms/posix/choose.cpp" | tr -d '"};')" <<<"$page_text"
check "the page's date is the release's, not today's" \
  equals "$(zcat "$WORK/deb/usr/share/man/man6/kartyas.6.gz" | sed -n '1s/^.TH KARTYAS 6 "\([0-9-]*\)".*/\1/p')" \
  "$(date -u -d "@$EPOCH" +%F)"
check "the notices and the bill of materials" \
  test -f "$WORK/deb/usr/share/doc/kartyas/THIRD-PARTY-NOTICES.gz" -a \
  -f "$WORK/deb/usr/share/doc/kartyas/kartyas.spdx.json"
# The files the copyright file names, as installed (the notices compressed, as dh_compress would).
named_in_copyright() {
  local name
  for name in $(grep -oE '/usr/share/doc/kartyas/[^ ]+|[A-Za-z0-9_.-]+\.spdx\.json' "$1" | sed 's|.*/||' |
    sort -u); do
    [ -e "$(dirname "$1")/$name" ] || echo "$name"
  done
}
check "the copyright file names the documents as the package holds them" \
  equals "$(named_in_copyright "$WORK/deb/usr/share/doc/kartyas/copyright")" ""
check "the copyright file says the C++ run-time is linked in" \
  grep -q "^Comment: The program links in GCC's C++ run-time" "$WORK/deb/usr/share/doc/kartyas/copyright"
gcc_version=$(g++ -dumpfullversion)
check "the bill of materials: the C++ run-time linked in, at the compiler's version, each supplier" \
  sbom_holds "$WORK/deb/usr/share/doc/kartyas/kartyas.spdx.json" "libstdc++=$gcc_version/STATIC_LINK" \
  "libgcc=$gcc_version/STATIC_LINK"
check "the program is stripped" bash -c "file '$WORK/deb/usr/games/kartyas' | grep -q ', stripped'"
if command -v hardening-check >/dev/null; then
  hardening-check "$WORK/deb/usr/games/kartyas" >"$WORK/hardening" 2>&1
  sed 's/^/  /' "$WORK/hardening"
  for want in "Position Independent Executable: yes" "Stack protected: yes" \
    "Fortify Source functions: yes" "Read-only relocations: yes" "Immediate binding: yes"; do
    check "hardening-check: $want" grep -q "$want" "$WORK/hardening"
  done
  # Stack clash probes appear only in a function with a frame over a page, which the program has
  # none of; control flow integrity cannot be marked while Debian's C start files carry no
  # IBT and SHSTK property, so the compiler's flags are checked on the program's own objects.
  check "stack clash protection: no function needs a probe" \
    grep -q "Stack clash protection: unknown, no -fstack-clash-protection instructions found" "$WORK/hardening"
fi
check "the -dbgsym package beside it" test -f "$DBGSYM"
for package in "$DEB" "$DBGSYM"; do
  check "$(basename "$package"): Installed-Size counted as dpkg counts it" \
    equals "$(dpkg-deb -f "$package" Installed-Size)" "$(installed_kib "$package")"
done
check "$(basename "$DEB"): owned by root, directories 0755, files 0644 but the program" \
  modes_fixed "$DEB" /usr/games/kartyas
check "$(basename "$DBGSYM"): owned by root, directories 0755, its debug data 0644" modes_fixed "$DBGSYM"
dpkg-deb -x "$DBGSYM" "$WORK/dbgsym"
debug=$(find "$WORK/dbgsym/usr/lib/debug/.build-id" -name '*.debug' | head -n 1)
build_id=$(readelf -n "$WORK/deb/usr/games/kartyas" | sed -n 's/.*Build ID: //p')
check "its debug data is the program's, by Build ID" \
  equals "${debug#*/.build-id/}" "${build_id:0:2}/${build_id:2}.debug"
# A fault planted in the shipped program: its standard output refused. The report's location,
# read with the debug data, names a function of the program.
report=$("$WORK/deb/usr/games/kartyas" </dev/null 2>&1 >/dev/full)
check "a fault in the packaged program: 101 and its report on standard error" \
  grep -q "^Runtime error 101 at" <<<"$report"
where=$(function_of_report addr2line "$debug" "$report")
check "its location, with the -dbgsym's debug data, names a function of the program" \
  test -n "$where" -a "$where" != "??"
echo "  the report: $report; addr2line: $where"
check "the -dbgsym's documentation is the package's own (a link), as debhelper makes it" \
  equals "$(readlink "$WORK/dbgsym/usr/share/doc/kartyas-dbgsym")" "kartyas"
check "the -dbgsym names its source package" equals "$(dpkg-deb -f "$DBGSYM" Source)" "kartyas"
if command -v lintian >/dev/null; then
  # Every tag, pedantic and informational ones too; none is let stand. The two together, as a
  # build's .changes gives them, so that the -dbgsym's documentation link is seen to point into
  # its own source's package.
  lintian -EvIL +pedantic "$DEB" "$DBGSYM" >"$WORK/lintian" 2>&1
  grep -E '^[EWIPX]:' "$WORK/lintian"
  check "lintian -EvIL +pedantic on the package and its -dbgsym: no tag at all" \
    equals "$(grep -cE '^[EWIPX]:' "$WORK/lintian")" "0"
else
  echo "lintian not installed: the packages are not linted"
fi

# ---- The Windows zip and its -debug zip -----------------------------------------------------

# icon_widths EXE: the widths of the images in the exe's icon group, in its order: the group's
# data (type 0x0e) read out of the resource section, 6 bytes of header, then 14 an image.
icon_widths() {
  local rsrc=$WORK/rsrc.bin base vma leaf off count i
  x86_64-w64-mingw32-objcopy -O binary --only-section=.rsrc "$1" "$rsrc" || return 1
  base=$("$OBJDUMP" -p "$1" | awk '$1 == "ImageBase" {print $2}')
  vma=$("$OBJDUMP" -h "$1" | awk '$2 == ".rsrc" {print $4}')
  leaf=$("$OBJDUMP" -p "$1" | awk '/Entry: ID: 0x00000e/ {g = 1} g && /Leaf: Addr:/ {print $4; exit}')
  off=$((${leaf%,} - (0x$vma - 0x$base)))
  count=$(od -An -tu2 -j $((off + 4)) -N2 "$rsrc")
  for ((i = 0; i < count; i++)); do od -An -tu1 -j $((off + 6 + 14 * i)) -N1 "$rsrc"; done |
    tr -s ' \n' ' ' | sed 's/^ //; s/ $//'
}

folder=kartyas-$VERSION
check "the zip holds a folder kartyas-<version> with the program, its texts and its notices" \
  equals "$(unzip -Z1 "$ZIP" | sort | tr '\n' ' ')" \
  "$folder/ $folder/LICENSE.txt $folder/README.txt $folder/THIRD-PARTY-NOTICES.txt $folder/kartyas.exe $folder/kartyas.spdx.json "
DEBUGZIP=${ZIP%.zip}-debug.zip
check "the -debug zip holds its debug data for the same folder" \
  equals "$(unzip -Z1 "$DEBUGZIP" | sort | tr '\n' ' ')" "$folder/ $folder/kartyas.debug "
for zip in "$ZIP" "$DEBUGZIP"; do
  check "$(basename "$zip"): in name order, no owners, at the release's time" zip_fixed "$zip"
done
unzip -q "$ZIP" -d "$WORK/zip"
unzip -q "$DEBUGZIP" -d "$WORK/zip"
exe=$WORK/zip/$folder/kartyas.exe
for text in README LICENSE THIRD-PARTY-NOTICES; do
  check "$text.txt in Windows line ends" crlf_only "$WORK/zip/$folder/$text.txt"
done
# Debian's mingw-w64 GCC says only 12 of itself (12-posix, __GNUC_MINOR__ 0): its package says
# which 12 it is.
mingw_gcc=$(debian_upstream g++-mingw-w64-x86-64-posix)
mingw_crt=$(printf '#include <_mingw.h>\n__MINGW64_VERSION_STR\n' |
  x86_64-w64-mingw32-g++-posix -E -P -x c++ - 2>/dev/null | tail -n 1 | tr -d '" ')
check "the bill of materials: what kartyas.exe links in, at the toolchain's versions, each supplier" \
  sbom_holds "$WORK/zip/$folder/kartyas.spdx.json" "libstdc++=$mingw_gcc" "libgcc=$mingw_gcc" \
  "libssp=$mingw_gcc" "mingw-w64-crt=$mingw_crt" "winpthreads=$mingw_crt"
OBJDUMP=x86_64-w64-mingw32-objdump
if command -v "$OBJDUMP" >/dev/null; then
  echo "  kartyas.exe: $(stat -c %s "$exe") bytes; $(stat -c %s "$WORK/zip/$folder/kartyas.debug") of debug data beside it"
  check "kartyas.exe is stripped" grep -q "no symbols" <(x86_64-w64-mingw32-nm "$exe" 2>&1)
  check "kartyas.exe has stack cookies" grep -q "__stack_chk_fail" <(x86_64-w64-mingw32-nm "$WORK/zip/$folder/kartyas.debug")
  check "kartyas.exe has no link time in its header" \
    grep -q "Time/Date.*1970" <(x86_64-w64-mingw32-objdump -p "$exe")
  # The resource types at the top of its resource directory: 0x0e an icon group, 0x10 version
  # information, 0x18 a manifest.
  types=$("$OBJDUMP" -p "$exe" | sed -n 's/^[0-9a-f]\{3\}   Entry: ID: 0x0000\(..\),.*/\1/p' | tr '\n' ' ')
  check "its resources: an icon, version information and a manifest" \
    bash -c "[[ '$types' == *0e* && '$types' == *10* && '$types' == *18* ]]"
  # The widths in its icon group (0 stands for 256): 16 and 32 for lists and the taskbar, 24 for
  # 150 % scaling, 48 for large icons, 256 for Explorer's largest views.
  check "its icon has images of 16, 24, 32, 48 and 256 px" equals "$(icon_widths "$exe")" "16 24 32 48 0"
  resources=$(strings -el "$exe")
  check "its version resource carries the project's version" \
    bash -c "grep -A1 -x FileVersion <<<\"\$1\" | grep -qx '$VERSION'" _ "$resources"
  check "its version resource describes it" grep -q "^kartyas: card-set demonstration" <<<"$resources"
  check "its manifest names the Windows versions it supports" grep -q "supportedOS" <(strings "$exe")
fi
if [ -x "$WINE" ]; then
  export WINEPREFIX=${WINEPREFIX:-$(dirname "$RELEASE")/package-windows/wineprefix} WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml="
  # Text for a file or a pipe is in the console's code page (here none: the OEM one, 437),
  # with CR LF line ends.
  last=$("$WINE" "$exe" </dev/null 2>/dev/null | iconv -f CP437 | tr -d '\r' | tail -n 1)
  check "the zipped kartyas.exe runs its transcript to the end under Wine" \
    equals "${PIPESTATUS[0]} $last" "0 $closing"
  report=$("$WINE" "$exe" </dev/null 2>&1 >/dev/full | tr -d '\r')
  where=$(function_of_report x86_64-w64-mingw32-addr2line "$exe" "$report")
  check "a fault in the zipped kartyas.exe: its location, with kartyas.debug beside it, names a function" \
    test -n "$where" -a "$where" != "??"
  echo "  the report: $report; addr2line: $where"
  # README.txt's commands as a user types them in the zip's folder, each written to work in
  # Command Prompt and PowerShell alike (Wine has no PowerShell: its cmd runs them, each from a
  # batch file, which takes a line as typed).
  mapfile -t commands < <(tr -d '\r' <"$WORK/zip/$folder/README.txt" |
    sed -n 's/^    \(\.\\kartyas.*\|cmd \/c .*\)$/\1/p')
  check "README.txt shows how to start it, write the deal to a file and read it" \
    equals "${#commands[@]}" "4"
  for command in "${commands[@]}"; do
    printf '@%s\r\n' "$command" >"$WORK/zip/$folder/typed.cmd"
    (cd "$WORK/zip/$folder" && "$WINE" cmd /c typed.cmd </dev/null >"$WORK/said" 2>&1)
    check "README.txt's $command: status 0 in the zip's folder" equals "$?" "0"
  done
  check "and deal.txt holds the deal in the console's code page (437 here) with CR LF" \
    cmp "$WORK/zip/$folder/deal.txt" <(record_text | iconv -t CP437 | sed 's/$/\r/')
  "$(dirname "$WINE")/wineserver64" -k 2>/dev/null
fi

# ---- The web zip -----------------------------------------------------------------------------

web=kartyas-$VERSION-web
check "the web zip holds a folder $web with the page, its README, the license, the notices, the bill of materials" \
  equals "$(unzip -Z1 "$WEBZIP" | sort | tr '\n' ' ')" \
  "$web/ $web/LICENSE $web/README.txt $web/THIRD-PARTY-NOTICES $web/kartyas.html $web/kartyas.spdx.json "
check "$(basename "$WEBZIP"): in name order, no owners, at the release's time" zip_fixed "$WEBZIP"
unzip -q "$WEBZIP" -d "$WORK/web"
page=$WORK/web/$web/kartyas.html
check "its page is the built page" cmp -s "$page" "$(dirname "$RELEASE")/web/kartyas.html"
check "its page holds the program and xterm.js" \
  grep -q 'data:application/octet-stream;base64.*' "$page"
check "its page's footer carries the project's version" \
  grep -q "<footer id=\"version\">kartyas $VERSION</footer>" "$page"
emscripten=$(em++ --version | head -n 1 | grep -oE '[0-9]+\.[0-9]+\.[0-9]+')
libcxx=$(libcxx_release "$(echo '#include <version>' | em++ -dM -E -x c++ - 2>/dev/null |
  awk '$2 == "_LIBCPP_VERSION" { print $3 }')")
musl=$(head -n 1 "$(em-config EMSCRIPTEN_ROOT 2>/dev/null)/system/lib/libc/musl/VERSION")
xterm=$(node -p 'require(process.argv[1]).version' "$SOURCE/node_modules/@xterm/xterm/package.json")
check "the bill of materials: what the page holds, at the toolchain's versions, each supplier" \
  sbom_holds "$WORK/web/$web/kartyas.spdx.json" "xterm.js=$xterm/CONTAINS" "emscripten=$emscripten" \
  "musl=$musl" "libc++=$libcxx" "libc++abi=$libcxx"
# Every file the README names (a word with an extension, or one of the plain names) is there.
missing_named() {
  local name
  for name in $(grep -oE '\b([A-Za-z0-9_.-]+\.(html|txt|json|md|png|svg)|LICENSE|THIRD-PARTY-NOTICES)\b' "$1" | sort -u); do
    [ -e "$(dirname "$1")/$name" ] || echo "$name"
  done
}
check "its README names no file that the zip does not hold" \
  equals "$(missing_named "$WORK/web/$web/README.txt")" ""

# ---- The source tarball ------------------------------------------------------------------------

# Unpacked where the npm registry cannot be reached, `make test` leaves the page's suite out with
# a note, or fails when the page's suite is required (CI).
mkdir "$WORK/src"
tar -xzf "$RELEASE/kartyas-$VERSION.tar.gz" -C "$WORK/src"
offline() {  # REQUIRE_WEB
  env -u KARTYAS_REQUIRE_WEB ${1:+KARTYAS_REQUIRE_WEB=$1} npm_config_registry=http://127.0.0.1:1/ \
    npm_config_fetch_retries=0 make -C "$WORK/src/kartyas-$VERSION" --no-print-directory \
    test-web-where-possible 2>&1
}
out=$(offline)
check "from the tarball, offline: the page's suite left out, with a note" \
  equals "$? $(tail -n 1 <<<"$out" | grep -o 'Web page test left out')" "0 Web page test left out"
required_fails() { ! offline 1 >/dev/null; }
check "... and an error where the page's suite is required" required_fails
# A newcomer's first command there compiles the program and runs it, and builds no test.
src=$WORK/src/kartyas-$VERSION
last=$(LC_ALL=C.UTF-8 make -C "$src" --no-print-directory run </dev/null 2>&1 | tail -n 1)
check "from the tarball, make run: the program runs to its end" equals "$last" "$closing"
check "... and no test is built" equals "$(find "$src/build" -path '*/tests/*' -type f -executable)" ""

# ---- Every package the same version, and the sums -------------------------------------------

for f in "$DEB" "$ZIP" "$WEBZIP"; do
  check "$(basename "$f") is named with the project's version" grep -q "$VERSION" <<<"$(basename "$f")"
done
# What the README's release steps publish, all in one folder, and SHA256SUMS of them as a
# downloader checks it there.
arch=$(dpkg-deb -f "$DEB" Architecture)
check "the release folder holds every file a release publishes, and nothing else" \
  equals "$(ls "$RELEASE" | tr '\n' ' ')" "$(printf '%s ' SHA256SUMS \
    "kartyas-$VERSION-web.zip" "kartyas-$VERSION-windows-x86_64-debug.zip" \
    "kartyas-$VERSION-windows-x86_64.zip" "kartyas-$VERSION.tar.gz" \
    "kartyas-dbgsym_${VERSION}_$arch.deb" "kartyas_${VERSION}_$arch.deb" | tr ' ' '\n' |
    LC_ALL=C sort | sed '/^$/d' | tr '\n' ' ')"
check "sha256sum -c SHA256SUMS in the release folder: every file OK" \
  bash -c "cd '$RELEASE' && sha256sum --strict -c SHA256SUMS"
check "SHA256SUMS names every file but itself, by its bare name" \
  equals "$(awk '{ print $2 }' "$RELEASE/SHA256SUMS" | LC_ALL=C sort | tr '\n' ' ')" \
  "$(ls "$RELEASE" | grep -vx SHA256SUMS | LC_ALL=C sort | tr '\n' ' ')"

summary
