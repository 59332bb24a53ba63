#!/usr/bin/env bash
# Checks that the saver is one self-contained PE32 GUI file: it may import
# only libraries that every Windows system has.
set -euo pipefail
scr="$1"
info="$(i686-w64-mingw32-objdump -p "$scr")"
grep -q "^Magic.*010b" <<<"$info" || { echo "not a PE32 image"; exit 1; }
grep -qE "^Subsystem\s+0+2\b" <<<"$info" || { echo "not a GUI program"; exit 1; }
allowed="^(KERNEL32|USER32|GDI32|ADVAPI32|COMCTL32|msvcrt|SHELL32|OLE32|VERSION)\.dll$"
status=0
while read -r dll; do
  if ! grep -qiE "$allowed" <<<"$dll"; then echo "imports $dll"; status=1; fi
done < <(sed -n 's/^\s*DLL Name: //p' <<<"$info")
[ $status -eq 0 ] && echo "PE32 GUI, imports: $(sed -n 's/^\s*DLL Name: //p' <<<"$info" | tr '\n' ' ')"
exit $status
