#!/usr/bin/env bash
# A display of two monitors for the multi-monitor tests: Xorg with the dummy
# video driver and Xinerama, a 1920x1080 primary and a 1280x1024 monitor left
# of it (Wine puts that one at -1280,0). Xvfb cannot do this: with +xinerama
# both of its screens lie at 0,0 and Wine sees one monitor. 32-bit Wine also
# needs libxinerama1:i386, or it always reports one monitor.
#
# Sourced: horalux_start_xorg_multi ROOT [two|one] sets HORALUX_MULTI_DISPLAY
# and starts the rig's own Wine prefix (HORALUX_MULTI_PREFIX, by default
# build/win32/wineprefix-multi); horalux_stop_xorg_multi ends both.
# Run:     tools/xorg-multi.sh run COMMAND...  runs COMMAND with DISPLAY and
#          WINEPREFIX of the rig, starting a private one (of the layout
#          HORALUX_XORG_LAYOUT, "two" by default) when HORALUX_MULTI_DISPLAY
#          is not set.
. "$(dirname "${BASH_SOURCE[0]}")/xvfb.sh"
HORALUX_XORG_PID=""
HORALUX_XORG_DIR=""

# The server's flags, Xinerama $1 (on or off); no input devices, no blanking.
horalux_xorg_server_flags() {
  cat <<CONF
Section "ServerFlags"
  Option "Xinerama" "$1"
  Option "AutoAddDevices" "false"
  Option "AutoAddGPU" "false"
  Option "AllowMouseOpenFail" "true"
  Option "DontVTSwitch" "true"
  Option "BlankTime" "0"
  Option "StandbyTime" "0"
  Option "SuspendTime" "0"
  Option "OffTime" "0"
EndSection
CONF
}

# $1: "two" (the default) or "one", the primary alone on the same kind of
# server, to compare against; "big", a 7680x4320 primary with a 3840x2160
# monitor left of it and a 2560x1440 one right of it (for a desk at 400 %);
# "randr", one screen whose RandR outputs Wine can lay out itself (below).
horalux_xorg_multi_conf() {
  local layout="${1:-two}"
  if [ "$layout" = randr ]; then
    horalux_xorg_randr_conf
    return
  fi
  horalux_xorg_server_flags on
  # name, width x height, modeline timings
  local screens
  if [ "$layout" = big ]; then
    screens="primary 7680 4320 1000.00 7680 7688 7720 7800 4320 4321 4324 4330
left 3840 2160 533.25 3840 3888 3920 4000 2160 2163 2168 2222
right 2560 1440 241.50 2560 2608 2640 2720 1440 1443 1448 1481"
  else
    screens="primary 1920 1080 148.50 1920 2008 2052 2200 1080 1084 1089 1125
left 1280 1024 108.00 1280 1328 1440 1688 1024 1025 1028 1066"
  fi
  local name w h clock t ram
  while read -r name w h clock t; do
    # Kilobytes for the frame buffer, at least the 32 MB the small ones had.
    ram=$(( (w * h * 4 + 1023) / 1024 + 1024 ))
    [ "$ram" -ge 32768 ] || ram=32768
    cat <<CONF
Section "Device"
  Identifier "$name-card"
  Driver "dummy"
  VideoRam $ram
EndSection
Section "Monitor"
  Identifier "$name-monitor"
  HorizSync 5.0 - 1000.0
  VertRefresh 5.0 - 200.0
  Modeline "${w}x${h}" $clock $t +hsync +vsync
EndSection
Section "Screen"
  Identifier "$name-screen"
  Device "$name-card"
  Monitor "$name-monitor"
  DefaultDepth 24
  SubSection "Display"
    Depth 24
    Modes "${w}x${h}"
    Virtual $w $h
  EndSubSection
EndSection
CONF
  done <<<"$screens"
  echo 'Section "ServerLayout"'
  echo '  Identifier "monitors"'
  echo '  Screen 0 "primary-screen"'
  case "$layout" in
    two) echo '  Screen 1 "left-screen" LeftOf "primary-screen"' ;;
    big)
      echo '  Screen 1 "left-screen" LeftOf "primary-screen"'
      echo '  Screen 2 "right-screen" RightOf "primary-screen"'
      ;;
  esac
  echo 'EndSection'
}

# One screen of the dummy driver with four RandR outputs (DUMMY0 the
# primary, 1920x1080; DUMMY1 to DUMMY3 connected but off), each with the
# modes 1920x1080, 1600x900, 1280x1024 and the portrait 1080x1920, in a
# frame buffer of up to 4480x3072. Wine lists the four as displays and
# lays them out itself through ChangeDisplaySettingsEx. (RandR does not
# work beside Xinerama, so this server has none.)
horalux_xorg_randr_conf() {
  horalux_xorg_server_flags off
  cat <<'CONF'
Section "Device"
  Identifier "card"
  Driver "dummy"
  VideoRam 65536
  Option "Monitor-DUMMY0" "monitor"
  Option "Monitor-DUMMY1" "monitor"
  Option "Monitor-DUMMY2" "monitor"
  Option "Monitor-DUMMY3" "monitor"
EndSection
Section "Monitor"
  Identifier "monitor"
  HorizSync 5.0 - 1000.0
  VertRefresh 5.0 - 200.0
  Modeline "1920x1080" 148.50 1920 2008 2052 2200 1080 1084 1089 1125 +hsync +vsync
  Modeline "1600x900" 108.00 1600 1624 1704 1800 900 901 904 1000 +hsync +vsync
  Modeline "1280x1024" 108.00 1280 1328 1440 1688 1024 1025 1028 1066 +hsync +vsync
  Modeline "1080x1920" 148.50 1080 1084 1089 1125 1920 2008 2052 2200 +hsync +vsync
EndSection
Section "Screen"
  Identifier "screen"
  Device "card"
  Monitor "monitor"
  DefaultDepth 24
  SubSection "Display"
    Depth 24
    Modes "1920x1080"
    Virtual 4480 3072
  EndSubSection
EndSection
CONF
}

