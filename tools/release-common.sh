# shellcheck shell=bash
# Sourced by the release scripts.

# A text file as every supported Windows shows it: Windows line ends, and a
# UTF-8 byte-order mark, without which Notepad of Windows 7 and 8 reads
# UTF-8 as the ANSI code page.
#   windows_text <in> <out>
windows_text() {
  { printf '\xef\xbb\xbf'; sed 's/\r$//; s/$/\r/' "$1"; } >"$2"
}

# True when the environment names a certificate to sign with (sign.sh).
signing_wanted() {
  [ -n "${SIGN_PKCS12:-}" ] || { [ -n "${SIGN_CERT:-}" ] && [ -n "${SIGN_KEY:-}" ]; }
}
