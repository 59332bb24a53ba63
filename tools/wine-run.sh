#!/usr/bin/env bash
# Runs a Windows program under Wine with the project's own prefix.
# Used by CMake as the cross-compiling emulator, so ctest drives the Windows
# tests too. Without a display it starts a private Xvfb for this one run.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
# No cd: the program runs in the folder ctest (or the caller) chose.
. "$root/tools/xvfb.sh"
trap horalux_stop_xvfb EXIT
horalux_start_xvfb 1920x1080x24
horalux_wine_env "$root"
set +e
wine "$@"
rc=$?
set -e
exit $rc
