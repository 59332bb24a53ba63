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

# ---- Display under Wine, on a private 1920x1080 display:
#  display_bench: CPU time of one hand tick and of one scrolling step with
#  its repaint, and the process's memory; then the saver itself (/s): CPU
#  share of the saver, Xvfb and wineserver once the credits are gone, its
#  resident memory, and exit code 0 after a typed key.
(
  . tools/xvfb.sh
  export HORALUX_FORCE_XVFB=1  # a display of known size, all to ourselves
  # A prefix of our own: a wineserver shared with runs on other displays
  # would mix up their X windows.
  export WINEPREFIX="${WINEPREFIX:-$root/build/bench/wineprefix}"
  trap 'wineserver -k >/dev/null 2>&1 || true; horalux_stop_xvfb' EXIT
  horalux_start_xvfb 1920x1080x24
  horalux_wine_env "$root"
  wineserver -p >/dev/null 2>&1 || true
  cmake --build build/win32 --target display_bench horalux >/dev/null
  map_win="$(winepath -w "$root/build/map/horalux-map.bmp" 2>/dev/null)"

  echo "Display: display_bench, ${HORALUX_BENCH_STEPS:-300} scroll steps per row"
  wine build/win32/tests/display/display_bench.exe "$map_win" "${HORALUX_BENCH_STEPS:-300}"

  echo "Display: horalux.scr /s"
  cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
  wine build/win32/horalux.scr /s &
  wine_pid=$!
  saver=""
  for _ in $(seq 100); do
    saver="$(pgrep -n -f 'horalux\.scr' || true)"
    [ -n "$saver" ] && break
    sleep 0.1
  done
  [ -n "$saver" ] || saver=$wine_pid
  server="$(pgrep -n -x wineserver || true)"
  warm="${HORALUX_BENCH_WARMUP:-7}" span="${HORALUX_BENCH_SECONDS:-10}"
  sleep "$warm"
  hz=$(getconf CLK_TCK)
  s0=$(cpu_ticks "$saver"); x0=$(cpu_ticks "$HORALUX_XVFB_PID"); w0=$(cpu_ticks "${server:-$saver}")
  sleep "$span"
  s1=$(cpu_ticks "$saver"); x1=$(cpu_ticks "$HORALUX_XVFB_PID"); w1=$(cpu_ticks "${server:-$saver}")
  share() { awk -v d="$1" -v hz="$hz" -v s="$span" 'BEGIN { printf "%5.1f %%", 100 * d / hz / s }'; }
  echo "  CPU over ${span} s after ${warm} s: saver $(share $((s1 - s0)))  Xvfb $(share $((x1 - x0)))  wineserver $(share $((w1 - w0)))"
  echo "  $(grep -E 'VmRSS|VmHWM' "/proc/$saver/status" | tr -s ' \t' ' ' | paste -sd ' ')"
  mkdir -p build/screenshots
  import -window root build/screenshots/bench-running.png
  xdotool key a
  rc=0
  wait "$wine_pid" || rc=$?
  echo "  exit code after a typed key: $rc"
  [ "$rc" -eq 0 ]
)

# ---- Memory of the run with two monitors against one (Xorg dummy displays).
bash tools/bench-monitors.sh
