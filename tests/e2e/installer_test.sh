#!/usr/bin/env bash
# The setup program in a fresh Wine prefix of its own (never the shared test
# prefix), both ways to install, silently: for everyone it puts the built
# saver into the system folder and writes the Apps and Features entry under
# HKLM; just for me it puts it into the user's local programs folder, with
# the entry under HKCU, and writes nowhere else; each uninstaller takes away
# what its install made, and nothing of the other, clears the user's screen
# saver only when it names that saver, and puts back the screen-saver values
# its install changed. Installing the other way replaces the first copy; a
# moved install's uninstaller refuses, says so through `_?=`, and removes
# the entry left pointing at nothing. Each file names itself in its
# VERSIONINFO.
# A build of the setup that sees no administrator rights where Wine gives
# them shows the way for everyone asking an elevated copy of itself, and
# the default of a silent run without them.
#   installer_test.sh <horalux-setup.exe> <horalux.scr> <version> <prefix dir> <icon.ico> <map.bmp>
set -uo pipefail
setup="$(realpath "$1")"
scr="$(realpath "$2")"
version="$3"
root="$(cd "$(dirname "$0")/../.." && pwd)"
. "$root/tools/xvfb.sh"
. "$root/tools/release-common.sh"
. "$root/tools/project.conf"
WINEPREFIX="$(realpath -m "$4")"
export WINEPREFIX
icon="$(realpath "$5")"
map="$(realpath "$6")"
# No display: a silent setup opens no window, and nothing it does can then
# take the foreground from the tests beside it.
unset DISPLAY
trap 'wineserver -k >/dev/null 2>&1' EXIT

. "$root/tests/e2e/check.sh"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Horalux'
desktop_key='HKCU\Control Panel\Desktop'
# The data of one value as `reg query` prints it, or nothing (status 1).
value() {
  wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' |
    awk -v n="$2" '$1 == n { sub(/^[ \t]*[^ \t]+[ \t]+[^ \t]+[ \t]+/, ""); print; found = 1 } END { exit !found }'
}
# Runs a Windows program and waits until every process of the prefix ended
# (the uninstaller hands over to a copy of itself and returns at once).
run() { wine "$@" </dev/null >/dev/null 2>&1; local rc=$?; wineserver -w; return $rc; }

rm -rf "$WINEPREFIX"
horalux_wine_env "$root"
wineserver -w
sysdir="$WINEPREFIX/drive_c/windows/system32"
installed="$sysdir/horalux.scr"
folder="$WINEPREFIX/drive_c/Program Files/Horalux"
uninstaller="$folder/uninstall.exe"
[ -d "$sysdir" ] || { echo "wineboot made no prefix at $WINEPREFIX"; exit 1; }

echo "== silent install, another saver chosen"
wine reg add "$desktop_key" /v SCRNSAVE.EXE /t REG_SZ /d 'C:\windows\system32\other.scr' /f >/dev/null 2>&1
check "setup /S ends with 0" run "$setup" /S
check "the system folder holds the built file" cmp -s "$installed" "$scr"
check "the uninstaller is in place" test -f "$uninstaller"
windows_text "$root/LICENSE" "$WINEPREFIX/LICENSE.txt"
windows_text "$root/THIRD-PARTY" "$WINEPREFIX/THIRD-PARTY.txt"
check "the licence texts lie beside it, as Notepad shows them (BOM, Windows line ends)" \
  cmp -s "$folder/LICENSE.txt" "$WINEPREFIX/LICENSE.txt"
check "the third-party notices too" cmp -s "$folder/THIRD-PARTY.txt" "$WINEPREFIX/THIRD-PARTY.txt"
check "DisplayName" test "$(value "$uninstall_key" DisplayName)" = "Horalux screen saver"
check "DisplayVersion is $version" test "$(value "$uninstall_key" DisplayVersion)" = "$version"
check "Publisher is the copyright holder" test "$(value "$uninstall_key" Publisher)" = "The Horalux developers"
for v in URLInfoAbout HelpLink; do
  check "$v is the project's page" test "$(value "$uninstall_key" $v)" = "$PROJECT_URL_DEFAULT"
