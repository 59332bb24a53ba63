#!/usr/bin/env bash
# The setup's pages walked through as a user would, at one DPI, in a fresh
# Wine prefix on a display of its own: the welcome page names the product
# and version, the licence page shows LICENSE whole, the page of the ways
# to install says what "just for me" means for the screen-saver list, the
# finish page has "make Horalux my screen saver" ticked and "open the
# screen-saver settings" not, and Finish makes Horalux the saver and tells
# the running programs (the screen-saver switch through the system, and
# the changed desktop settings) without a sign-out. Then the
# uninstaller's pages name where the saver really is, and it removes it.
# The user's name is 35 characters long, so the folder names on the pages
# are long: every text must show whole above the controls below it.
# A screenshot of every page is left in <work dir>/shots.
#   setup_pages_test.sh <horalux-setup.exe> <version> <window_texts.exe> <settings_listener.exe>
#                       <dpi> <work dir>
set -uo pipefail
setup="$(realpath "$1")"
version="$2"
texts="$(realpath "$3")"
listener="$(realpath "$4")"
dpi="$5"
work="$(realpath -m "$6")"
root="$(cd "$(dirname "$0")/../.." && pwd)"
. "$root/tools/xvfb.sh"

. "$root/tests/e2e/check.sh"

rm -rf "$work"
mkdir -p "$work/shots"
WINEPREFIX="$work/prefix"
export WINEPREFIX
# Wine names the prefix's user after the Unix one.
user_name="Maximiliane Theodora Wolkensteinova"
export USER="$user_name" LOGNAME="$user_name"
HORALUX_FORCE_XVFB=1 horalux_start_xvfb 1600x1200x24 || exit 1
trap 'wineserver -k >/dev/null 2>&1; horalux_stop_xvfb' EXIT
horalux_wine_env "$root"
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1
wineserver -w

# The texts of the window's visible controls, one per line:
# class, id, check state, text (tab-separated).
list() { wine "$texts" "$1" list 2>/dev/null | tr -d '\r'; }
# Waits until the window shows a control with this text.
wait_for() {  # wait_for <title> <text>
  local i
  for ((i = 0; i < 120; i++)); do
    list "$1" | cut -f4 | grep -qF -- "$2" && return 0
    sleep 0.5
  done
  return 1
}
shot() { import -display "$DISPLAY" -window root png:- 2>/dev/null | convert - -trim +repage "$work/shots/$1.png"; }
state_of() { list "$1" | awk -F'\t' -v t="$2" '$4 == t { print $3 }'; }
# Waits until the control with this text is in that check state.
wait_state() {  # wait_state <title> <text> <0 or 1>
  local i
  for ((i = 0; i < 40; i++)); do
    [ "$(state_of "$1" "$2")" = "$3" ] && return 0
    sleep 0.25
  done
  return 1
}
squeeze() { tr -s ' \t\r\n' ' ' | sed 's/^ //; s/ $//'; }

title="Horalux $version Setup"
wine "$setup" </dev/null >/dev/null 2>&1 &

echo "== welcome ($dpi dpi)"
check "the welcome page shows" wait_for "$title" "Welcome to Horalux $version"
check "it says what Horalux is" wait_for "$title" "Horalux is a screen saver"
check "the branding is ours" wait_for "$title" "Horalux $version"
check "no packager's build string" bash -c "! wine '$texts' '$title' list 2>/dev/null | grep -q 'Nullsoft Install System'"
shot 1-welcome
wine "$texts" "$title" click 1 >/dev/null 2>&1

echo "== licence"
check "the licence page shows" wait_for "$title" "Horalux is free software under the MIT License:"
shown="$(list "$title" | awk -F'\t' '$1 ~ /RichEdit/ { print $4 }' | squeeze)"
check "it shows LICENSE whole" test "$shown" = "$(squeeze <"$root/LICENSE")"
check "it says where the licence texts will be" \
  wait_for "$title" "The setup puts it and LICENSE.txt in the install folder; the last page opens that folder."
