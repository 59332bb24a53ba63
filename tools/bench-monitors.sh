#!/usr/bin/env bash
# Resident memory of the running saver (horalux.scr /s) with two monitors
# against one, on the same kind of display (Xorg with the dummy driver): the
# primary 1920x1080 alone, then with a 1280x1024 monitor left of it. Each
# figure is read once the run has settled; the ratio is what counts.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
. tools/xorg-multi.sh
# Not the test rig's prefix: a test run may be using it on another display.
export HORALUX_MULTI_PREFIX="$root/build/bench/wineprefix-multi"
trap horalux_stop_xorg_multi EXIT
warm="${HORALUX_BENCH_WARMUP:-8}"

measure() {  # prints "VmRSS VmHWM" in kB for one run on the given layout
  local layout="$1"
  horalux_start_xorg_multi "$root" "$layout"
  (
    export DISPLAY="$HORALUX_MULTI_DISPLAY" WINEPREFIX="$HORALUX_MULTI_PREFIX"
    horalux_wine_env "$root"
    wine "$root/build/win32/horalux.scr" /s &
    local wine_pid=$! saver=""
    for _ in $(seq 100); do
      # Ours only: other runs of the saver may be going on.
      saver="$(pgrep -n -f "^$root/build/win32/horalux\.scr" || true)"
      [ -n "$saver" ] && break
      sleep 0.1
    done
    [ -n "$saver" ] || saver=$wine_pid
    sleep "$warm"
    rss=$(awk '/^VmRSS/ {print $2}' "/proc/$saver/status")
    hwm=$(awk '/^VmHWM/ {print $2}' "/proc/$saver/status")
    xdotool key q
    rc=0
    wait "$wine_pid" || rc=$?
    echo "$rss $hwm $rc"
  )
  horalux_stop_xorg_multi
}

read -r rss1 hwm1 rc1 < <(measure one)
read -r rss2 hwm2 rc2 < <(measure two)
echo "Saver memory with one and with two monitors (VmRSS after ${warm} s, VmHWM), kB:"
printf '  one monitor  (1920x1080)            VmRSS %8d  VmHWM %8d  exit %s\n' "$rss1" "$hwm1" "$rc1"
printf '  two monitors (+1280x1024 left of it) VmRSS %8d  VmHWM %8d  exit %s\n' "$rss2" "$hwm2" "$rc2"
awk -v a="$rss1" -v b="$rss2" 'BEGIN { printf "  two against one: VmRSS ratio %.2f, %+.1f MB\n", b / a, (b - a) / 1024 }'
