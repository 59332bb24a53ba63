#!/usr/bin/env bash
# make release's script over the built saver: the folder holds the setup
# (the build's own, byte for byte), the portable zip, SHA256SUMS, the notes,
# the licence, the winget manifests and the Scoop manifest; the zip unpacks
# to exactly the saver and its three texts, each as Notepad shows it; the
# sums verify; the manifests pass their checks against the official
# schemas, with the placeholder URLs and with real ones; a URL that could
# break the YAML or JSON is refused, and so is a version CHANGELOG.md does
# not describe. Without a certificate it says the release is unsigned.
#   release_test.sh <horalux.scr> <horalux-setup.exe> <version> <work dir> <icon.ico> <map.bmp>
set -uo pipefail
scr="$(realpath "$1")"
setup="$(realpath "$2")"
version="$3"
work="$(realpath -m "$4")"
icon="$(realpath "$5")"
map="$(realpath "$6")"
root="$(cd "$(dirname "$0")/../.." && pwd)"
. "$root/tools/release-common.sh"
. "$root/tools/project.conf"
release() {  # release <out dir>: release.sh over the built saver
  bash "$root/tools/release.sh" "$1" "$version" "$scr" "$icon" "$map"
}

. "$root/tests/e2e/check.sh"
crlf() { sed 's/$/\r/' "$1"; }

rm -rf "$work"
mkdir -p "$work"
out="$work/release"
RELEASE_URL='' PROJECT_URL='' SIGN_CERT='' SIGN_KEY='' SIGN_PKCS12='' release "$out" >"$work/release.log" 2>&1
check "release.sh ends with 0" test $? -eq 0 || cat "$work/release.log"
check "it says plainly that the release is unsigned" grep -q '^UNSIGNED: no certificate given' "$work/release.log"

echo "== the folder"
expected="$(printf '%s\n' LICENSE.txt RELEASE-NOTES.txt SHA256SUMS "horalux-$version-portable.zip" \
  "horalux-$version-setup.exe" \
  "manifests/h/Horalux/Horalux/$version/Horalux.Horalux.installer.yaml" \
  "manifests/h/Horalux/Horalux/$version/Horalux.Horalux.locale.en-US.yaml" \
  "manifests/h/Horalux/Horalux/$version/Horalux.Horalux.yaml" scoop/horalux.json | LC_ALL=C sort)"
check "exactly the release's files" test "$(cd "$out" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)" = "$expected"
check "the setup is the built one" cmp -s "$out/horalux-$version-setup.exe" "$setup"

echo "== the zip"
mkdir "$work/unzipped"
check "unpacks" unzip -q "$out/horalux-$version-portable.zip" -d "$work/unzipped"
check "exactly four files, no folders" \
  test "$(cd "$work/unzipped" && find . -mindepth 1 | sort | tr '\n' ' ')" = "./LICENSE.txt ./README.txt ./THIRD-PARTY.txt ./horalux.scr "
check "horalux.scr is the built saver" cmp -s "$work/unzipped/horalux.scr" "$scr"
check "LICENSE.txt is LICENSE with Windows line ends" \
  cmp -s <(tail -c +4 "$work/unzipped/LICENSE.txt") <(crlf "$root/LICENSE")
check "THIRD-PARTY.txt is THIRD-PARTY with Windows line ends" \
  cmp -s <(tail -c +4 "$work/unzipped/THIRD-PARTY.txt") <(crlf "$root/THIRD-PARTY")
# Notepad of Windows 7 and 8 reads UTF-8 without the mark as the ANSI code
# page (THIRD-PARTY names people with accents).
for text in LICENSE.txt THIRD-PARTY.txt README.txt; do
  check "$text opens with the UTF-8 byte-order mark" test "$(head -c 3 "$work/unzipped/$text" | od -An -tx1 | tr -d ' ')" = efbbbf
done
check "THIRD-PARTY.txt is valid UTF-8 with its accented names" \
  bash -c "iconv -f UTF-8 -t UTF-8 '$work/unzipped/THIRD-PARTY.txt' | grep -q 'Räncker'"
readme="$(tail -c +4 "$work/unzipped/README.txt" | tr -d '\r')"
check "README.txt has Windows line ends throughout" \
  test "$(grep -c $'\r$' "$work/unzipped/README.txt")" -eq "$(wc -l <"$work/unzipped/README.txt")"
