#!/usr/bin/env bash
# Draws the program's icon, a small parchment clock, into an .ico file with
# the frames Windows asks for: 16, 20, 24, 32, 40, 48, 64 and 256 pixels.
# Every frame is drawn at its own size, not scaled down from the large one:
# below 48 pixels the ticks give way to a plain dial and the strokes widen,
# so that a 16-pixel icon still shows a clear dial and two hands.
# Windows reads PNG frames only as 8-bit RGBA, so the depth is set to 8
# (ImageMagick Q16 would write 16-bit channels).
#   make-icon.sh <out.ico> [<frames dir>]   (the frames dir keeps each PNG)
set -euo pipefail
out="$1"
keep="${2:-}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# frame <size> <ticks> <rim width> <tick width> <minute width> <hour width> <dot radius>
# Widths are in pixels of that frame; lengths are fractions of its radius.
frame() {
  local s="$1" ticks="$2" rim="$3" tickw="$4" minw="$5" hourw="$6" dot="$7"
  local draw=()
  local c r dial
  c=$(awk -v s="$s" 'BEGIN { printf "%.2f", s / 2 }')
  r=$(awk -v s="$s" 'BEGIN { printf "%.2f", s / 2 - (s >= 48 ? s / 40 : 0.5) }')
  dial=$(awk -v r="$r" -v w="$rim" 'BEGIN { printf "%.2f", r - w }')
  draw+=(-fill '#8a6a3a' -stroke none -draw "circle $c,$c $c,$(awk -v c="$c" -v r="$r" 'BEGIN { print c - r }')")
  draw+=(-fill '#efe2c0' -stroke '#5a4020' -strokewidth "$(awk -v s="$s" 'BEGIN { print (s >= 48 ? s / 42 : 1) }')"
         -draw "circle $c,$c $c,$(awk -v c="$c" -v d="$dial" 'BEGIN { print c - d }')")
  if [ "$ticks" -gt 0 ]; then
    local i
    for ((i = 0; i < ticks; i++)); do
      draw+=(-stroke '#5a4020' -strokewidth "$tickw" -draw "line $(awk -v i="$i" -v n="$ticks" -v c="$c" -v d="$dial" \
        'BEGIN { a = i * 6.2831853 / n; printf "%.2f,%.2f %.2f,%.2f", c + 0.78 * d * sin(a), c - 0.78 * d * cos(a),
                                                c + 0.92 * d * sin(a), c - 0.92 * d * cos(a) }')")
    done
  fi
  # The minute hand at 12, the hour hand a little past 4: the pose of the
  # large icon, readable at any size.
  draw+=(-stroke '#3a2a14' -strokewidth "$minw" -draw "line $c,$c $c,$(awk -v c="$c" -v d="$dial" 'BEGIN { printf "%.2f", c - 0.72 * d }')")
  draw+=(-strokewidth "$hourw" -draw "line $c,$c $(awk -v c="$c" -v d="$dial" \
    'BEGIN { a = 2.1; printf "%.2f,%.2f", c + 0.52 * d * sin(a), c - 0.52 * d * cos(a) }')")
  if [ "$dot" != 0 ]; then
    draw+=(-stroke none -fill '#9a2a1a' -draw "circle $c,$c $c,$(awk -v c="$c" -v d="$dot" 'BEGIN { print c - d }')")
  fi
  convert -size "${s}x${s}" xc:none "${draw[@]}" -depth 8 "PNG32:$work/$s.png"
}

#     size ticks rim tick minute hour dot
frame 16   0     1.5 0    1.6    2    0
frame 20   0     2   0    1.8    2.2  0
frame 24   4     2   1    2      2.5  0
frame 32   4     2.5 1.2  2.4    3    1.2
frame 40   12    3   1    2.6    3.4  1.5
frame 48   12    3.5 1.4  3      4    2
frame 64   12    4.5 2    4      5    2.6
frame 256  12    14  7    9      12   14

sizes=(16 20 24 32 40 48 64 256)
frames=()
for s in "${sizes[@]}"; do frames+=("$work/$s.png"); done
convert "${frames[@]}" -depth 8 -define png:format=png32 "$out"
if [ -n "$keep" ]; then
  mkdir -p "$keep"
  cp "${frames[@]}" "$keep/"
fi
