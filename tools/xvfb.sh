# shellcheck shell=bash
# The one display and Wine set-up, sourced by every script that runs Wine or
# needs a display: horalux_start_xvfb starts a private Xvfb when there is no
# display (or always, with HORALUX_FORCE_XVFB) and sets DISPLAY;
# horalux_stop_xvfb ends it; horalux_wine_env ROOT sets Wine's environment and
# makes the prefix (WINEPREFIX when set, else the test prefix) if missing.
#
# The scripts that make runs (test, run, bench, soak, fuzz) open with the
# same prologue:
#   set -euo pipefail
#   root="$(cd "$(dirname "$0")/.." && pwd)"
#   cd "$root"
# The build's helpers that take file arguments (installer.sh, sign.sh,
# check-pe.sh, make-icon.sh, libjpeg-turbo.sh) and the Wine runner stay in
# the caller's folder, so relative arguments and a test's working directory
# keep their meaning; the test scripts leave out -e, as they count their
# failed checks.
#
# Xvfb picks the display number itself (-displayfd): it takes the first one
# whose socket it can create and writes the number back once it accepts
# connections. Checking for a free number first and starting a server on it
# afterwards would let another server take that number in between, and the
# tests would then run on someone else's display.
# Kept when sourced again (xorg-multi.sh sources it too).
HORALUX_XVFB_PID="${HORALUX_XVFB_PID:-}"
horalux_stop_xvfb() {
  if [ -n "$HORALUX_XVFB_PID" ]; then
    kill "$HORALUX_XVFB_PID" 2>/dev/null || true
    wait "$HORALUX_XVFB_PID" 2>/dev/null || true
    HORALUX_XVFB_PID=""
  fi
}
horalux_start_xvfb() {
  local geometry="${1:-1920x1080x24}"
  if [ -n "${DISPLAY:-}" ] && [ -z "${HORALUX_FORCE_XVFB:-}" ]; then return 0; fi
  local dir n=""
  dir="$(mktemp -d)"
  mkfifo "$dir/displayfd"
  Xvfb -displayfd 3 -screen 0 "$geometry" -nolisten tcp 3>"$dir/displayfd" >/dev/null 2>&1 &
  HORALUX_XVFB_PID=$!
  # Ends with the number, or with nothing if the server dies first (its end
  # of the pipe closes).
  read -r -t 30 n <"$dir/displayfd" || true
  rm -rf "$dir"
  case "$n" in
    '' | *[!0-9]*)
      echo "Xvfb did not start" >&2
      horalux_stop_xvfb
      return 1
      ;;
  esac
  export DISPLAY=":$n"
}
horalux_wine_env() {
  local root="$1"
  export WINEPREFIX="${WINEPREFIX:-$root/build/win32/wineprefix}"
  export WINEARCH=win32
  export WINEDEBUG="${WINEDEBUG:--all}"
  # No Mono or Gecko install prompts: nothing here needs them.
  export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
  if [ ! -f "$WINEPREFIX/system.reg" ]; then
    mkdir -p "$WINEPREFIX"
    wineboot -i >/dev/null 2>&1 || true
  fi
  # The test display has no window manager: let Wine draw the window frames
  # itself and hide or close windows at once instead of waiting for one.
  if ! grep -q '"Managed"="N"' "$WINEPREFIX/user.reg" 2>/dev/null; then
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f >/dev/null 2>&1 || true
  fi
}
