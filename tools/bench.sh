#!/usr/bin/env bash
# Benchmarks, not tests: each section measures one thing and prints its
# figures. Run after a build (make bench).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

# ---- JPEG decode: jpeg2bmp (the picture control's decoder and BMP output)
# against Debian's djpeg -bmp with the same switches, on 5006 x 1200 JPEGs:
# the map picture, and a plasma fractal with far more detail to decode.
# Runs alternate between the two programs; the figure is the ratio of the
# medians (below 1: jpeg2bmp is faster).
(
  runs="${HORALUX_BENCH_RUNS:-15}"
  tmp="$(mktemp -d)"
  trap 'rm -rf "$tmp"' EXIT
  pictures=()
  if [ -f build/map/horalux-map.bmp ]; then
    convert build/map/horalux-map.bmp -quality 90 "$tmp/map.jpg"
    pictures+=("$tmp/map.jpg")
  fi
  convert -size 5006x1200 -seed 1 plasma:fractal -quality 90 "$tmp/plasma.jpg"
  pictures+=("$tmp/plasma.jpg")

  median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
  elapsed() {  # milliseconds of one run of "$@"
    local t0=$EPOCHREALTIME
    "$@" >/dev/null 2>&1
    awk -v a="$t0" -v b="$EPOCHREALTIME" 'BEGIN {printf "%.3f\n", (b - a) * 1000}'
  }
  bench_case() {
    local jpeg="$1" name="$2" ours="$3" theirs="$4" a=() b=()
    for _ in $(seq "$runs"); do
      # shellcheck disable=SC2086
      a+=("$(elapsed build/native/jpeg2bmp "$jpeg" "$tmp/ours.bmp" $ours)")
      # shellcheck disable=SC2086
      b+=("$(elapsed djpeg -bmp $theirs -outfile "$tmp/theirs.bmp" "$jpeg")")
    done
    cmp -s "$tmp/ours.bmp" "$tmp/theirs.bmp" || echo "  $name: outputs differ" >&2
    local ma mb
    ma="$(printf '%s\n' "${a[@]}" | median)"
    mb="$(printf '%s\n' "${b[@]}" | median)"
    printf '  %-36s %12.1f %10.1f %7.2f\n' "$name" "$ma" "$mb" "$(awk -v a="$ma" -v b="$mb" 'BEGIN {print a / b}')"
  }
  for jpeg in "${pictures[@]}"; do
    echo "JPEG decode: $(basename "$jpeg"), $(identify -format '%w x %h' "$jpeg"), $(stat -c %s "$jpeg") bytes, $runs runs each"
    printf '  %-36s %12s %10s %7s\n' "options" "jpeg2bmp ms" "djpeg ms" "ratio"
    bench_case "$jpeg" "map values (true colour, fast)" "--colors true --dct int --dither fs --fast" "-dct int -dither fs -fast"
    bench_case "$jpeg" "true colour" "--colors true" "-dct int -dither fs"
    bench_case "$jpeg" "control defaults (256, two-pass FS)" "" "-colors 256 -dct int -dither fs"
  done
)
