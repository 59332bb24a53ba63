#!/usr/bin/env bash
# The code style and the scripts' soundness, checked as the README claims:
# the C++ of src/, tests/ and tools/mapgen as .clang-format has it (the
# files tools/format.sh formats), and every shell script clean under
# the scrutiny of shellcheck.
set -euo pipefail
root="$(cd "${1:?usage: lint_test.sh ROOT}" && pwd)"
cd "$root"

status=0
if ! bash tools/format.sh --check; then
  echo "the files above stray from .clang-format: run 'make format' (tools/format.sh)" >&2
  status=1
fi
mapfile -t scripts < <(git ls-files 'tools/*.sh' 'tests/*.sh' '.ci/run')
if ! shellcheck -x "${scripts[@]}"; then
  echo "shellcheck found faults in the scripts above" >&2
  status=1
fi
exit "$status"
