#!/usr/bin/env bash
# make release's script over the built saver and setup: the folder holds the
# setup, the portable zip, SHA256SUMS and the winget manifests; the zip
# unpacks to exactly the saver and its three texts; the sums verify; the
# manifest set passes its checks, with the placeholder URL and with a real
# one; a URL that could break the YAML is refused.
#   release_test.sh <horalux.scr> <horalux-setup.exe> <version> <work dir>
set -uo pipefail
scr="$(realpath "$1")"
setup="$(realpath "$2")"
version="$3"
work="$(realpath -m "$4")"
root="$(cd "$(dirname "$0")/../.." && pwd)"

failures=0
check() {  # check "what" command...
  local what="$1"; shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}
crlf() { sed 's/$/\r/' "$1"; }

rm -rf "$work"
mkdir -p "$work"
out="$work/release"
RELEASE_URL='' bash "$root/tools/release.sh" "$out" "$version" "$scr" "$setup" >"$work/release.log" 2>&1
check "release.sh ends with 0" test $? -eq 0 || cat "$work/release.log"

echo "== the folder"
expected="$(printf '%s\n' SHA256SUMS "horalux-$version-portable.zip" "horalux-$version-setup.exe" \
  "manifests/h/Horalux/Horalux/$version/Horalux.Horalux.installer.yaml" \
  "manifests/h/Horalux/Horalux/$version/Horalux.Horalux.locale.en-US.yaml" \
  "manifests/h/Horalux/Horalux/$version/Horalux.Horalux.yaml")"
check "exactly the release's files" test "$(cd "$out" && find . -type f | sed 's|^\./||' | sort)" = "$expected"
check "the setup is the built one" cmp -s "$out/horalux-$version-setup.exe" "$setup"

echo "== the zip"
mkdir "$work/unzipped"
check "unpacks" unzip -q "$out/horalux-$version-portable.zip" -d "$work/unzipped"
check "exactly four files, no folders" \
  test "$(cd "$work/unzipped" && find . -mindepth 1 | sort | tr '\n' ' ')" = "./LICENSE.txt ./README.txt ./THIRD-PARTY.txt ./horalux.scr "
check "horalux.scr is the built saver" cmp -s "$work/unzipped/horalux.scr" "$scr"
check "LICENSE.txt is LICENSE with Windows line ends" cmp -s "$work/unzipped/LICENSE.txt" <(crlf "$root/LICENSE")
check "THIRD-PARTY.txt is THIRD-PARTY with Windows line ends" \
  cmp -s "$work/unzipped/THIRD-PARTY.txt" <(crlf "$root/THIRD-PARTY")
readme="$(tr -d '\r' <"$work/unzipped/README.txt")"
check "README.txt has Windows line ends throughout" \
  test "$(grep -c $'\r$' "$work/unzipped/README.txt")" -eq "$(wc -l <"$work/unzipped/README.txt")"
check "README.txt names the version" grep -q "^Horalux $version, the portable zip" <<<"$readme"
no_marks() { ! grep -q '@[A-Z]*@' <<<"$readme"; }
check "README.txt has no template marks left" no_marks
for text in 'C:\Windows\SysWOW64' 'C:\Windows\System32' 'Removing it' 'right-click it and choose Install' \
            'LICENSE.txt' 'THIRD-PARTY.txt'; do
  check "README.txt says $text" grep -qF "$text" <<<"$readme"
done

echo "== SHA256SUMS"
check "verifies" bash -c "cd '$out' && sha256sum --quiet -c SHA256SUMS"
check "covers the setup and the zip" \
  test "$(awk '{print $2}' "$out/SHA256SUMS" | sort | tr '\n' ' ')" = "horalux-$version-portable.zip horalux-$version-setup.exe "

echo "== the winget manifests"
check "pass their checks, with the placeholder URL" \
  /usr/bin/python3 "$root/tests/e2e/winget_manifest_check.py" "$out" "$version" PLACEHOLDER
url="https://downloads.example.org/horalux/v$version"
RELEASE_URL="$url/" bash "$root/tools/release.sh" "$work/with-url" "$version" "$scr" "$setup" >/dev/null 2>&1
check "pass their checks with RELEASE_URL" \
  /usr/bin/python3 "$root/tests/e2e/winget_manifest_check.py" "$work/with-url" "$version" "$url/horalux-$version-setup.exe"
for bad in 'https://example.org/a b' 'https://example.org/x"y' 'https://example.org/#c' 'http://example.org/plain' \
           $'https://example.org/a\nInstallerSha256: 00'; do
  RELEASE_URL="$bad" bash "$root/tools/release.sh" "$work/bad" "$version" "$scr" "$setup" >/dev/null 2>&1
  check "refuses RELEASE_URL '${bad//$'\n'/\\n}' and writes nothing" test $? -ne 0 -a ! -e "$work/bad"
done

echo "$failures failed"
[ "$failures" -eq 0 ]
