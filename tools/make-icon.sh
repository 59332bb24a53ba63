#!/usr/bin/env bash
# Draws the program's icon (a small parchment clock) into an .ico file with
# sizes 256, 48, 32 and 16. Windows reads PNG frames only as 8-bit RGBA,
# so the depth is set to 8 (ImageMagick Q16 would write 16-bit channels).
set -euo pipefail
out="$1"
ticks=()
for i in $(seq 0 11); do
  read -r x1 y1 x2 y2 < <(awk -v i="$i" 'BEGIN { a = i * 3.14159265 / 6;
    printf "%d %d %d %d\n", 128 + 92 * sin(a), 128 - 92 * cos(a), 128 + 104 * sin(a), 128 - 104 * cos(a) }')
  ticks+=(-draw "line $x1,$y1 $x2,$y2")
done
convert -size 256x256 xc:none \
  -fill '#8a6a3a' -draw "circle 128,128 128,6" \
  -fill '#efe2c0' -stroke '#5a4020' -strokewidth 6 -draw "circle 128,128 128,20" \
  -stroke '#5a4020' -strokewidth 7 "${ticks[@]}" \
  -stroke '#3a2a14' -strokewidth 12 -draw "line 128,128 128,52" \
  -strokewidth 9 -draw "line 128,128 186,156" \
  -stroke none -fill '#9a2a1a' -draw "circle 128,128 128,142" \
  \( -clone 0 -resize 48x48 \) \( -clone 0 -resize 32x32 \) \( -clone 0 -resize 16x16 \) \
  -depth 8 -define png:format=png32 "$out"
