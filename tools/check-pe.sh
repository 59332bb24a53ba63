#!/usr/bin/env bash
# Checks that the saver is one self-contained PE32 GUI file as shipped: it
# may import only libraries that every Windows system has (none of them
# delay-loaded), and only entries that Windows 6.0 has (newer ones are
# looked up at run time); it says so in its header and carries no debug
# sections; the loader's protections are on (ASLR, DEP, Terminal Server
# aware), no section is both writable and executable, the resources are
# read-only; it is large-address-aware; no link time is stamped in (the
# same source gives the same bytes); and it asks for no power request.
set -euo pipefail
scr="$1"
info="$(TZ=UTC i686-w64-mingw32-objdump -p "$scr")"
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
chars=$(( 16#$(field DllCharacteristics) ))
for bit in 0x40:DYNAMIC_BASE 0x100:NX_COMPAT 0x8000:TERMINAL_SERVER_AWARE; do
  (( chars & ${bit%%:*} )) || fail "DllCharacteristics lacks ${bit#*:}"
done
stamp="$(sed -n 's|^Time/Date\s\+||p' <<<"$info")"
[ "$stamp" = "Thu Jan  1 00:00:00 1970" ] || fail "link time stamped in: $stamp"
sections="$(i686-w64-mingw32-objdump -h "$scr")"
# Each section's name and flags on one line.
flags="$(awk '/^ +[0-9]+ / { name = $2; next } name != "" { print name, $0; name = "" }' <<<"$sections")"
while read -r name rest; do
  if [[ "$rest" == *CODE* && "$rest" != *READONLY* ]]; then fail "section $name is writable and executable"; fi
done <<<"$flags"
grep -q '^\.rsrc .*READONLY' <<<"$flags" || fail ".rsrc is writable"
# The display, sleep and lock timers run as the user set them: no power
# request of its own, imported or looked up by name at run time.
for call in SetThreadExecutionState PowerCreateRequest PowerSetRequest; do
  if grep -qaF "$call" "$scr"; then fail "names $call"; fi
done
debug="$(i686-w64-mingw32-objdump -h "$scr" | awk '$2 ~ /^\.debug/ { print $2 }' | tr '\n' ' ')"
[ -z "$debug" ] || fail "debug sections: $debug"
[ $status -eq 0 ] && echo "PE32 GUI for Windows 6.0, imports: $(sed -n 's/^\s*DLL Name: //p' <<<"$info" | tr '\n' ' ')"
exit $status
