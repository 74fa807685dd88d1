#!/usr/bin/env bash
# The Debian package built to use the C++ run-time as shared libraries, as a distribution may
# build it (-DKARTYAS_STATIC_CXX_RUNTIME=OFF): its bill of materials names exactly the libraries
# the program needs besides the C library, as needed, not linked in; its copyright file says the
# same; it depends on them; and it runs its transcript to the end.
# Usage: shared_runtime_test.sh BUILD_DIR   (a package preset's build with that option, packed)
set -u
BUILD=$(realpath "$1")
SOURCE=$(cd "$(dirname "$0")/../.." && pwd)
VERSION=$(cmake -P "$SOURCE/cmake/project_version.cmake")
DEB=$(ls "$BUILD"/kartyas_"$VERSION"_*.deb)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
. "$SOURCE/tests/check.sh"
. "$SOURCE/tests/e2e/deal.sh"

dpkg-deb -x "$DEB" "$WORK/deb"
program=$WORK/deb/usr/games/kartyas
last=$(LC_ALL=C.UTF-8 "$program" </dev/null | tail -n 1)
check "the program runs its transcript to the end" equals "${PIPESTATUS[0]} $last" "0 $(record_text | tail -n 1)"

# Each shared library the program needs, by the name its bill of materials gives it; the C
# library and its loader are the system's, not components.
needed=$(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' |
  grep -vE '^(libc|libm|ld-linux.*)\.so' | sed -E 's/\.so(\.[0-9]+)*$//' | LC_ALL=C sort | tr '\n' ' ')
sbom=$WORK/deb/usr/share/doc/kartyas/kartyas.spdx.json
dynamic=$(node -e 'const d = JSON.parse(require("fs").readFileSync(process.argv[1], "utf8"));
  const ids = d.relationships.filter((r) => r.relationshipType === "DYNAMIC_LINK").map((r) => r.relatedSpdxElement);
  console.log(d.packages.filter((p) => ids.includes(p.SPDXID)).map((p) => p.name).sort().join(" "));' "$sbom")
check "the bill of materials names every shared library the program needs ($needed)" \
  equals "$dynamic " "$needed"
version=$(g++ -dumpfullversion)
check "the bill of materials: each as needed, at the compiler's version, with its supplier" \
  node "$SOURCE/tests/package/sbom_check.mjs" "$sbom" "kartyas=$VERSION" \
  "libstdc++=$version/DYNAMIC_LINK" "libgcc_s=$version/DYNAMIC_LINK"
copyright=$(sed -n '/^Comment:/,/^$/p' "$WORK/deb/usr/share/doc/kartyas/copyright")
check "the copyright file says the run-time is shared, not linked in" \
  bash -c 'grep -q "shared" <<<"$1" && ! grep -q "links in" <<<"$1"' _ "$copyright"
depends=$(dpkg-deb -f "$DEB" Depends)
check "the package depends on the shared libraries ($depends)" \
  bash -c 'grep -q "libstdc++6" <<<"$1" && grep -q "libgcc-s1" <<<"$1"' _ "$depends"
summary
