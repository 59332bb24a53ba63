#!/usr/bin/env bash
# Builds the Windows setup program with NSIS (makensis runs on Linux).
#   installer.sh <horalux.scr> <setup.exe> <version> <icon.ico>
set -euo pipefail
scr="$(realpath "$1")"
out="$(realpath -m "$2")"
version="$3"
icon="$(realpath "$4")"
size_kb=$(( ($(stat -c %s "$scr") + 1023) / 1024 ))
mkdir -p "$(dirname "$out")"
makensis -V2 -NOCD "-DVERSION=$version" "-DSCR=$scr" "-DOUTFILE=$out" "-DICON=$icon" \
  "-DSIZE_KB=$size_kb" "$(dirname "$0")/installer.nsi"
