#!/usr/bin/env bash
# Builds the Windows setup program with NSIS (makensis runs on Linux).
#   installer.sh <horalux.scr> <setup.exe> <version> <icon.ico> <map.bmp> [makensis options]
# The map picture gives the wizard's picture; the licence texts come from
# the source tree, as Notepad shows them (release-common.sh). PROJECT_URL (else
# tools/project.conf) goes into the Apps and Features entry. With a
# certificate in the environment (see sign.sh) the uninstaller inside and
# the setup itself are signed as makensis writes them.
# The same inputs give the same bytes: the setup holds no file times.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/project.conf"
. "$here/release-common.sh"
scr="$(realpath "$1")"
out="$(realpath -m "$2")"
version="$3"
icon="$(realpath "$4")"
map="$(realpath "$5")"
shift 5
project_url="${PROJECT_URL:-$PROJECT_URL_DEFAULT}"
[[ "$project_url" =~ ^https://[A-Za-z0-9._~/%+-]+$ ]] || {
  echo "installer.sh: PROJECT_URL must be an https:// URL of letters, digits and ._~/%+-" >&2
  exit 1
}
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
bash "$here/make-wizard-image.sh" "$map" "$work/wizard.bmp" "$work/wizard-2x.bmp"
windows_text "$here/../LICENSE" "$work/LICENSE.txt"
windows_text "$here/../THIRD-PARTY" "$work/THIRD-PARTY.txt"
sign=()
if signing_wanted; then sign=("-DSIGN=$here/sign.sh"); fi
mkdir -p "$(dirname "$out")"
makensis -V2 -NOCD "-DVERSION=$version" "-DSCR=$scr" "-DOUTFILE=$out" "-DICON=$icon" \
  "-DLICENSE=$work/LICENSE.txt" "-DTHIRDPARTY=$work/THIRD-PARTY.txt" \
  "-DWIZARD=$work/wizard.bmp" "-DWIZARD2X=$work/wizard-2x.bmp" "-DPROJECT_URL=$project_url" \
  "-DPEEDIT=$here/pe-edit.py" "${sign[@]}" "$@" "$here/installer.nsi"
