#!/usr/bin/env bash
# Runs every test of both trees (native, and Windows under Wine) in one ctest
# run, so that it ends with one summary.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
. tools/xvfb.sh
trap 'wineserver -k >/dev/null 2>&1 || true; horalux_stop_xvfb' EXIT
horalux_start_xvfb 1920x1080x24
horalux_wine_env "$root"
# On a display of our own, a wineserver of this prefix still running from
# another display would mix that display's X windows into ours: end it.
if [ -n "$HORALUX_XVFB_PID" ]; then
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
fi
# One wineserver for the whole run instead of one per test.
wineserver -p >/dev/null 2>&1 || true
# Start Wine's own services now: started from inside a test they would hold
# on to that test's output pipe and ctest would wait for them.
wine cmd /c exit </dev/null >/dev/null 2>&1 || true

# A sanitizer build of the platform-free code: bad input must never crash it.
if [ ! -f build/native-san/CMakeCache.txt ]; then
  cmake -S . -B build/native-san -G Ninja -DCMAKE_BUILD_TYPE=Debug -DHORALUX_SANITIZE=ON >/dev/null
fi
cmake --build build/native-san -j "$(nproc)" --target horalux_sanitized_tests

cat > build/CTestTestfile.cmake <<'CTEST'
subdirs("native" "native-san" "win32")
CTEST
cd build
ctest --output-on-failure -j "${HORALUX_TEST_JOBS:-$(nproc)}" --timeout 300 "$@"
