#!/usr/bin/env bash
# Draws the setup's wizard picture (the left side of its welcome and finish
# pages) from the map picture: a tall slice around the large Roman-numeral
# dial, at 164 x 314 pixels and twice that for displays of 144 dpi and more.
# The slice is placed by fractions of the map, so a larger map gives the same
# picture, only sharper.
#   make-wizard-image.sh <map.bmp> <out.bmp> <out-2x.bmp>
set -euo pipefail
map="$1"
out="$2"
out2x="$3"
read -r w h < <(identify -format '%w %h\n' "$map")
# The slice's share of the map: the full height, and as wide as the
# picture's shape asks, starting 15.5 % in from the left.
slice_w=$(( h * 164 / 314 ))
left=$(( w * 155 / 1000 ))
mkdir -p "$(dirname "$out")" "$(dirname "$out2x")"
# NSIS shows only uncompressed 24-bit Windows bitmaps.
convert "$map" -crop "${slice_w}x${h}+${left}+0" +repage -resize '328x628!' -alpha off -type TrueColor "BMP3:$out2x"
convert "$out2x" -resize '164x314!' -alpha off -type TrueColor "BMP3:$out"
