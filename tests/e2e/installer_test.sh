#!/usr/bin/env bash
# The setup program in a fresh Wine prefix of its own (never the shared test
# prefix): a silent install puts the built saver into the system folder and
# writes the Apps and Features entry; a silent uninstall takes both away and
# clears the user's screen saver only when it names Horalux.
#   installer_test.sh <horalux-setup.exe> <horalux.scr> <version> <prefix dir>
set -uo pipefail
setup="$(realpath "$1")"
scr="$(realpath "$2")"
version="$3"
root="$(cd "$(dirname "$0")/../.." && pwd)"
. "$root/tools/xvfb.sh"
WINEPREFIX="$(realpath -m "$4")"
export WINEPREFIX
# No display: a silent setup opens no window, and nothing it does can then
# take the foreground from the tests beside it.
unset DISPLAY
trap 'wineserver -k >/dev/null 2>&1' EXIT

failures=0
check() {  # check "what" command...
  local what="$1"; shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}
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
uninstaller="$WINEPREFIX/drive_c/Program Files/Horalux/uninstall.exe"
[ -d "$sysdir" ] || { echo "wineboot made no prefix at $WINEPREFIX"; exit 1; }

echo "== silent install, another saver chosen"
wine reg add "$desktop_key" /v SCRNSAVE.EXE /t REG_SZ /d 'C:\windows\system32\other.scr' /f >/dev/null 2>&1
check "setup /S ends with 0" run "$setup" /S
check "the system folder holds the built file" cmp -s "$installed" "$scr"
check "the uninstaller is in place" test -f "$uninstaller"
check "DisplayName" test "$(value "$uninstall_key" DisplayName)" = "Horalux screen saver"
check "DisplayVersion is $version" test "$(value "$uninstall_key" DisplayVersion)" = "$version"
check "Publisher" test -n "$(value "$uninstall_key" Publisher)"
check "DisplayIcon names the installed file" \
  test "$(value "$uninstall_key" DisplayIcon)" = 'C:\windows\system32\horalux.scr,0'
size_kb=$(( $(printf '%d' "$(value "$uninstall_key" EstimatedSize)") ))
file_kb=$(( $(stat -c %s "$scr") / 1024 ))
check "EstimatedSize ($size_kb KB) is the file's size ($file_kb KB)" \
  test "$size_kb" -ge "$file_kb" -a "$size_kb" -le $((file_kb + 1))
check "UninstallString" \
  test "$(value "$uninstall_key" UninstallString)" = '"C:\Program Files\Horalux\uninstall.exe"'
check "QuietUninstallString" \
  test "$(value "$uninstall_key" QuietUninstallString)" = '"C:\Program Files\Horalux\uninstall.exe" /S'
check "the chosen saver stays" \
  test "$(value "$desktop_key" SCRNSAVE.EXE)" = 'C:\windows\system32\other.scr'

echo "== silent install over it, making Horalux the saver"
check "setup /S /SAVER ends with 0" run "$setup" /S /SAVER
check "the system folder still holds the built file" cmp -s "$installed" "$scr"
check "SCRNSAVE.EXE names the installed file by its short path" \
  test "$(value "$desktop_key" SCRNSAVE.EXE)" = 'C:\windows\system32\horalux.scr'

echo "== silent uninstall"
check "uninstall /S ends with 0" run "$uninstaller" /S
check "the saver is gone" test ! -e "$installed"
check "the entry is gone" bash -c "! wine reg query '$uninstall_key' >/dev/null 2>&1"
check "SCRNSAVE.EXE naming Horalux is cleared" bash -c "! wine reg query '$desktop_key' /v SCRNSAVE.EXE >/dev/null 2>&1"
check "the uninstaller is gone" test ! -e "$uninstaller"

echo "== uninstall with another saver chosen"
run "$setup" /S
wine reg add "$desktop_key" /v SCRNSAVE.EXE /t REG_SZ /d 'C:\windows\system32\other.scr' /f >/dev/null 2>&1
check "uninstall /S ends with 0" run "$uninstaller" /S
check "the saver is gone" test ! -e "$installed"
check "another chosen saver stays" \
  test "$(value "$desktop_key" SCRNSAVE.EXE)" = 'C:\windows\system32\other.scr'

echo "$failures failed"
[ "$failures" -eq 0 ]
