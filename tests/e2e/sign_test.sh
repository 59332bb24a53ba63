#!/usr/bin/env bash
# make sign's script with a throwaway self-signed certificate: both files
# carry a well-formed Authenticode signature whose digest matches the file
# (trusted here only because the test names its own certificate as the
# root); a changed byte breaks it; without a certificate nothing is signed
# and the user is told what Windows will show.
#   sign_test.sh <horalux.scr> <icon.ico> <version> <work dir> <map.bmp>
set -uo pipefail
scr="$(realpath "$1")"
icon="$(realpath "$2")"
version="$3"
work="$(realpath -m "$4")"
map="$(realpath "$5")"
root="$(cd "$(dirname "$0")/../.." && pwd)"

failures=0
check() {
  local what="$1"; shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}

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
SIGN_CERT="$work/cert.pem" SIGN_KEY="$work/key.pem" SIGN_PASS="$work/pass.txt" \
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

echo "$failures failed"
[ "$failures" -eq 0 ]
