#!/usr/bin/env bash
# Signs the saver and the setup program with Authenticode (osslsigncode).
#   sign.sh <out dir> <horalux.scr> <icon.ico> <version> <map.bmp>
# The certificate comes from the environment (make passes its variables):
#   SIGN_CERT       certificate (PEM or DER; a chain in PEM is fine)
#   SIGN_KEY        its private key
#   SIGN_PASS       optional: a file holding the key's password
#   SIGN_TIMESTAMP  optional: an RFC 3161 time-stamp server URL (needs the
#                   network; without it the signature is valid only while
#                   the certificate is)
# The signed saver goes into <out dir>, and a setup program built around
# that signed saver, signed too. The unsigned build stays as it was.
set -euo pipefail
out="$1"
scr="$2"
icon="$3"
version="$4"
map="$5"
here="$(cd "$(dirname "$0")" && pwd)"

if [ -z "${SIGN_CERT:-}" ] || [ -z "${SIGN_KEY:-}" ]; then
  cat <<'TEXT'
No certificate given (make sign SIGN_CERT=cert.pem SIGN_KEY=key.pem [SIGN_PASS=file]):
horalux.scr and horalux-setup.exe stay unsigned.
Users then see "Unknown publisher": browsers may warn about the download,
SmartScreen stops the first start with "Windows protected your PC" until
"More info" and "Run anyway" are chosen, and the setup's administrator
prompt shows "Publisher: Unknown".
TEXT
  exit 0
fi
for f in "$SIGN_CERT" "$SIGN_KEY" ${SIGN_PASS:+"$SIGN_PASS"}; do
  [ -r "$f" ] || { echo "cannot read $f" >&2; exit 1; }
done

sign() {  # sign <in> <out>
  local args=(sign -certs "$SIGN_CERT" -key "$SIGN_KEY" -h sha256
              -n "Horalux screen saver" -in "$1" -out "$2")
  if [ -n "${SIGN_PASS:-}" ]; then args+=(-readpass "$SIGN_PASS"); fi
  if [ -n "${SIGN_TIMESTAMP:-}" ]; then args+=(-ts "$SIGN_TIMESTAMP"); fi
  rm -f "$2"
  osslsigncode "${args[@]}" >/dev/null
}

mkdir -p "$out"
sign "$scr" "$out/horalux.scr"
# The setup carries the signed saver, so the installed file is signed too.
bash "$here/installer.sh" "$out/horalux.scr" "$out/horalux-setup.unsigned.exe" "$version" "$icon" "$map"
sign "$out/horalux-setup.unsigned.exe" "$out/horalux-setup.exe"
rm -f "$out/horalux-setup.unsigned.exe"
echo "Signed: $out/horalux.scr $out/horalux-setup.exe"
