#!/usr/bin/env bash
# Writes the jpeg_bmp seed corpus: small JPEGs of each kind made here with
# ImageMagick and libjpeg-turbo's tools, each behind the three option bytes
# that the fuzz target reads first (see fuzz_jpeg_bmp.cpp). Run it again
# only to change the seeds; its output is committed.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out="$here/corpus/jpeg_bmp"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$out"
rm -f "$out"/*.bin

# Pictures with edges and colour, so that every stage has work to do.
convert -size 32x24 gradient:'#d04010-#1060e0' \( -size 32x24 pattern:checkerboard -negate \) \
  -compose multiply -composite "$tmp/colour.ppm"
convert -size 3x5 xc:'#20a040' -fill '#f0e000' -draw 'point 1,2' "$tmp/small.ppm"

# seed NAME OPTION-BYTES(hex) JPEG-FILE
seed() { { printf '%b' "$(printf '%s' "$2" | sed 's/../\\x&/g')"; cat "$3"; } >"$out/$1.bin"; }

cjpeg -quality 75 -outfile "$tmp/baseline.jpg" "$tmp/colour.ppm"
cjpeg -quality 90 -sample 1x1 -restart 1 -outfile "$tmp/444-restart.jpg" "$tmp/colour.ppm"
cjpeg -sample 2x1 -optimize -outfile "$tmp/422-optimized.jpg" "$tmp/colour.ppm"
cjpeg -progressive -outfile "$tmp/progressive.jpg" "$tmp/colour.ppm"
cjpeg -arithmetic -outfile "$tmp/arithmetic.jpg" "$tmp/colour.ppm"
cjpeg -arithmetic -progressive -outfile "$tmp/arithmetic-progressive.jpg" "$tmp/colour.ppm"
cjpeg -grayscale -outfile "$tmp/grey.jpg" "$tmp/colour.ppm"
cjpeg -grayscale -progressive -arithmetic -outfile "$tmp/grey-progressive-arithmetic.jpg" "$tmp/colour.ppm"
cjpeg -sample 1x1 -outfile "$tmp/small.jpg" "$tmp/small.ppm"
# Grey progressive with each AC coefficient a band of its own (64 scans)
# and then bit refinements of the first ones: SCANS scans in all, 64 to 127.
grey_scans() {
  local n="$1" k
  {
    echo "0: 0 0 0 0;"
    for k in $(seq 1 63); do echo "0: $k $k 0 1;"; done
    for k in $(seq 1 $((n - 64))); do echo "0: $k $k 1 0;"; done
  } >"$tmp/scans-$n.txt"
  cjpeg -grayscale -scans "$tmp/scans-$n.txt" -outfile "$tmp/grey-$n-scans.jpg" "$tmp/colour.ppm"
}
grey_scans 64
grey_scans 65
wrjpgcom -comment "Horalux seed" "$tmp/baseline.jpg" >"$tmp/comment.jpg"
convert "$tmp/colour.ppm" -units PixelsPerCentimeter -density 28 -quality 80 "$tmp/density-cm.jpg"
convert "$tmp/colour.ppm" -colorspace CMYK -quality 80 "$tmp/cmyk.jpg"

# Option bytes: flags, colours/DCT/dither, progress step.
#   0b0a  256 colours, integer DCT, Floyd-Steinberg, every 10 %
#   010b  true colour, fast processing (the map pictures' options)
#   0218  grey output, 16 colours, float DCT, ordered dither
#   0804  one pass, 256 colours, fast integer DCT, no dither
#   100b  the progress handler throws
seed baseline-256colours 000a0a "$tmp/baseline.jpg"
seed baseline-truecolour-fast 010b0a "$tmp/baseline.jpg"
seed baseline-16colours-ordered 001803 "$tmp/baseline.jpg"
seed 444-restart-truecolour 000b05 "$tmp/444-restart.jpg"
seed 422-optimized-onepass-nosmooth 0c0400 "$tmp/422-optimized.jpg"
seed progressive-256colours 000a0a "$tmp/progressive.jpg"
seed progressive-truecolour-float 0011ff "$tmp/progressive.jpg"
seed arithmetic-256colours 000a0a "$tmp/arithmetic.jpg"
seed arithmetic-progressive-truecolour 010b19 "$tmp/arithmetic-progressive.jpg"
seed grey-truecolour 000b0a "$tmp/grey.jpg"
seed grey-16colours 021803 "$tmp/grey.jpg"
seed grey-progressive-arithmetic 000a0a "$tmp/grey-progressive-arithmetic.jpg"
seed colour-as-grey 020b0a "$tmp/baseline.jpg"
seed small-3x5-truecolour 000b01 "$tmp/small.jpg"
seed comment-256colours-throwing 100a0a "$tmp/comment.jpg"
seed density-cm-truecolour 000b0a "$tmp/density-cm.jpg"
seed cmyk-truecolour 000b0a "$tmp/cmyk.jpg"
# At the fuzz target's scan limit, and one past it.
seed grey-64-scans 000b0a "$tmp/grey-64-scans.jpg"
seed grey-65-scans 000b0a "$tmp/grey-65-scans.jpg"
seed truncated-baseline 000b0a <(head -c 300 "$tmp/baseline.jpg")
ls -l "$out"
