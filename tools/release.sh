#!/usr/bin/env bash
# Writes the release folder:
#   horalux-<version>-setup.exe     the setup, built here around the saver
#   horalux-<version>-portable.zip  the saver, README.txt, LICENSE.txt,
#                                   THIRD-PARTY.txt
#   SHA256SUMS                      of the setup and the zip
#   RELEASE-NOTES.txt, LICENSE.txt  this version's notes (from CHANGELOG.md)
#                                   and the licence, for the manifests' links
#   manifests/h/Horalux/Horalux/<version>/  the winget manifests (1.10.0)
#   scoop/horalux.json              a Scoop manifest for the portable zip
#
#   release.sh <out dir> <version> <horalux.scr> <icon.ico> <map.bmp>
#
# With a certificate in the environment (see sign.sh) the saver, the
# uninstaller inside the setup and the setup are signed, and each signature
# is checked; without one the release is unsigned and says so.
# The same commit gives the same bytes, whatever the folder, clock or
# locale: every time in the files is the commit's (SOURCE_DATE_EPOCH when
# set, else the last commit's time, else this version's date in
# CHANGELOG.md). Signatures are the exception: they hold the signing time.
# URLs: RELEASE_URL is the web folder the files will be downloaded from,
# PROJECT_URL (else tools/project.conf) the project's page; both https
# only. Without them the manifests carry marked placeholders under
# example.invalid, to replace before they are submitted.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/.." && pwd)"
. "$here/project.conf"
. "$here/release-common.sh"
export LC_ALL=C TZ=UTC
out="$1"
version="$2"
scr="$(realpath "$3")"
icon="$(realpath "$4")"
map="$(realpath "$5")"

