#!/usr/bin/env bash
# One commit, the same bytes: the saver is built again from a copy of the
# source tree in another folder, into another build folder, in another time
# zone and locale (C.UTF-8 against C: a machine may have no other) and with
# another umask, later on the clock; then the
# release folder is made from each saver, and every file of the two must be
# the same (the saver, the setup and so the uninstaller it writes, the zip,
# SHA256SUMS, the notes and all manifests).
# What the second build reuses, to stay within a few minutes on two cores:
# the map pictures (drawn by the native tree, which has its own checks) and
# the cross-built libjpeg (build/deps, shared by every tree).
#   reproducible_test.sh <win32 build dir> <version> <work dir>
set -uo pipefail
build="$(realpath "$1")"
version="$2"
work="$(realpath -m "$3")"
root="$(cd "$(dirname "$0")/../.." && pwd)"

. "$root/tests/e2e/check.sh"

rm -rf "$work"
mkdir -p "$work/elsewhere/src/build/map"
# The source as it stands (also what is not committed yet), without builds.
tar -C "$root" --exclude=./build --exclude=./node_modules --exclude=./.git -cf - . |
  tar -C "$work/elsewhere/src" -xf -
map="$(sed -n 's/^HORALUX_MAP_BMP:FILEPATH=//p' "$build/CMakeCache.txt")"
deps="$(sed -n 's/^HORALUX_DEPS_DIR:PATH=//p' "$build/CMakeCache.txt")"
cp "$(dirname "$map")/horalux-map-2x.jpg" "$work/elsewhere/src/build/map/"
# The commit's time, as the first tree's release takes it from git.
epoch="$(git -C "$root" log -1 --format=%ct 2>/dev/null || date -u -d "$(sed -n "s/^## \[$version\] - //p" "$root/CHANGELOG.md")" +%s)"

echo "== the saver, built again elsewhere"
(
  cd "$work/elsewhere/src" &&
    umask 077 &&
    export TZ=Pacific/Chatham LC_ALL=C.UTF-8 LANG=C.UTF-8 &&
    cmake -S . -B "$work/elsewhere/other-build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE="$work/elsewhere/src/cmake/mingw-i686.cmake" \
      -DHORALUX_MAP_BMP="$map" -DHORALUX_DEPS_DIR="$deps" &&
    cmake --build "$work/elsewhere/other-build" --target horalux
) >"$work/build.log" 2>&1
check "it builds" test $? -eq 0 || tail -n 30 "$work/build.log"
second="$work/elsewhere/other-build/horalux.scr"
check "horalux.scr is the same" cmp "$build/horalux.scr" "$second"

echo "== the release, made from each"
RELEASE_URL='' PROJECT_URL='' TZ=UTC LC_ALL=C bash "$root/tools/release.sh" "$work/first" "$version" \
  "$build/horalux.scr" "$build/src/app/horalux.ico" "$map" >"$work/first.log" 2>&1
check "the first ends with 0" test $? -eq 0 || cat "$work/first.log"
(
  cd "$work/elsewhere/src" && umask 077 &&
    RELEASE_URL='' PROJECT_URL='' SOURCE_DATE_EPOCH="$epoch" TZ=Pacific/Chatham LC_ALL=C.UTF-8 \
      bash tools/release.sh "$work/elsewhere/second" "$version" "$second" \
      "$build/src/app/horalux.ico" "$map"
) >"$work/second.log" 2>&1
check "the second ends with 0" test $? -eq 0 || cat "$work/second.log"
files="$(cd "$work/first" && find . -type f | sort)"
check "the same files" test "$files" = "$(cd "$work/elsewhere/second" && find . -type f | sort)"
while read -r f; do
  check "$f is the same" cmp "$work/first/$f" "$work/elsewhere/second/$f"
done <<<"$files"
check "the setup is the build's own" cmp "$build/horalux-setup.exe" "$work/first/horalux-$version-setup.exe"
# The zip's entries carry the commit's time (to the minute: zip keeps
# two-second steps), not the build's.
stamp="$(TZ=UTC date -d "@$epoch" +%Y%m%d.%H%M)"
listed="$(TZ=UTC unzip -Z -T "$work/first/horalux-$version-portable.zip" | awk '$1 ~ /^-/ && NF == 8 { print substr($7, 1, 13) }' | sort -u)"
check "every zip entry is dated $stamp ($listed)" test "$listed" = "$stamp"
rm -rf "$work/elsewhere/other-build"

checks_done