# The dummy driver reports an output connected once it has shown a mode:
# each of DUMMY1 to DUMMY3 is given the modes, shown once and switched off.
horalux_connect_randr_outputs() {
  local o m
  for o in DUMMY1 DUMMY2 DUMMY3; do
    for m in 1920x1080 1600x900 1280x1024 1080x1920; do
      DISPLAY="$HORALUX_MULTI_DISPLAY" xrandr --addmode "$o" "$m" || return 1
    done
    DISPLAY="$HORALUX_MULTI_DISPLAY" xrandr --output "$o" --mode 1280x1024 --right-of DUMMY0 || return 1
    DISPLAY="$HORALUX_MULTI_DISPLAY" xrandr --output "$o" --off || return 1
  done
  # A query probes the outputs again: Wine reads the outputs as last probed.
  DISPLAY="$HORALUX_MULTI_DISPLAY" xrandr --query >/dev/null
}

horalux_start_xorg_multi() {
  local root="$1" layout="${2:-two}"
  HORALUX_XORG_DIR="$(mktemp -d /tmp/horalux-xorg.XXXXXX)"
  chmod 755 "$HORALUX_XORG_DIR"
  mkdir -p "$HORALUX_XORG_DIR/conf.d"
  horalux_xorg_multi_conf "$layout" >"$HORALUX_XORG_DIR/xorg.conf"
  chmod 644 "$HORALUX_XORG_DIR/xorg.conf"
  : >"$HORALUX_XORG_DIR/display"
  # Root would make Xorg take a virtual terminal; the dummy driver needs no
  # privileges, so run it as nobody then.
  local as=()
  if [ "$(id -u)" -eq 0 ]; then as=(setpriv --reuid=65534 --regid=65534 --clear-groups); chmod 777 "$HORALUX_XORG_DIR"; fi
  # -displayfd: the server picks a free number itself and writes it once it
  # accepts clients, so parallel runs cannot race for one.
  "${as[@]}" Xorg -displayfd 3 -config "$HORALUX_XORG_DIR/xorg.conf" -configdir "$HORALUX_XORG_DIR/conf.d" \
    -noreset -nolisten tcp -logfile "$HORALUX_XORG_DIR/xorg.log" \
    3>"$HORALUX_XORG_DIR/display" >/dev/null 2>&1 &
  HORALUX_XORG_PID=$!
  local n=""
  for _ in $(seq 200); do
    n="$(tr -dc 0-9 <"$HORALUX_XORG_DIR/display")"
    [ -n "$n" ] && break
    kill -0 "$HORALUX_XORG_PID" 2>/dev/null || break
    sleep 0.05
  done
  if [ -z "$n" ]; then
    echo "Xorg with two dummy monitors did not start; its log:" >&2
    tail -20 "$HORALUX_XORG_DIR/xorg.log" >&2 2>/dev/null || true
    return 1
  fi
  export HORALUX_MULTI_DISPLAY=":$n"
  if [ "$layout" = randr ]; then horalux_connect_randr_outputs || return 1; fi
  horalux_multi_wine_env "$root"
}

# A Wine prefix of its own: one wineserver serves one X display.
horalux_multi_wine_env() {
  local root="$1"
  export HORALUX_MULTI_PREFIX="${HORALUX_MULTI_PREFIX:-$root/build/win32/wineprefix-multi}"
  (
    export DISPLAY="$HORALUX_MULTI_DISPLAY" WINEPREFIX="$HORALUX_MULTI_PREFIX"
    horalux_wine_env "$root"
    # Started here, not inside a test whose output pipe they would hold.
    wineserver -p >/dev/null 2>&1 || true
    wine cmd /c exit </dev/null >/dev/null 2>&1 || true
  )
}

horalux_stop_xorg_multi() {
  if [ -n "${HORALUX_MULTI_PREFIX:-}" ] && [ -n "$HORALUX_XORG_PID" ]; then
    WINEPREFIX="$HORALUX_MULTI_PREFIX" wineserver -k >/dev/null 2>&1 || true
  fi
  if [ -n "$HORALUX_XORG_PID" ]; then
    kill "$HORALUX_XORG_PID" 2>/dev/null || true
    wait "$HORALUX_XORG_PID" 2>/dev/null || true
    HORALUX_XORG_PID=""
  fi
  if [ -n "$HORALUX_XORG_DIR" ]; then rm -rf "$HORALUX_XORG_DIR"; HORALUX_XORG_DIR=""; fi
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -euo pipefail
  root="$(cd "$(dirname "$0")/.." && pwd)"
  case "${1:-}" in
    run)
      shift
      if [ -z "${HORALUX_MULTI_DISPLAY:-}" ]; then
        trap horalux_stop_xorg_multi EXIT
        horalux_start_xorg_multi "$root" "${HORALUX_XORG_LAYOUT:-two}"
      fi
      export DISPLAY="$HORALUX_MULTI_DISPLAY"
      export WINEPREFIX="${HORALUX_MULTI_PREFIX:-$root/build/win32/wineprefix-multi}"
      horalux_wine_env "$root"
      set +e
      "$@"
      rc=$?
      set -e
      exit $rc
      ;;
    *)
      echo "usage: $0 run COMMAND..." >&2
      exit 2
      ;;
  esac
fi
