#!/usr/bin/env bash
# make sign's script with a throwaway self-signed certificate: both files
# carry a well-formed Authenticode signature whose digest matches the file
# (trusted here only because the test names its own certificate as the
# root); a changed byte breaks it; without a certificate nothing is signed
# and the user is told what Windows will show. The uninstaller the signed
# setup installs (under Wine) is signed too, and keeps its own VERSIONINFO.
# make release with the certificate as a PKCS#12 file, its password in the
# environment: the zip and the setup hold the signed files, each checked.
# There is no network here, so no time-stamp server (SIGN_TIMESTAMP) is
# asked: the signatures carry no counter-signature.
#   sign_test.sh <horalux.scr> <icon.ico> <version> <work dir> <map.bmp>
set -uo pipefail
scr="$(realpath "$1")"
icon="$(realpath "$2")"
version="$3"
work="$(realpath -m "$4")"
map="$(realpath "$5")"
root="$(cd "$(dirname "$0")/../.." && pwd)"

. "$root/tests/e2e/check.sh"

rm -rf "$work"
mkdir -p "$work/out"
printf 'horalux-test-pass\n' >"$work/pass.txt"
openssl req -x509 -newkey rsa:2048 -sha256 -days 2 -subj "/CN=Horalux Test Signer" \
  -addext "extendedKeyUsage=codeSigning" -passout "file:$work/pass.txt" \
  -keyout "$work/key.pem" -out "$work/cert.pem" 2>/dev/null || { echo "openssl failed"; exit 1; }
before="$(sha256sum <"$scr")"

echo "== without a certificate"
msg="$(SIGN_CERT='' SIGN_KEY='' bash "$root/tools/sign.sh" "$work/none" "$scr" "$icon" "$version" "$map")"
check "ends with 0" test $? -eq 0
check "says the files stay unsigned" grep -q "stay unsigned" <<<"$msg"
check "says what users see" grep -q '"Unknown publisher"' <<<"$msg"
check "writes nothing" test ! -e "$work/none"

echo "== with the certificate, its key behind a password"
SIGN_CERT="$work/cert.pem" SIGN_KEY="$work/key.pem" SIGN_PASS="$work/pass.txt" SIGN_CAFILE="$work/cert.pem" \
  bash "$root/tools/sign.sh" "$work/out" "$scr" "$icon" "$version" "$map" >"$work/sign.log" 2>&1
check "signing ends with 0" test $? -eq 0 || cat "$work/sign.log"
check "the unsigned build is left as it was" test "$(sha256sum <"$scr")" = "$before"
for f in horalux.scr horalux-setup.exe; do
  report="$(osslsigncode verify -CAfile "$work/cert.pem" -in "$work/out/$f" 2>&1)"
  rc=$?
  current="$(sed -n 's/^Current message digest *: *\([0-9A-F]*\).*/\1/p' <<<"$report")"
  calculated="$(sed -n 's/^Calculated message digest *: *\([0-9A-F]*\).*/\1/p' <<<"$report")"
  check "$f: verify succeeds" test $rc -eq 0
  check "$f: one signature, SHA-256" grep -q "Message digest algorithm  : SHA256" <<<"$report"
  check "$f: exactly one signature" grep -q "^Number of verified signatures: 1$" <<<"$report"
  check "$f: signed by the test's certificate" grep -q "Subject: /CN=Horalux Test Signer" <<<"$report"
  check "$f: the digest matches the file" test -n "$current" -a "$current" = "$calculated"
  check "$f: signature verification ok" grep -q "^Signature verification: ok" <<<"$report"
done

echo "== a changed byte"
cp "$work/out/horalux.scr" "$work/tampered.scr"
printf '\x55' | dd of="$work/tampered.scr" bs=1 seek=4096 conv=notrunc status=none
report="$(osslsigncode verify -CAfile "$work/cert.pem" -in "$work/tampered.scr" 2>&1)"
check "verify fails" test $? -ne 0
current="$(sed -n 's/^Current message digest *: *\([0-9A-F]*\).*/\1/p' <<<"$report")"
calculated="$(sed -n 's/^Calculated message digest *: *\([0-9A-F]*\).*/\1/p' <<<"$report")"
check "the digest no longer matches" test -n "$calculated" -a "$current" != "$calculated"

echo "== the uninstaller the signed setup installs"
. "$root/tools/xvfb.sh"
export WINEPREFIX="$work/prefix"
unset DISPLAY
horalux_wine_env "$root"
wineserver -w
wine "$work/out/horalux-setup.exe" /S /CURRENTUSER </dev/null >/dev/null 2>&1
check "the signed setup installs" test $? -eq 0
wineserver -w
local_dir="$(wine cmd /c echo '%LOCALAPPDATA%' 2>/dev/null | tr -d '\r')"
uninstaller="$(winepath -u "$local_dir\\Programs\\Horalux\\uninstall.exe" 2>/dev/null)"
report="$(osslsigncode verify -CAfile "$work/cert.pem" -in "$uninstaller" 2>&1)"
check "uninstall.exe: verify succeeds" test $? -eq 0
by_test_signer() { grep -q 'Message digest algorithm  : SHA256' <<<"$report" && grep -q 'Subject: /CN=Horalux Test Signer' <<<"$report"; }
check "uninstall.exe: SHA-256, by the test's certificate" by_test_signer
check "uninstall.exe: still describes itself" \
  bash -c "strings -el '$uninstaller' | grep -A1 -xF FileDescription | grep -qx 'Horalux screen saver uninstaller'"
wine "$uninstaller" /S </dev/null >/dev/null 2>&1
check "and it runs: the install is gone" bash -c "wineserver -w; ! test -e '$uninstaller'"
wineserver -k

echo "== make release with a PKCS#12 file, the password in the environment"
# (openssl reads one password file only once: the new one from the environment.)
HORALUX_TEST_PASS="$(cat "$work/pass.txt")" openssl pkcs12 -export -inkey "$work/key.pem" \
  -passin "file:$work/pass.txt" -in "$work/cert.pem" -passout env:HORALUX_TEST_PASS \
  -out "$work/cert.p12" 2>/dev/null || echo "openssl pkcs12 failed"
SIGN_PKCS12="$work/cert.p12" SIGN_PASSWORD="$(cat "$work/pass.txt")" SIGN_CAFILE="$work/cert.pem" \
  SIGN_CERT='' SIGN_KEY='' SIGN_PASS='' RELEASE_URL='' PROJECT_URL='' \
  bash "$root/tools/release.sh" "$work/release" "$version" "$scr" "$icon" "$map" >"$work/release.log" 2>&1
check "release ends with 0" test $? -eq 0 || cat "$work/release.log"
check "it says what it signed" grep -q '^Signed: horalux.scr, the uninstaller and the setup (SHA-256)' "$work/release.log"
check "it checked each signature: the saver, the uninstaller, the setup, and both again as packed" \
  test "$(grep -c '^Signature verified' "$work/release.log")" -eq 5
setup="$work/release/horalux-$version-setup.exe"
check "the release's setup verifies" osslsigncode verify -CAfile "$work/cert.pem" -in "$setup" >/dev/null 2>&1
mkdir -p "$work/unzipped"
unzip -q "$work/release/horalux-$version-portable.zip" -d "$work/unzipped"
check "the zip holds the signed saver" osslsigncode verify -CAfile "$work/cert.pem" -in "$work/unzipped/horalux.scr" >/dev/null 2>&1
check "SHA256SUMS names the signed files" bash -c "cd '$work/release' && sha256sum --quiet -c SHA256SUMS"

checks_done