check "README.txt names the version" grep -q "^Horalux $version, the portable zip" <<<"$readme"
no_marks() { ! grep -q '@[A-Z]*@' <<<"$readme"; }
check "README.txt has no template marks left" no_marks
# One wording of the licence in what users read.
one_wording() { grep -q 'free software under the MIT License' <<<"$readme" && ! grep -qi freeware <<<"$readme"; }
check "README.txt calls it free software under the MIT License, not freeware" one_wording
for text in 'C:\Windows\SysWOW64' 'C:\Windows\System32' 'Removing it' 'right-click it and choose Install' \
            'LICENSE.txt' 'THIRD-PARTY.txt'; do
  check "README.txt says $text" grep -qF "$text" <<<"$readme"
done

echo "== SHA256SUMS"
check "verifies" bash -c "cd '$out' && sha256sum --quiet -c SHA256SUMS"
check "covers the setup and the zip" \
  test "$(awk '{print $2}' "$out/SHA256SUMS" | sort | tr '\n' ' ')" = "horalux-$version-portable.zip horalux-$version-setup.exe "

echo "== the notes"
notes="$(tail -c +4 "$out/RELEASE-NOTES.txt" | tr -d '\r')"
date="$(date -u -d "@$(git -C "$root" log -1 --format=%ct)" +%Y-%m-%d)"
check "RELEASE-NOTES.txt names the version and the commit's date" \
  test "$(head -n1 <<<"$notes")" = "Horalux $version, released $date"
section="$(awk -v v="## [$version]" 'index($0, "## [") == 1 { on = index($0, v) == 1; next } on' "$root/CHANGELOG.md")"
check "it holds this version's part of CHANGELOG.md" test "$(sed '/./,$!d' <<<"$section" | sed -e :a -e '/^\n*$/{$d;N;ba' -e '}')" = "$(tail -n +3 <<<"$notes")"
check "LICENSE.txt beside it is the zip's" cmp -s "$out/LICENSE.txt" "$work/unzipped/LICENSE.txt"

echo "== the winget and Scoop manifests"
winget() { /usr/bin/python3 "$root/tests/e2e/winget_manifest_check.py" "$@"; }
scoop() { /usr/bin/python3 "$root/tests/e2e/scoop_manifest_check.py" "$@"; }
check "winget: pass their checks, with the placeholder URLs" winget "$out" "$version" PLACEHOLDER "$PROJECT_URL_DEFAULT" "$date"
check "Scoop: passes its checks, with the placeholder URLs" scoop "$out" "$version" PLACEHOLDER "$PROJECT_URL_DEFAULT"
url="https://downloads.example.org/horalux/v$version"
project="https://example.org/horalux"
RELEASE_URL="$url/" PROJECT_URL="$project" release "$work/with-url" >/dev/null 2>&1
check "winget: pass their checks with RELEASE_URL and PROJECT_URL" \
  winget "$work/with-url" "$version" "$url/horalux-$version-setup.exe" "$project" "$date"
check "Scoop: passes its checks with RELEASE_URL and PROJECT_URL" \
  scoop "$work/with-url" "$version" "$url/horalux-$version-portable.zip" "$project"
# A broken manifest fails the checks: the schemas are applied.
broken="$work/broken"
cp -r "$work/with-url" "$broken"
sed -i 's/^  Scope: user$/  Scope: everyone/' "$broken/manifests/h/Horalux/Horalux/$version/Horalux.Horalux.installer.yaml"
sed -i 's/"hash": "/"hash": "sha256:/; s/"version": "[^"]*"/"version": 1/' "$broken/scoop/horalux.json"
check "winget: a scope the schema does not know fails" bash -c "/usr/bin/python3 '$root/tests/e2e/winget_manifest_check.py' \
  '$broken' '$version' '$url/horalux-$version-setup.exe' '$project' '$date' | grep -q 'against the schema'"
check "Scoop: a version that is no text fails the schema" bash -c "/usr/bin/python3 '$root/tests/e2e/scoop_manifest_check.py' \
  '$broken' '$version' '$url/horalux-$version-portable.zip' '$project' | grep -q 'against the schema'"
for bad in 'https://example.org/a b' 'https://example.org/x"y' 'https://example.org/#c' 'http://example.org/plain' \
           $'https://example.org/a\nInstallerSha256: 00'; do
  RELEASE_URL="$bad" release "$work/bad" >/dev/null 2>&1
  check "refuses RELEASE_URL '${bad//$'\n'/\\n}' and writes nothing" test $? -ne 0 -a ! -e "$work/bad"
  PROJECT_URL="$bad" release "$work/bad" >/dev/null 2>&1
  check "refuses PROJECT_URL '${bad//$'\n'/\\n}' and writes nothing" test $? -ne 0 -a ! -e "$work/bad"
done
bash "$root/tools/release.sh" "$work/bad" 9.9.9 "$scr" "$icon" "$map" >/dev/null 2>&1
check "refuses a version CHANGELOG.md has no notes for, and writes nothing" test $? -ne 0 -a ! -e "$work/bad"

checks_done
