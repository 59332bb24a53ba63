#!/usr/bin/env bash
# The password request calls the system provider's entry with the password's
# name, the host's window and two zeros, and ends with 0. Wine's provider
# does nothing but report its arguments on its debug channel.
set -uo pipefail
scr="$1"
runner="$2"
log="$(mktemp)"
trap 'rm -f "$log"' EXIT
# To a file, not a pipe: Wine's helper processes may keep a pipe open.
WINEDEBUG=fixme+mpr "$runner" "$scr" /a 12345 >"$log" 2>&1 </dev/null
rc=$?
expected='PwdChangePasswordA "SCRSAVE" 00003039 0 00000000'
if [ "$rc" -ne 0 ]; then
  echo "exit code $rc, expected 0"; cat "$log"; exit 1
fi
if ! grep -qF "$expected" "$log"; then
  echo "no call seen: expected '$expected' in:"; cat "$log"; exit 1
fi
echo "seen: $(grep -F PwdChangePasswordA "$log")"
