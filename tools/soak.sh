#!/usr/bin/env bash
# The long run: the saver full screen under Wine on a SIZE screen (default
# 1920x1080) at DPI (default 96; SIZE=3840x2160 DPI=192 for 200 %) for
# MINUTES (default 30, 50 above 96 dpi), its resident memory (VmRSS), GDI
# objects and CPU sampled every INTERVAL seconds (30).
#   soak.sh                 runs it, prints the samples, judges them
#   soak.sh judge FILE      judges a file of samples, one a line: RSS in KiB,
#                           and the GDI objects after it if counted
#
# "Memory grows" is judged on the samples after the warm-up (WARMUP_MINUTES,
# default 10, 30 above 96 dpi): at 96 dpi the map picture is shown straight
# from the mapped executable, so its pages become resident as the band
# brings them on screen, up to the whole 18 MB after one trip round the band
# (5006 px at 10 px a second, about 8.5 minutes); then the heap has settled
# too. Above 96 dpi the map is decoded whole at the start, but the lines'
# shapes kept for the hand tick (up to 4096, some 10 MB at 200 %, emptied
# when full) and the hands' cells (a 64-pixel square bitmap each where the
# hands and the band's place on screen need one: about 230 GDI objects at
# the start at 200 %, 600 after ten minutes) reach their working size only
# after twenty minutes and more. The
# median of their last third against the median of their first third. The
# run fails when the last third's median is higher by more than the margin,
# MARGIN_KB (default 1024) or 1 % of the first third's median, whichever is
# larger, or the GDI objects' by more than GDI_MARGIN (default 64). Medians,
# so that a passing spike (a repaint, a GC-like trim by the heap) neither
# fails nor hides a steady climb. It also fails when the saver ends before
# the time is up, or when fewer than six samples follow the warm-up.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
# The file to judge is named from the caller's folder.
if [ "${1:-}" = judge ]; then set -- judge "$(realpath -m "${2:?file of samples}")"; fi
cd "$root"

SIZE="${SIZE:-1920x1080}"
DPI="${DPI:-96}"
if [ "$DPI" -gt 96 ]; then scaled_warmup=30; else scaled_warmup=10; fi
WARMUP_MINUTES="${WARMUP_MINUTES:-$scaled_warmup}"
MINUTES="${MINUTES:-$(( WARMUP_MINUTES + 20 ))}"
INTERVAL="${INTERVAL:-30}"
MARGIN_KB="${MARGIN_KB:-1024}"
GDI_MARGIN="${GDI_MARGIN:-64}"

# judge FILE: prints the verdict; exit 0 flat, 1 grows, 2 too few samples.
judge() {
  local warmup_samples=$(( (WARMUP_MINUTES * 60 + INTERVAL - 1) / INTERVAL ))
  awk -v skip="$warmup_samples" -v margin="$MARGIN_KB" -v gdimargin="$GDI_MARGIN" '
    function median(a, lo, hi,   n, i, j, t, b) {
      n = 0
      for (i = lo; i <= hi; i++) b[++n] = a[i]
      for (i = 2; i <= n; i++) {          # insertion sort: a few dozen values
        t = b[i]
        for (j = i - 1; j >= 1 && b[j] > t; j--) b[j + 1] = b[j]
        b[j + 1] = t
      }
      return n % 2 ? b[(n + 1) / 2] : (b[n / 2] + b[n / 2 + 1]) / 2
    }
    NF && $1 ~ /^[0-9]+$/ {
      all++
      if (all > skip) { s[++n] = $1 + 0; if ($2 ~ /^[0-9]+$/) g[++ng] = $2 + 0 }
    }
    END {
      if (n < 6) {
        printf "soak: %d samples after a warm-up of %d: too few to judge\n", n, skip
        exit 2
      }
      third = int(n / 3)
      first = median(s, 1, third)
      last = median(s, n - third + 1, n)
      allowed = margin > first / 100 ? margin : first / 100
      printf "soak: after warm-up %d samples; median of first third %d KiB, of last third %d KiB, growth %d KiB (allowed %d)\n", \
        n, first, last, last - first, allowed
      grows = last - first > allowed
      if (ng == n) {
        gfirst = median(g, 1, third)
        glast = median(g, n - third + 1, n)
        printf "soak: GDI objects, median of first third %d, of last third %d, growth %d (allowed %d)\n", \
          gfirst, glast, glast - gfirst, gdimargin
        if (glast - gfirst > gdimargin) { print "soak: GDI objects grow"; grows = 1 }
      }
      if (last - first > allowed) print "soak: memory grows"
      if (grows) exit 1
      print "soak: memory flat"
    }' "$1"
}