done
install_date="$(value "$uninstall_key" InstallDate)"
check "InstallDate ($install_date) is today" \
  test "$install_date" = "$(date +%Y%m%d)" -o "$install_date" = "$(date -d yesterday +%Y%m%d)"
# The name that follows a VERSIONINFO key among the file's UTF-16 strings.
version_value() { strings -el "$1" | grep -A1 -xF "$2" | sed -n 2p; }
check "the uninstaller describes itself" test "$(version_value "$uninstaller" FileDescription)" = "Horalux screen saver uninstaller"
check "the uninstaller's OriginalFilename" test "$(version_value "$uninstaller" OriginalFilename)" = "uninstall.exe"
check "the setup describes itself" test "$(version_value "$setup" FileDescription)" = "Horalux screen saver setup"
check "the setup's OriginalFilename" test "$(version_value "$setup" OriginalFilename)" = "horalux-$version-setup.exe"
check "DisplayIcon names the installed file" \
  test "$(value "$uninstall_key" DisplayIcon)" = 'C:\windows\system32\horalux.scr,0'
size_kb=$(( $(printf '%d' "$(value "$uninstall_key" EstimatedSize)") ))
file_kb=$(( $(cat "$installed" "$folder/"* | wc -c) / 1024 ))
check "EstimatedSize ($size_kb KB) is the whole install's size ($file_kb KB)" \
  test "$size_kb" -ge "$file_kb" -a "$size_kb" -le $((file_kb + 1))
check "UninstallString" \
  test "$(value "$uninstall_key" UninstallString)" = '"C:\Program Files\Horalux\uninstall.exe"'
check "QuietUninstallString" \
  test "$(value "$uninstall_key" QuietUninstallString)" = '"C:\Program Files\Horalux\uninstall.exe" /S'
check "the chosen saver stays" \
  test "$(value "$desktop_key" SCRNSAVE.EXE)" = 'C:\windows\system32\other.scr'

check "ScreenSaveActive is left alone" bash -c "! wine reg query '$desktop_key' /v ScreenSaveActive >/dev/null 2>&1"

echo "== silent install over it, making Horalux the saver"
wine reg add "$desktop_key" /v ScreenSaveActive /t REG_SZ /d 0 /f >/dev/null 2>&1
wine reg delete "$desktop_key" /v ScreenSaveTimeOut /f >/dev/null 2>&1
check "setup /S /ALLUSERS /SAVER ends with 0" run "$setup" /S /ALLUSERS /SAVER
check "the system folder still holds the built file" cmp -s "$installed" "$scr"
check "SCRNSAVE.EXE names the installed file by its short path" \
  test "$(value "$desktop_key" SCRNSAVE.EXE)" = 'C:\windows\system32\horalux.scr'
check "ScreenSaveActive is 1" test "$(value "$desktop_key" ScreenSaveActive)" = 1
check "a missing timeout is set (600 s)" test "$(value "$desktop_key" ScreenSaveTimeOut)" = 600
wine reg add "$desktop_key" /v ScreenSaveTimeOut /t REG_SZ /d 120 /f >/dev/null 2>&1
check "setup /S /SAVER again ends with 0" run "$setup" /S /SAVER
check "a timeout already set stays" test "$(value "$desktop_key" ScreenSaveTimeOut)" = 120

echo "== silent uninstall"
check "uninstall /S ends with 0" run "$uninstaller" /S
check "the saver is gone" test ! -e "$installed"
check "the entry is gone" bash -c "! wine reg query '$uninstall_key' >/dev/null 2>&1"
check "SCRNSAVE.EXE naming Horalux is cleared" bash -c "! wine reg query '$desktop_key' /v SCRNSAVE.EXE >/dev/null 2>&1"
check "the uninstaller is gone" test ! -e "$uninstaller"
check "ScreenSaveActive is 0 now that no saver is chosen" test "$(value "$desktop_key" ScreenSaveActive)" = 0
check "its folder is gone" test ! -e "$folder"

echo "== uninstall with another saver chosen"
run "$setup" /S
wine reg add "$desktop_key" /v SCRNSAVE.EXE /t REG_SZ /d 'C:\windows\system32\other.scr' /f >/dev/null 2>&1
check "uninstall /S ends with 0" run "$uninstaller" /S
check "the saver is gone" test ! -e "$installed"
check "another chosen saver stays" \
  test "$(value "$desktop_key" SCRNSAVE.EXE)" = 'C:\windows\system32\other.scr'

