# Sourced by the scripts: starts a private Xvfb when there is no display and
# stops it on exit. Sets DISPLAY.
HORALUX_XVFB_PID=""
horalux_stop_xvfb() { if [ -n "$HORALUX_XVFB_PID" ]; then kill "$HORALUX_XVFB_PID" 2>/dev/null || true; fi; }
horalux_start_xvfb() {
  local geometry="${1:-1920x1080x24}"
  if [ -n "${DISPLAY:-}" ] && [ -z "${HORALUX_FORCE_XVFB:-}" ]; then return 0; fi
  local n
  for n in $(seq 20 89); do
    if [ ! -e "/tmp/.X$n-lock" ]; then
      Xvfb ":$n" -screen 0 "$geometry" -nolisten tcp >/dev/null 2>&1 &
      HORALUX_XVFB_PID=$!
      export DISPLAY=":$n"
      for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$n" ] && return 0; sleep 0.1; done
      echo "Xvfb did not start on :$n" >&2; return 1
    fi
  done
  echo "no free display number" >&2; return 1
}
horalux_wine_env() {
  local root="$1"
  export WINEPREFIX="${WINEPREFIX:-$root/build/win32/wineprefix}"
  export WINEARCH=win32
  export WINEDEBUG="${WINEDEBUG:--all}"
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
