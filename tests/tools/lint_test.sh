#!/usr/bin/env bash
# The code style and the scripts' soundness, checked as the README claims:
# src/ as .clang-format has it, and every shell script clean under shellcheck.
set -euo pipefail
root="$(cd "${1:?usage: lint_test.sh ROOT}" && pwd)"
cd "$root"

status=0
mapfile -t sources < <(git ls-files 'src/*.cpp' 'src/*.h')
if ! clang-format --dry-run -Werror "${sources[@]}"; then
  echo "src/ strays from .clang-format: run 'git clang-format' on the change" >&2
  status=1
fi
mapfile -t scripts < <(git ls-files 'tools/*.sh' 'tests/*.sh' '.ci/run')
if ! shellcheck -x "${scripts[@]}"; then
  echo "shellcheck found faults in the scripts above" >&2
  status=1
fi
exit "$status"
