#!/usr/bin/env bash
# Builds the Windows setup program with NSIS (makensis runs on Linux).
#   installer.sh <horalux.scr> <setup.exe> <version> <icon.ico> <map.bmp> [makensis options]
# The map picture gives the wizard's picture; the licence texts come from
# the source tree, with Windows line ends.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
scr="$(realpath "$1")"
out="$(realpath -m "$2")"
version="$3"
icon="$(realpath "$4")"
map="$(realpath "$5")"
shift 5
size_kb=$(( ($(stat -c %s "$scr") + 1023) / 1024 ))
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
bash "$here/make-wizard-image.sh" "$map" "$work/wizard.bmp" "$work/wizard-2x.bmp"
sed 's/$/\r/' "$here/../LICENSE" >"$work/LICENSE.txt"
sed 's/$/\r/' "$here/../THIRD-PARTY" >"$work/THIRD-PARTY.txt"
mkdir -p "$(dirname "$out")"
makensis -V2 -NOCD "-DVERSION=$version" "-DSCR=$scr" "-DOUTFILE=$out" "-DICON=$icon" \
  "-DSIZE_KB=$size_kb" "-DLICENSE=$work/LICENSE.txt" "-DTHIRDPARTY=$work/THIRD-PARTY.txt" \
  "-DWIZARD=$work/wizard.bmp" "-DWIZARD2X=$work/wizard-2x.bmp" "$@" "$here/installer.nsi"
