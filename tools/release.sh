#!/usr/bin/env bash
# Writes the release folder: the setup program, the portable zip (the saver,
# a short README.txt, LICENSE.txt, THIRD-PARTY.txt), SHA256SUMS of both, and
# a winget manifest set (schema 1.6.0) carrying the setup's SHA-256.
#   release.sh <out dir> <version> <horalux.scr> <horalux-setup.exe>
# RELEASE_URL, when set, is the web folder the two files will be downloaded
# from (https only); without it the manifest's download URL is a marked
# placeholder to replace before the manifest is submitted.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
out="$1"
version="$2"
scr="$(realpath "$3")"
setup_in="$(realpath "$4")"

[[ "$version" =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || { echo "release.sh: version $version is not N.N.N" >&2; exit 1; }
placeholder=0
if [ -n "${RELEASE_URL:-}" ]; then
  # It goes into YAML as it stands: nothing that could end the value or
  # start a comment, a quote or a new line.
  [[ "$RELEASE_URL" =~ ^https://[A-Za-z0-9._~/%+-]+$ ]] || {
    echo "release.sh: RELEASE_URL must be an https:// URL of letters, digits and ._~/%+-" >&2
    exit 1
  }
  url_base="${RELEASE_URL%/}"
else
  placeholder=1
  url_base="https://example.invalid/REPLACE-WITH-THE-RELEASE-PAGE/v$version"
fi

setup="horalux-$version-setup.exe"
zip="horalux-$version-portable.zip"
id="Horalux.Horalux"
manifests="manifests/h/Horalux/Horalux/$version"

rm -rf "$out"
mkdir -p "$out/$manifests"
out="$(realpath "$out")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cp "$setup_in" "$out/$setup"

# The zip: Windows line ends for Notepad, one date for every entry.
mkdir "$work/zip"
cp "$scr" "$work/zip/horalux.scr"
sed "s/@VERSION@/$version/g; s/\$/\r/" "$here/portable-readme.txt" >"$work/zip/README.txt"
sed 's/$/\r/' "$here/../LICENSE" >"$work/zip/LICENSE.txt"
sed 's/$/\r/' "$here/../THIRD-PARTY" >"$work/zip/THIRD-PARTY.txt"
touch -r "$scr" "$work/zip/"*
(cd "$work/zip" && zip -q -X -9 "$out/$zip" horalux.scr README.txt LICENSE.txt THIRD-PARTY.txt)

(cd "$out" && sha256sum "$setup" "$zip" >SHA256SUMS)
sha="$(sha256sum "$out/$setup" | cut -d' ' -f1 | tr 'a-f' 'A-F')"

url_note=""
if [ "$placeholder" -eq 1 ]; then
  url_note="  # PLACEHOLDER: replace with the setup's download URL on the release page"
fi
cat >"$out/$manifests/$id.yaml" <<YAML
# yaml-language-server: \$schema=https://aka.ms/winget-manifest.version.1.6.0.schema.json
PackageIdentifier: $id
PackageVersion: $version
DefaultLocale: en-US
ManifestType: version
ManifestVersion: 1.6.0
YAML
cat >"$out/$manifests/$id.installer.yaml" <<YAML
# yaml-language-server: \$schema=https://aka.ms/winget-manifest.installer.1.6.0.schema.json
PackageIdentifier: $id
PackageVersion: $version
InstallerType: nullsoft
InstallerSwitches:
  Silent: /S
  SilentWithProgress: /S
UpgradeBehavior: install
ProductCode: Horalux
AppsAndFeaturesEntries:
- DisplayName: Horalux screen saver
  Publisher: Horalux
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
ManifestType: installer
ManifestVersion: 1.6.0
YAML
cat >"$out/$manifests/$id.locale.en-US.yaml" <<YAML
# yaml-language-server: \$schema=https://aka.ms/winget-manifest.defaultLocale.1.6.0.schema.json
PackageIdentifier: $id
PackageVersion: $version
PackageLocale: en-US
Publisher: Horalux
PackageName: Horalux
Moniker: horalux
License: MIT
Copyright: Copyright (c) 2026 The Horalux developers
ShortDescription: A screen saver of an antique world map drifting across the screen, with 25 clock faces that show the time.
Description: Horalux shows an antique world map as an endless band that drifts slowly sideways across the screen, with 25 painted clock faces on it whose hands show the computer's local time. It has no settings; a typed key or moving the mouse ends it.
Tags:
- screensaver
- clock
- world-map
ManifestType: defaultLocale
ManifestVersion: 1.6.0
YAML

echo "Release $version in $out:"
(cd "$out" && find . -type f | sort | sed 's|^\./|  |')
if [ "$placeholder" -eq 1 ]; then
  echo "The winget manifest's InstallerUrl is a placeholder: make release RELEASE_URL=https://... fills it in."
fi