check "ScreenSaveActive stays as it was" test "$(value "$desktop_key" ScreenSaveActive)" = 0

echo "== just for me, without administrator rights"
# Wine gives every process administrator rights, so what is checked is
# what such a run relies on: the setup asks Windows for none, and a
# per-user install writes nothing a user without them could not write.
check "the setup's manifest asks for no elevation" grep -aq 'level="asInvoker"' "$setup"
check "the setup's manifest is DPI-aware" grep -aq '<dpiAware[^>]*>true</dpiAware>' "$setup"
user_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Horalux'
local_dir="$(wine cmd /c echo '%LOCALAPPDATA%' 2>/dev/null | tr -d '\r')"
user_folder="$(winepath -u "$local_dir\\Programs\\Horalux" 2>/dev/null)"
user_saver="$user_folder/horalux.scr"
user_uninstaller="$user_folder/uninstall.exe"
check "the local programs folder is not there before" test ! -e "$(dirname "$user_folder")"
wine reg export 'HKLM\Software' "$WINEPREFIX/hklm-before.reg" >/dev/null 2>&1
touch "$WINEPREFIX/before-user-install"
wine reg add "$desktop_key" /v SCRNSAVE.EXE /t REG_SZ /d 'C:\windows\system32\other.scr' /f >/dev/null 2>&1
check "setup /S /CURRENTUSER /SAVER ends with 0" run "$setup" /S /CURRENTUSER /SAVER
check "the user's folder holds the built file" cmp -s "$user_saver" "$scr"
check "the uninstaller and licence texts beside it" \
  test -f "$user_uninstaller" -a -f "$user_folder/LICENSE.txt" -a -f "$user_folder/THIRD-PARTY.txt"
check "nothing in the system folder" test ! -e "$installed"
check "nothing in Program Files" test ! -e "$folder"
changed="$(find "$WINEPREFIX/drive_c/windows" "$WINEPREFIX/drive_c/Program Files" -newer "$WINEPREFIX/before-user-install" -type f 2>/dev/null)"
check "no file written under the Windows folder or Program Files${changed:+: $changed}" test -z "$changed"
wine reg export 'HKLM\Software' "$WINEPREFIX/hklm-after.reg" >/dev/null 2>&1
check "HKLM\\Software unchanged" cmp -s "$WINEPREFIX/hklm-before.reg" "$WINEPREFIX/hklm-after.reg"
check "no entry under HKLM" bash -c "! wine reg query '$uninstall_key' >/dev/null 2>&1"
check "the entry under HKCU: DisplayName" test "$(value "$user_key" DisplayName)" = "Horalux screen saver"
check "DisplayVersion is $version" test "$(value "$user_key" DisplayVersion)" = "$version"
check "DisplayIcon names the installed file" test "$(value "$user_key" DisplayIcon)" = "$local_dir\\Programs\\Horalux\\horalux.scr,0"
check "UninstallString" test "$(value "$user_key" UninstallString)" = "\"$local_dir\\Programs\\Horalux\\uninstall.exe\""
check "QuietUninstallString" test "$(value "$user_key" QuietUninstallString)" = "\"$local_dir\\Programs\\Horalux\\uninstall.exe\" /S"
short="$(value "$desktop_key" SCRNSAVE.EXE)"
check "SCRNSAVE.EXE ($short) names the user's file" test "$(winepath -u "$short" 2>/dev/null)" -ef "$user_saver"
check "ScreenSaveActive is 1" test "$(value "$desktop_key" ScreenSaveActive)" = 1

echo "== installing the other way replaces the first, and keeps the choice of it"
check "setup /S /ALLUSERS ends with 0" run "$setup" /S /ALLUSERS
check "the system folder holds the built file" cmp -s "$installed" "$scr"
check "the user's copy is gone" test ! -e "$user_folder"
check "its entry is gone" bash -c "! wine reg query '$user_key' >/dev/null 2>&1"
check "one entry, under HKLM" test "$(value "$uninstall_key" DisplayName)" = "Horalux screen saver"
check "the user's saver is now the system folder's copy" \
  test "$(value "$desktop_key" SCRNSAVE.EXE)" = 'C:\windows\system32\horalux.scr'
