# shellcheck shell=bash
# The checks of the shell tests, sourced: check "what" command... runs the
# command and says whether what it checks holds; failures counts those that
# did not. A test ends with checks_done, which fails when any did.
failures=0
check() {
  local what="$1"; shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}
checks_done() {
  echo "$failures failed"
  [ "$failures" -eq 0 ]
}
