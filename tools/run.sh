#!/usr/bin/env bash
# Starts the saver under Wine with the given host arguments (default /s).
# With no display, runs it on a virtual one for a few seconds, takes a
# screenshot and prints its path.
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
trap 'wineserver -k >/dev/null 2>&1 || true; horalux_stop_xvfb' EXIT
horalux_start_xvfb 1920x1080x24
horalux_wine_env "$root"
# A wineserver of this prefix still running from another display would mix
# that display's X windows into ours: end it.
wineserver -k >/dev/null 2>&1 || true
wineserver -w >/dev/null 2>&1 || true
wine "$scr" "${args[@]}" &
pid=$!
sleep "${HORALUX_RUN_SECONDS:-8}"
mkdir -p build/screenshots
shot="$root/build/screenshots/run-$(date +%Y%m%d-%H%M%S).png"
import -window root "$shot"
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
echo "screenshot: $shot"