check "setup /S /CURRENTUSER ends with 0" run "$setup" /S /CURRENTUSER
check "the user's folder holds the built file" cmp -s "$user_saver" "$scr"
check "the copy for everyone is gone" test ! -e "$installed" -a ! -e "$folder"
check "its entry is gone" bash -c "! wine reg query '$uninstall_key' >/dev/null 2>&1"
check "one entry, under HKCU" test "$(value "$user_key" DisplayName)" = "Horalux screen saver"
short="$(value "$desktop_key" SCRNSAVE.EXE)"
check "the user's saver ($short) is now the user's copy" test "$(winepath -u "$short" 2>/dev/null)" -ef "$user_saver"

echo "== both ways at once: each uninstaller removes only its own"
# Both at once only as a setup older than the replacing one leaves them:
# the user's entry is out of sight while the other way installs.
beside() {  # beside <setup args>: installs for everyone beside the user's copy
  wine reg export "$user_key" "$WINEPREFIX/user-entry.reg" /y </dev/null >/dev/null 2>&1
  wine reg delete "$user_key" /f >/dev/null 2>&1
  run "$setup" "$@"
  local rc=$?
  wine reg import "$WINEPREFIX/user-entry.reg" >/dev/null 2>&1
  return $rc
}
check "setup /S /ALLUSERS ends with 0" beside /S /ALLUSERS
check "uninstall for everyone /S ends with 0" run "$uninstaller" /S
check "the system folder's saver is gone" test ! -e "$installed"
check "the HKLM entry is gone" bash -c "! wine reg query '$uninstall_key' >/dev/null 2>&1"
check "the user's saver stays" cmp -s "$user_saver" "$scr"
check "the HKCU entry stays" test "$(value "$user_key" DisplayName)" = "Horalux screen saver"
check "the user's choice of the user's saver stays" test "$(value "$desktop_key" SCRNSAVE.EXE)" = "$short"
check "setup /S /ALLUSERS again ends with 0" beside /S /ALLUSERS

echo "== silent uninstall just for me"
check "uninstall /S ends with 0" run "$user_uninstaller" /S
check "the user's folder is gone" test ! -e "$user_folder"
check "the local programs folder the setup made is gone" test ! -e "$(dirname "$user_folder")"
check "the HKCU entry is gone" bash -c "! wine reg query '$user_key' >/dev/null 2>&1"
check "SCRNSAVE.EXE naming it is cleared" bash -c "! wine reg query '$desktop_key' /v SCRNSAVE.EXE >/dev/null 2>&1"
check "ScreenSaveActive is 0" test "$(value "$desktop_key" ScreenSaveActive)" = 0
check "the install for everyone stays" cmp -s "$installed" "$scr"
check "its entry stays" test "$(value "$uninstall_key" DisplayName)" = "Horalux screen saver"
check "uninstall for everyone /S ends with 0" run "$uninstaller" /S
check "and then nothing is left" test ! -e "$installed" -a ! -e "$folder"

echo "== an uninstaller moved elsewhere removes nothing"
run "$setup" /S /ALLUSERS
mkdir -p "$WINEPREFIX/drive_c/elsewhere"
cp "$uninstaller" "$WINEPREFIX/drive_c/elsewhere/uninstall.exe"
run "$WINEPREFIX/drive_c/elsewhere/uninstall.exe" /S
check "the saver stays" cmp -s "$installed" "$scr"
check "the entry stays" test "$(value "$uninstall_key" DisplayName)" = "Horalux screen saver"
run "$uninstaller" /S

echo "== a moved install: its uninstaller refuses, says so, and removes the dead entry"
run "$setup" /S /CURRENTUSER
mkdir -p "$WINEPREFIX/drive_c/moved"
mv "$user_folder" "$WINEPREFIX/drive_c/moved/Horalux"
check "uninstall /S _?=<its folder> reports the refusal (2)" \
  bash -c "wine 'C:\\moved\\Horalux\\uninstall.exe' /S '_?=C:\\moved\\Horalux' </dev/null >/dev/null 2>&1; test \$? -eq 2"