if [ "${1:-}" = judge ]; then
  judge "${2:?file of samples}"
  exit $?
fi

. tools/xvfb.sh
scr="$root/build/win32/horalux.scr"
[ -f "$scr" ] || { echo "soak: no $scr (make build first)" >&2; exit 1; }
# A prefix of its own: a test run in the same worktree ends its wineserver
# (and so every program in that prefix) when it finishes.
export WINEPREFIX="${WINEPREFIX:-$root/build/soak/wineprefix}"
out="$root/build/soak"
mkdir -p "$out"
samples="$out/rss-$(date +%Y%m%d-%H%M%S).txt"

saver=""
cleanup() {
  if [ -n "$saver" ]; then kill "$saver" 2>/dev/null || true; fi
  wineserver -k >/dev/null 2>&1 || true
  horalux_stop_xvfb
}
trap cleanup EXIT
horalux_start_xvfb "${SIZE}x24"
horalux_wine_env "$root"
wineserver -p >/dev/null 2>&1 || true
wine cmd /c exit </dev/null >/dev/null 2>&1 || true
# Wine gives the monitor the density of LogPixels; the prefix is the soak's own.
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$DPI" /f >/dev/null 2>&1

# A copy: a rebuild during the run must not change the program under it.
cp "$scr" "$out/horalux.scr"
built_probe="$root/build/win32/tests/e2e/process_probe.exe"
rm -f "$out/process_probe.exe"
if [ -f "$built_probe" ]; then cp "$built_probe" "$out/process_probe.exe"; fi
# wine execs its loader in place, so this process id is the saver's own.
wine "$out/horalux.scr" /s </dev/null >"$out/saver.log" 2>&1 &
saver=$!
hz="$(getconf CLK_TCK)"
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }
# The saver's GDI objects, counted from another Wine process (when built).
probe="$out/process_probe.exe"
gdi_objects() {
  [ -f "$probe" ] || return 0
  wine "$probe" horalux.scr 2>/dev/null | tr -d '\r' | awk '{ for (i = 1; i < NF; i++) if ($i == "gdi") print $(i + 1) }'
}

total=$(( MINUTES * 60 / INTERVAL ))
echo "soak: horalux.scr /s for $MINUTES min on $DISPLAY ($SIZE at $DPI dpi), pid $saver, a sample every $INTERVAL s"
: >"$samples"
sleep 2
prev="$(cpu_ticks "$saver")"
for i in $(seq 1 "$total"); do
  sleep "$INTERVAL"
  if ! kill -0 "$saver" 2>/dev/null; then
    echo "soak: the saver ended after $(( (i - 1) * INTERVAL )) s" >&2
    wait "$saver" 2>/dev/null || true
    saver=""
    exit 1
  fi
  now="$(cpu_ticks "$saver")"
  rss="$(rss_kb "$saver")"
  gdi="$(gdi_objects)"
  echo "$rss $gdi" >>"$samples"
  awk -v t=$(( i * INTERVAL )) -v r="$rss" -v d=$(( now - prev )) -v hz="$hz" -v iv="$INTERVAL" -v g="${gdi:--}" \
    'BEGIN { printf "soak: t=%5d s  rss=%7d KiB  gdi=%5s  cpu=%5.1f %%\n", t, r, g, 100 * d / (hz * iv) }'
  prev="$now"
done
echo "soak: samples in $samples"
judge "$samples"
