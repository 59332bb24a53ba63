#!/usr/bin/env bash
# The C++ files kept as .clang-format has them, and the one command for them:
#   tools/format.sh           formats them in place
#   tools/format.sh --list    names them, one a line
#   tools/format.sh --check   names the ones that stray and fails, changing nothing
# They are every C++ source and header git tracks in src/, tests/ and
# tools/mapgen/; the lint test checks the same list.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

mapfile -t files < <(git ls-files 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' \
  'tools/mapgen/*.cpp' 'tools/mapgen/*.h')
case "${1:-}" in
  "") clang-format -i "${files[@]}" ;;
  --list) printf '%s\n' "${files[@]}" ;;
  --check) clang-format --dry-run -Werror "${files[@]}" ;;
  *) echo "usage: tools/format.sh [--list | --check]" >&2; exit 2 ;;
esac