[[ "$version" =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || { echo "release.sh: version $version is not N.N.N" >&2; exit 1; }
# URLs go into YAML and JSON as they stand: nothing that could end the value
# or start a comment, a quote or a new line.
url_ok() { [[ "$1" =~ ^https://[A-Za-z0-9._~/%+-]+$ ]]; }
placeholder=0
if [ -n "${RELEASE_URL:-}" ]; then
  url_ok "$RELEASE_URL" || {
    echo "release.sh: RELEASE_URL must be an https:// URL of letters, digits and ._~/%+-" >&2
    exit 1
  }
  url_base="${RELEASE_URL%/}"
else
  placeholder=1
  url_base="https://example.invalid/REPLACE-WITH-THE-RELEASE-PAGE/v$version"
fi
project_url="${PROJECT_URL:-$PROJECT_URL_DEFAULT}"
url_ok "$project_url" || {
  echo "release.sh: PROJECT_URL must be an https:// URL of letters, digits and ._~/%+-" >&2
  exit 1
}
project_url="${project_url%/}"
export PROJECT_URL="$project_url"
project_placeholder=0
case "$project_url" in *.invalid/*) project_placeholder=1 ;; esac

# This version's notes: its section of CHANGELOG.md, without the heading.
notes="$(awk -v v="$version" '
  /^## \[/ { if (found) exit; if (index($0, "## [" v "]") == 1) { found = 1; next } }
  found { print }' "$root/CHANGELOG.md" | sed -e '/./,$!d' | sed -e ':a' -e '/^\n*$/{$d;N;ba' -e '}')"
[ -n "$notes" ] || { echo "release.sh: CHANGELOG.md has no section for $version" >&2; exit 1; }
changelog_date="$(sed -n "s/^## \[$version\] - \([0-9-]*\).*/\1/p" "$root/CHANGELOG.md")"

if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH="$(git -C "$root" log -1 --format=%ct 2>/dev/null || true)"
  if [ -z "$SOURCE_DATE_EPOCH" ]; then
    [ -n "$changelog_date" ] || { echo "release.sh: no git, and no date for $version in CHANGELOG.md" >&2; exit 1; }
    SOURCE_DATE_EPOCH="$(date -u -d "$changelog_date" +%s)"
  fi
fi
export SOURCE_DATE_EPOCH
release_date="$(date -u -d "@$SOURCE_DATE_EPOCH" +%Y-%m-%d)"

setup="horalux-$version-setup.exe"
zip="horalux-$version-portable.zip"
id="Horalux.Horalux"
manifests="manifests/h/Horalux/Horalux/$version"
publisher="The Horalux developers"

rm -rf "$out"
mkdir -p "$out/$manifests" "$out/scoop"
out="$(realpath "$out")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The saver and the setup: signed when a certificate is given.
if signing_wanted; then
  bash "$here/sign.sh" "$work/built" "$scr" "$icon" "$version" "$map" >"$work/sign.log" 2>&1 || {
    cat "$work/sign.log" >&2
    exit 1
  }
  # Signed and checked: the saver, the uninstaller (as makensis wrote it),
  # the setup; checked again as packed.
  grep '^Signature verified' "$work/sign.log" | sed 's/$/ (as signed)/'
  bash "$here/sign.sh" --verify "$work/built/horalux.scr" "$work/built/horalux-setup.exe"
  signed=1
else
  mkdir "$work/built"
  cp "$scr" "$work/built/horalux.scr"
  bash "$here/installer.sh" "$scr" "$work/built/horalux-setup.exe" "$version" "$icon" "$map"
  signed=0
fi
cp "$work/built/horalux-setup.exe" "$out/$setup"

# The zip: texts as Notepad shows them, one time and one mode for every
# entry, a fixed order, no extra fields (owner, Unix times).
mkdir "$work/zip"
cp "$work/built/horalux.scr" "$work/zip/horalux.scr"
sed "s/@VERSION@/$version/g" "$here/portable-readme.txt" >"$work/readme"
windows_text "$work/readme" "$work/zip/README.txt"
windows_text "$root/LICENSE" "$work/zip/LICENSE.txt"
windows_text "$root/THIRD-PARTY" "$work/zip/THIRD-PARTY.txt"
chmod 644 "$work/zip/"*
# A zip keeps times in two-second steps and zip rounds an odd second up,
# which can carry the entries into the next minute: the even second below.
touch -d "@$((SOURCE_DATE_EPOCH - SOURCE_DATE_EPOCH % 2))" "$work/zip/"*
(cd "$work/zip" && zip -q -X -9 "$out/$zip" horalux.scr README.txt LICENSE.txt THIRD-PARTY.txt)

printf 'Horalux %s, released %s\n\n%s\n' "$version" "$release_date" "$notes" >"$work/notes"
windows_text "$work/notes" "$out/RELEASE-NOTES.txt"
windows_text "$root/LICENSE" "$out/LICENSE.txt"
touch -d "@$SOURCE_DATE_EPOCH" "$out/$setup" "$out/$zip" "$out/RELEASE-NOTES.txt" "$out/LICENSE.txt"

(cd "$out" && sha256sum "$setup" "$zip" >SHA256SUMS)
sha="$(sha256sum "$out/$setup" | cut -d' ' -f1 | tr 'a-f' 'A-F')"
scr_sha="$(sha256sum "$work/built/horalux.scr" | cut -d' ' -f1 | tr 'a-f' 'A-F')"
zip_sha="$(sha256sum "$out/$zip" | cut -d' ' -f1)"

url_note=""
if [ "$placeholder" -eq 1 ]; then
  url_note="  # PLACEHOLDER: replace with the download URL on the release page"
fi
project_note=""
if [ "$project_placeholder" -eq 1 ]; then
  project_note="  # PLACEHOLDER: replace with the project's page (tools/project.conf)"
fi
schema="# yaml-language-server: \$schema=https://aka.ms/winget-manifest"
cat >"$out/$manifests/$id.yaml" <<YAML
$schema.version.1.10.0.schema.json
PackageIdentifier: $id
PackageVersion: $version
DefaultLocale: en-US
ManifestType: version
ManifestVersion: 1.10.0
YAML
cat >"$out/$manifests/$id.installer.yaml" <<YAML
$schema.installer.1.10.0.schema.json
PackageIdentifier: $id
PackageVersion: $version
InstallerType: nullsoft
InstallerSwitches:
  Silent: /S
  SilentWithProgress: /S
UpgradeBehavior: install
# Windows 7 SP1, the oldest the README names.
MinimumOSVersion: 6.1.7601.0
ReleaseDate: $release_date
ProductCode: Horalux
AppsAndFeaturesEntries:
- DisplayName: Horalux screen saver
  Publisher: $publisher
  DisplayVersion: $version
  ProductCode: Horalux
Installers:
# For everyone: the saver into the system folder; the setup asks for
# administrator rights itself.
- Architecture: x86
  Scope: machine
  InstallerUrl: $url_base/$setup$url_note
  InstallerSha256: $sha
  InstallerSwitches:
    Custom: /ALLUSERS
  ElevationRequirement: elevatesSelf
# Just for the user: the local programs folder, no administrator rights.
- Architecture: x86
  Scope: user
  InstallerUrl: $url_base/$setup$url_note
  InstallerSha256: $sha
  InstallerSwitches:
    Custom: /CURRENTUSER
  InstallationMetadata:
    DefaultInstallLocation: '%LOCALAPPDATA%\\Programs\\Horalux'
    Files:
    - RelativeFilePath: horalux.scr
      FileSha256: $scr_sha
      FileType: launch
    - RelativeFilePath: uninstall.exe
      FileType: uninstall
    - RelativeFilePath: LICENSE.txt
    - RelativeFilePath: THIRD-PARTY.txt
ManifestType: installer
ManifestVersion: 1.10.0
YAML
cat >"$out/$manifests/$id.locale.en-US.yaml" <<YAML
$schema.defaultLocale.1.10.0.schema.json
PackageIdentifier: $id
PackageVersion: $version
PackageLocale: en-US
Publisher: $publisher
PublisherUrl: $project_url$project_note
PackageName: Horalux
PackageUrl: $project_url$project_note
License: MIT
LicenseUrl: $url_base/LICENSE.txt$url_note
Copyright: Copyright (c) 2026 $publisher
ShortDescription: A screen saver of an antique world map drifting across the screen, with 25 clock faces that show the time.
Description: Horalux shows an antique world map as an endless band that drifts slowly sideways across the screen, with 25 painted clock faces on it whose hands show the computer's local time. It has no settings; a typed key or moving the mouse ends it.
Moniker: horalux
Tags:
- screensaver
- clock
- world-map
ReleaseNotes: |-
$(sed 's/^/  /; s/^ *$//' <<<"$notes")
ReleaseNotesUrl: $url_base/RELEASE-NOTES.txt$url_note
ManifestType: defaultLocale
ManifestVersion: 1.10.0
YAML

# Scoop, in the Extras bucket's form. The saver stays in Scoop's folder;
# choosing it is the user's step (the notes say how), and uninstalling
# clears the choice when it names that copy.
comment=""
if [ "$placeholder" -eq 1 ] || [ "$project_placeholder" -eq 1 ]; then
  comment='    "##": "PLACEHOLDER: the example.invalid URLs are to be replaced before the manifest is submitted.",
'
fi
cat >"$out/scoop/horalux.json" <<JSON
{
$comment    "version": "$version",
    "description": "Screen saver: an antique world map drifting across the screen, with 25 clock faces that show the time",
    "homepage": "$project_url",
    "license": {
        "identifier": "MIT",
        "url": "$url_base/LICENSE.txt"
    },
    "notes": [
        "To make Horalux your screen saver (the screen-saver settings open with it chosen):",
        "  rundll32.exe desk.cpl,InstallScreenSaver \"\$dir\\\\horalux.scr\"",
        "The list in those settings shows only the savers of the Windows system folder:",
        "Horalux appears in it while it is your screen saver."
    ],
    "url": "$url_base/$zip",
    "hash": "$zip_sha",
    "pre_uninstall": [
        "\$desktop = 'HKCU:\\\\Control Panel\\\\Desktop'",
        "\$saver = (Get-ItemProperty -Path \$desktop -Name 'SCRNSAVE.EXE' -ErrorAction SilentlyContinue).'SCRNSAVE.EXE'",
        "if (\$cmd -eq 'uninstall' -and \$saver -like \"*\\\\apps\\\\\$app\\\\*\") { Remove-ItemProperty -Path \$desktop -Name 'SCRNSAVE.EXE' }"
    ]
}
JSON
find "$out" -type f -exec touch -d "@$SOURCE_DATE_EPOCH" {} +

echo "Release $version in $out:"
(cd "$out" && find . -type f | sort | sed 's|^\./|  |')
if [ "$signed" -eq 1 ]; then
  echo "Signed: horalux.scr, the uninstaller and the setup (SHA-256${SIGN_TIMESTAMP:+, time-stamped by $SIGN_TIMESTAMP})."
else
  echo "UNSIGNED: no certificate given (see tools/sign.sh); Windows will name the publisher \"Unknown\"."
fi
if [ "$placeholder" -eq 1 ]; then
  echo "The manifests' download URLs are placeholders: make release RELEASE_URL=https://... fills them in."
fi
if [ "$project_placeholder" -eq 1 ]; then
  echo "The project's page is a placeholder: PROJECT_URL=https://... or tools/project.conf."
fi
