#!/usr/bin/env bash
# Starts the saver under Wine with the given host arguments (default /s).
# With no display, runs it on a virtual one for a few seconds, takes a
# screenshot and prints its path: HORALUX_RUN_SIZE is that display's size
# (default 1920x1080), HORALUX_RUN_DPI the density Wine gives every monitor
# for the run (LogPixels, put back afterwards), HORALUX_RUN_SECONDS how long
# it runs before the screenshot (default 8).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
. tools/xvfb.sh
scr="$root/build/win32/horalux.scr"
args=("$@"); [ ${#args[@]} -eq 0 ] && args=(/s)
if [ -n "${DISPLAY:-}" ]; then
  horalux_wine_env "$root"
  exec wine "$scr" "${args[@]}"
fi
size="${HORALUX_RUN_SIZE:-1920x1080}" dpi="${HORALUX_RUN_DPI:-}"
[[ "$size" =~ ^[0-9]+x[0-9]+$ ]] || { echo "HORALUX_RUN_SIZE: WIDTHxHEIGHT, not '$size'" >&2; exit 2; }
[[ -z "$dpi" || "$dpi" =~ ^[0-9]+$ ]] || { echo "HORALUX_RUN_DPI: a number, not '$dpi'" >&2; exit 2; }
desktop='HKCU\Control Panel\Desktop'
saved_dpi=""
restore_dpi() {
  [ -n "$dpi" ] || return 0
  if [ -n "$saved_dpi" ]; then
    wine reg add "$desktop" /v LogPixels /t REG_DWORD /d "$saved_dpi" /f >/dev/null 2>&1 || true
  else
    wine reg delete "$desktop" /v LogPixels /f >/dev/null 2>&1 || true
  fi
}
trap 'wineserver -k >/dev/null 2>&1 || true; restore_dpi; wineserver -k >/dev/null 2>&1 || true; horalux_stop_xvfb' EXIT
horalux_start_xvfb "${size}x24"
horalux_wine_env "$root"
# A wineserver of this prefix still running from another display would mix
# that display's X windows into ours: end it.
wineserver -k >/dev/null 2>&1 || true
wineserver -w >/dev/null 2>&1 || true
if [ -n "$dpi" ]; then
  saved_dpi="$(wine reg query "$desktop" /v LogPixels 2>/dev/null | awk '/LogPixels/ {print $3}' | tr -d '\r' || true)"
  wine reg add "$desktop" /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null
  wineserver -w
fi
wine "$scr" "${args[@]}" &
pid=$!
sleep "${HORALUX_RUN_SECONDS:-8}"
mkdir -p build/screenshots
shot="$root/build/screenshots/run-$(date +%Y%m%d-%H%M%S)-$size${dpi:+-${dpi}dpi}.png"
import -window root "$shot"
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
echo "screenshot: $shot"
