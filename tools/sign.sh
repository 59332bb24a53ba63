#!/usr/bin/env bash
# Authenticode signing (osslsigncode), SHA-256, time-stamped when a server
# is given.
#   sign.sh <out dir> <horalux.scr> <icon.ico> <version> <map.bmp>
#       the signed saver into <out dir>, and a setup built around it whose
#       uninstaller and itself are signed; each signature is checked. The
#       unsigned build stays as it was. (make sign)
#   sign.sh --file <file> [<name>]
#       signs <file> in place and checks it (makensis calls this for the
#       uninstaller and the setup; <name> is the file's name in messages).
#   sign.sh --verify <file>...
#       checks each file's signature against SIGN_CAFILE.
# The certificate comes from the environment (make passes its variables),
# never from a command line that others could read:
#   SIGN_PKCS12     a PKCS#12 file (.pfx/.p12) with the key and certificate,
#   or SIGN_CERT    the certificate (PEM or DER; a chain in PEM is fine)
#      SIGN_KEY     and its private key;
#   SIGN_PASS       optional: a file holding the key's password,
#   or SIGN_PASSWORD  the password itself (a CI secret, say); it goes to
#                   osslsigncode through a file only this user can read;
#   SIGN_TIMESTAMP  optional: an RFC 3161 time-stamp server's URL (needs the
#                   network; without it the signature is valid only while
#                   the certificate is);
#   SIGN_CAFILE     optional: the roots to check the signatures against
#                   (the system's list when not given).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
. "$here/project.conf"
. "$here/release-common.sh"

unsigned_note() {
  cat <<'TEXT'
No certificate given (SIGN_PKCS12=file.pfx, or SIGN_CERT=cert.pem SIGN_KEY=key.pem;
SIGN_PASS=passfile or SIGN_PASSWORD for its password): the files stay unsigned.
Users then see "Unknown publisher": browsers may warn about the download,
SmartScreen stops the first start with "Windows protected your PC" until
"More info" and "Run anyway" are chosen, and the setup's administrator
prompt shows "Publisher: Unknown".
TEXT
}

cafile="${SIGN_CAFILE:-/etc/ssl/certs/ca-certificates.crt}"
verify() {  # verify <file> [<name>]: a valid SHA-256 Authenticode signature
  local report name="${2:-$(basename "$1")}"
  if ! report="$(osslsigncode verify -in "$1" -CAfile "$cafile" -TSA-CAfile "$cafile" 2>&1)"; then
    echo "sign.sh: the signature of $name does not verify:" >&2
    printf '  %s\n' "${report//$'\n'/$'\n'  }" >&2
    return 1
  fi
  grep -q "Message digest algorithm *: SHA256" <<<"$report" || {
    echo "sign.sh: $name is not signed with SHA-256" >&2
    return 1
  }
  echo "Signature verified: $name"
}

sign_file() {  # sign_file <file> [<name>], in place
  local args=(sign -h sha256 -n "Horalux screen saver" -i "${PROJECT_URL:-$PROJECT_URL_DEFAULT}")
  if [ -n "${SIGN_PKCS12:-}" ]; then
    args+=(-pkcs12 "$SIGN_PKCS12")
  else
    args+=(-certs "$SIGN_CERT" -key "$SIGN_KEY")
  fi
  local tmp
  tmp="$(mktemp -d)"
  # shellcheck disable=SC2064
  trap "rm -rf '$tmp'" RETURN
  if [ -n "${SIGN_PASSWORD:-}" ]; then
    (umask 077 && printf '%s' "$SIGN_PASSWORD" >"$tmp/pass")
    args+=(-readpass "$tmp/pass")
  elif [ -n "${SIGN_PASS:-}" ]; then
    args+=(-readpass "$SIGN_PASS")
  fi
  if [ -n "${SIGN_TIMESTAMP:-}" ]; then args+=(-ts "$SIGN_TIMESTAMP"); fi
  osslsigncode "${args[@]}" -in "$1" -out "$tmp/signed" >"$tmp/log" 2>&1 || {
    echo "sign.sh: signing $1 failed:" >&2
    sed 's/^/  /' "$tmp/log" >&2
    return 1
  }
  cat "$tmp/signed" >"$1"
  verify "$1" "${2:-}"
}

check_inputs() {
  local f
  for f in ${SIGN_PKCS12:+"$SIGN_PKCS12"} ${SIGN_CERT:+"$SIGN_CERT"} ${SIGN_KEY:+"$SIGN_KEY"} \
           ${SIGN_PASS:+"$SIGN_PASS"}; do
    [ -r "$f" ] || { echo "sign.sh: cannot read $f" >&2; exit 1; }
  done
}

case "${1:-}" in
  --file)
    signing_wanted || { unsigned_note >&2; exit 1; }
    check_inputs
    sign_file "$2" "${3:-}"
    exit
    ;;
  --verify)
    shift
    for f in "$@"; do verify "$f"; done
    exit
    ;;
esac

out="$1"
scr="$2"
icon="$3"
version="$4"
map="$5"
if ! signing_wanted; then
  unsigned_note
  exit 0
fi
check_inputs
mkdir -p "$out"
cp "$scr" "$out/horalux.scr"
sign_file "$out/horalux.scr"
# The setup carries the signed saver, so the installed file is signed too;
# makensis signs the uninstaller inside it and then the setup (installer.nsi).
bash "$here/installer.sh" "$out/horalux.scr" "$out/horalux-setup.exe" "$version" "$icon" "$map"
echo "Signed: $out/horalux.scr $out/horalux-setup.exe (and the uninstaller inside)"
