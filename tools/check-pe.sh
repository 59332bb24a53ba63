#!/usr/bin/env bash
# Checks that the saver is one self-contained PE32 GUI file as shipped: it
# may import only libraries that every Windows system has (none of them
# delay-loaded), and only entries that Windows 6.0 has (newer ones are
# looked up at run time); it says so in
# its header and carries no debug sections.
set -euo pipefail
scr="$1"
info="$(i686-w64-mingw32-objdump -p "$scr")"
status=0
fail() { echo "$*"; status=1; }
grep -q "^Magic.*010b" <<<"$info" || fail "not a PE32 image"
grep -qE "^Subsystem\s+0+2\b" <<<"$info" || fail "not a GUI program"
field() { sed -n "s/^$1\s\+//p" <<<"$info"; }
for f in MajorOSystemVersion MajorSubsystemVersion; do
  [ "$(field $f)" = 6 ] || fail "$f is $(field $f), not 6"
done
for f in MinorOSystemVersion MinorSubsystemVersion; do
  [ "$(field $f)" = 0 ] || fail "$f is $(field $f), not 0"
done
allowed="^(KERNEL32|USER32|GDI32|ADVAPI32|COMCTL32|msvcrt|SHELL32|OLE32|VERSION)\.dll$"
while read -r dll; do
  grep -qiE "$allowed" <<<"$dll" || fail "imports $dll"
done < <(sed -n 's/^\s*DLL Name: //p' <<<"$info")
# Big desks need the address space above 2 GB.
grep -q "^\s*large address aware" <<<"$info" || fail "not large-address-aware"
# A delay-loaded library would be searched for at its first call, perhaps
# beside the saver: the few loaded at run time go through the system folder.
grep -qE "^Entry d 0+ 0+ Delay Import Directory" <<<"$info" || fail "delay-loads libraries"
# Per-monitor DPI entries exist from Windows 8.1 and 10 only.
for late in GetDpiForWindow GetDpiForMonitor GetDpiForSystem AdjustWindowRectExForDpi \
            SetThreadDpiAwarenessContext EnableNonClientDpiScaling; do
  if grep -qE "^\s+[0-9a-f]+\s+[0-9]+\s+$late\$" <<<"$info"; then fail "imports $late"; fi
done
debug="$(i686-w64-mingw32-objdump -h "$scr" | awk '$2 ~ /^\.debug/ { print $2 }' | tr '\n' ' ')"
[ -z "$debug" ] || fail "debug sections: $debug"
[ $status -eq 0 ] && echo "PE32 GUI for Windows 6.0, imports: $(sed -n 's/^\s*DLL Name: //p' <<<"$info" | tr '\n' ' ')"
exit $status
