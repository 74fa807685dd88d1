#!/usr/bin/env bash
# Makes app/kartyas.ico again: the 16, 32 and 48 px images drawn pixel by pixel (taken from the
# icon as it is), and 24 px (150 % scaling) and 256 px (Explorer's large views, kept as PNG)
# drawn from the page's favicon, a white card with a red disc. Run by hand when the design
# changes; the build only reads the icon. Needs rsvg-convert (librsvg2-bin) and icotool
# (icoutils).
set -euo pipefail
cd "$(dirname "$0")"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for size in 16 32 48; do
  icotool -x -w "$size" -o "$work/$size.png" kartyas.ico
done
# 24 px on whole pixels, so that its edges stay sharp; 256 px as the favicon, its border a little
# thinner.
cat >"$work/24.svg" <<'SVG'
<svg xmlns='http://www.w3.org/2000/svg' width='24' height='24' viewBox='0 0 24 24'><rect x='3.5' y='1.5' width='17' height='21' rx='3' fill='#fff' stroke='#000'/><circle cx='12' cy='12' r='4.5' fill='#c00'/></svg>
SVG
cat >"$work/256.svg" <<'SVG'
<svg xmlns='http://www.w3.org/2000/svg' width='256' height='256' viewBox='0 0 16 16'><rect x='2' y='1' width='12' height='14' rx='2' fill='#fff' stroke='#000' stroke-width='0.75'/><circle cx='8' cy='8' r='3' fill='#c00'/></svg>
SVG
for size in 24 256; do rsvg-convert "$work/$size.svg" -o "$work/$size.png"; done
icotool -c -b 32 -o kartyas.ico "$work/16.png" "$work/24.png" "$work/32.png" "$work/48.png" -r "$work/256.png"
icotool -l kartyas.ico