wineserver -w
check "the entry pointing at nothing is gone" bash -c "! wine reg query '$user_key' >/dev/null 2>&1"
check "the moved files stay, for the user to delete" test -f "$WINEPREFIX/drive_c/moved/Horalux/horalux.scr"
rm -rf "$WINEPREFIX/drive_c/moved"

echo "== uninstalling puts back the screen-saver values the install changed"
# The switch on and no saver (as a new profile has it): back to that.
wine reg add "$desktop_key" /v ScreenSaveActive /t REG_SZ /d 1 /f >/dev/null 2>&1
wine reg delete "$desktop_key" /v SCRNSAVE.EXE /f >/dev/null 2>&1
run "$setup" /S /CURRENTUSER /SAVER
check "uninstall just for me /S ends with 0" run "$user_uninstaller" /S
check "no saver, as before" bash -c "! wine reg query '$desktop_key' /v SCRNSAVE.EXE >/dev/null 2>&1"
check "ScreenSaveActive is back to 1" test "$(value "$desktop_key" ScreenSaveActive)" = 1
# Another saver chosen before, the switch off, no timeout.
touch "$sysdir/before.scr"
wine reg add "$desktop_key" /v SCRNSAVE.EXE /t REG_SZ /d 'C:\windows\system32\before.scr' /f >/dev/null 2>&1
wine reg add "$desktop_key" /v ScreenSaveActive /t REG_SZ /d 0 /f >/dev/null 2>&1
wine reg delete "$desktop_key" /v ScreenSaveTimeOut /f >/dev/null 2>&1
check "setup /S /SAVER ends with 0" run "$setup" /S /ALLUSERS /SAVER
check "it made Horalux the saver" test "$(value "$desktop_key" SCRNSAVE.EXE)" = 'C:\windows\system32\horalux.scr'
check "uninstall /S ends with 0" run "$uninstaller" /S
check "the saver chosen before is back" test "$(value "$desktop_key" SCRNSAVE.EXE)" = 'C:\windows\system32\before.scr'
check "ScreenSaveActive is back to 0" test "$(value "$desktop_key" ScreenSaveActive)" = 0
check "the timeout it set is gone again" bash -c "! wine reg query '$desktop_key' /v ScreenSaveTimeOut >/dev/null 2>&1"
check "its notes are gone" bash -c "! wine reg query 'HKCU\Software\Horalux' >/dev/null 2>&1"
rm -f "$sysdir/before.scr"

echo "== without administrator rights, for everyone: an elevated copy installs"
bash "$root/tools/installer.sh" "$scr" "$WINEPREFIX/setup-as-user.exe" "$version" "$icon" "$map" \
  -DPRETEND_NO_ADMIN >"$WINEPREFIX/makensis.log" 2>&1 || cat "$WINEPREFIX/makensis.log"
as_user="$WINEPREFIX/setup-as-user.exe"
wine reg add "$desktop_key" /v SCRNSAVE.EXE /t REG_SZ /d 'C:\windows\system32\other.scr' /f >/dev/null 2>&1
check "setup /S /ALLUSERS /SAVER ends with 0" run "$as_user" /S /ALLUSERS /SAVER
check "the system folder holds the built file" cmp -s "$installed" "$scr"
check "the HKLM entry is written" test "$(value "$uninstall_key" DisplayName)" = "Horalux screen saver"
check "the user's saver is Horalux" test "$(value "$desktop_key" SCRNSAVE.EXE)" = 'C:\windows\system32\horalux.scr'
check "its uninstaller /S ends with 0" run "$uninstaller" /S
check "the saver is gone" test ! -e "$installed" -a ! -e "$folder"
check "the HKLM entry is gone" bash -c "! wine reg query '$uninstall_key' >/dev/null 2>&1"
echo "== without administrator rights, silent without a way: just for me"
check "setup /S ends with 0" run "$as_user" /S
check "the user's folder holds the built file" cmp -s "$user_saver" "$scr"
check "nothing in the system folder" test ! -e "$installed"
check "its uninstaller /S ends with 0" run "$user_uninstaller" /S
check "the user's folder is gone" test ! -e "$user_folder"

checks_done