shot 2-licence
wine "$texts" "$title" click 1 >/dev/null 2>&1

echo "== the ways to install"
all_text="For &everyone who uses this computer (needs administrator rights)"
user_text="Just for &me (no administrator rights needed)"
check "the page shows" wait_for "$title" "$user_text"
check "for everyone is chosen at first" test "$(state_of "$title" "$all_text")" = 1
check "it says what the list shows" wait_for "$title" "the screen-saver list of the settings shows only the savers of the Windows system folder"
shot 3-ways
wine "$texts" "$title" check "$user_text" >/dev/null 2>&1
check "just for me is chosen" wait_state "$title" "$user_text" 1
check "and for everyone not" wait_state "$title" "$all_text" 0
shot 3-ways-just-for-me
wine "$texts" "$title" click 1 >/dev/null 2>&1

echo "== install"
check "the install page ends" wait_for "$title" "Completed"
shot 4-install
wine "$texts" "$title" click 1 >/dev/null 2>&1

echo "== finish"
check "the finish page shows" wait_for "$title" "Horalux is installed"
check "make Horalux my screen saver is ticked" test "$(state_of "$title" "Make Horalux my screen saver")" = 1
check "open the screen-saver settings is not" test "$(state_of "$title" "Open the screen-saver settings")" = 0
local_dir="$(wine cmd /c echo '%LOCALAPPDATA%' 2>/dev/null | tr -d '\r')"
check "it names the user's folder" wait_for "$title" "Horalux is installed for you in $local_dir\\Programs\\Horalux."
check "the user's long name is in it" grep -qF "$user_name" <<<"$local_dir"
fits="$(wine "$texts" "$title" fits "Horalux is installed for you in" 2>/dev/null | tr -d '\r')"
fits_rc=$?
check "its text shows whole above the check boxes${fits:+: $fits}" test "$fits_rc" -eq 0
check "it offers the folder with the licence texts" wait_for "$title" "Open the folder with the licence texts"
shot 5-finish
wine "$listener" 8 "$work/broadcasts.txt" </dev/null >/dev/null 2>&1 &
for ((i = 0; i < 40; i++)); do [ -e "$work/broadcasts.txt" ] && break; sleep 0.25; done
wine "$texts" "$title" click 1 >/dev/null 2>&1
wineserver -w
user_folder="$(winepath -u "$local_dir\\Programs\\Horalux" 2>/dev/null)"
check "the saver is in the user's folder" test -f "$user_folder/horalux.scr"
saver="$(wine reg query 'HKCU\Control Panel\Desktop' /v SCRNSAVE.EXE 2>/dev/null | tr -d '\r' | awk '$1 == "SCRNSAVE.EXE" { print $3 }')"
check "Finish made it the screen saver ($saver)" test "$(winepath -u "$saver" 2>/dev/null)" -ef "$user_folder/horalux.scr"
# 17: SPI_SETSCREENSAVEACTIVE.
check "the screen-saver switch reached the running programs" grep -q $'^17\t' "$work/broadcasts.txt"
check "and the change of the desktop settings" grep -qF $'0\tControl Panel\\Desktop' "$work/broadcasts.txt"

echo "== the uninstaller"
untitle="Horalux $version Uninstall"
wine "$user_folder/uninstall.exe" </dev/null >/dev/null 2>&1 &
check "the confirm page shows" wait_for "$untitle" "Horalux, installed for you, will be removed"
check "it names where the saver is" test "$(list "$untitle" | awk -F'\t' '$2 == 1000 { print $4 }')" = "$local_dir\\Programs\\Horalux\\horalux.scr"
shot 6-uninstall-confirm
wine "$texts" "$untitle" click 1 >/dev/null 2>&1
check "the uninstall page ends" wait_for "$untitle" "Completed"
shot 7-uninstall-done
wine "$texts" "$untitle" click 1 >/dev/null 2>&1
wineserver -w
check "the user's folder is gone" test ! -e "$user_folder"

checks_done
