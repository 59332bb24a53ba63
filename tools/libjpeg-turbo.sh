#!/usr/bin/env bash
# libjpeg-turbo from Debian's source package, kept under build/deps so that
# neither a rebuild nor a new build tree fetches or compiles it again.
#   libjpeg-turbo.sh source DEPS_DIR   unpacks the source to DEPS_DIR/libjpeg-turbo
#   libjpeg-turbo.sh win32 DEPS_DIR    also cross-builds the static library for
#                                      32-bit Windows into DEPS_DIR/libjpeg-win32
#   libjpeg-turbo.sh fuzz DEPS_DIR     also builds it natively with clang under
#                                      AddressSanitizer, UndefinedBehaviorSanitizer
#                                      and libFuzzer's coverage into DEPS_DIR/libjpeg-fuzz
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
what="${1:?source or win32}"
deps="$(mkdir -p "${2:?deps dir}" && cd "$2" && pwd)"
src="$deps/libjpeg-turbo"
prefix="$deps/libjpeg-win32"

# Both build trees may ask at once.
exec 9>"$deps/.libjpeg-turbo.lock"
flock 9

fetch_source() {
  [ -f "$src/jpeglib.h" ] && [ -d "$src/testimages" ] && return 0
  local tmp="$deps/.src-tmp"
  rm -rf "$tmp" && mkdir -p "$tmp"
  if ! (cd "$tmp" && apt-get source -qq libjpeg-turbo >apt.log 2>&1); then
    # The package lists may predate the deb-src entry that deps.sh adds.
    if [ "$(id -u)" -eq 0 ]; then apt-get update -qq; else sudo apt-get update -qq; fi
    (cd "$tmp" && apt-get source -qq libjpeg-turbo >apt.log 2>&1) || {
      cat "$tmp/apt.log" >&2
      echo "libjpeg-turbo.sh: apt-get source libjpeg-turbo failed (is deb-src enabled? run tools/deps.sh)" >&2
      exit 1
    }
  fi
  local dir
  dir="$(find "$tmp" -mindepth 1 -maxdepth 1 -type d -name 'libjpeg-turbo-*' | head -n1)"
  [ -n "$dir" ] || { echo "libjpeg-turbo.sh: no source directory unpacked" >&2; exit 1; }
  rm -rf "${deps:?}/$(basename "$dir")"
  mv "$dir" "$deps/"
  ln -sfn "$(basename "$dir")" "$src"
  rm -rf "$tmp"
}

build_win32() {
  # The stamp names the source, the options and the toolchain; a change of
  # any of them rebuilds.
  local options=(-DCMAKE_BUILD_TYPE=Release -DENABLE_SHARED=OFF -DENABLE_STATIC=ON
    -DWITH_TURBOJPEG=OFF -DWITH_JPEG8=OFF -DWITH_SIMD=ON -DREQUIRE_SIMD=OFF)
  local stamp
  stamp="$(readlink "$src") ${options[*]} $(sha1sum <"$root/cmake/mingw-i686.cmake")"
  if [ -f "$prefix/lib/libjpeg.a" ] && [ "$(cat "$prefix/stamp" 2>/dev/null)" = "$stamp" ]; then
    touch "$prefix/lib/libjpeg.a"
    return 0
  fi
  local bdir="$deps/libjpeg-win32-build"
  rm -rf "$bdir" "$prefix"
  cmake -S "$src" -B "$bdir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" \
    -DCMAKE_INSTALL_PREFIX="$prefix" "${options[@]}" >"$deps/libjpeg-win32-configure.log" 2>&1 || {
    cat "$deps/libjpeg-win32-configure.log" >&2
    exit 1
  }
  grep -q 'SIMD extensions: i386' "$deps/libjpeg-win32-configure.log" ||
    echo "libjpeg-turbo.sh: building without SIMD" >&2
  cmake --build "$bdir" --target jpeg-static >"$deps/libjpeg-win32-build.log" 2>&1 || {
    tail -n 50 "$deps/libjpeg-win32-build.log" >&2
    exit 1
  }
  mkdir -p "$prefix/lib" "$prefix/include"
  cp "$src/jpeglib.h" "$src/jmorecfg.h" "$src/jerror.h" "$bdir/jconfig.h" "$prefix/include/"
  cp "$bdir/libjpeg.a" "$prefix/lib/libjpeg.a"
  echo "$stamp" >"$prefix/stamp"
}

build_fuzz() {
  # SIMD off: the sanitizers and the coverage see only C code, and the
  # assembly paths are what the release build already tests against djpeg.
  local flags="-O1 -g -fno-omit-frame-pointer -fsanitize=address,undefined,fuzzer-no-link -fno-sanitize-recover=undefined"
  local options=(-DCMAKE_BUILD_TYPE=None -DENABLE_SHARED=OFF -DENABLE_STATIC=ON
    -DWITH_TURBOJPEG=OFF -DWITH_JPEG8=OFF -DWITH_SIMD=OFF
    -DCMAKE_C_COMPILER=clang "-DCMAKE_C_FLAGS=$flags")
  local fprefix="$deps/libjpeg-fuzz"
  local stamp
  stamp="$(readlink "$src") ${options[*]} $(clang --version | head -n1)"
  if [ -f "$fprefix/lib/libjpeg.a" ] && [ "$(cat "$fprefix/stamp" 2>/dev/null)" = "$stamp" ]; then
    return 0
  fi
  local bdir="$deps/libjpeg-fuzz-build"
  rm -rf "$bdir" "$fprefix"
  cmake -S "$src" -B "$bdir" -G Ninja -DCMAKE_INSTALL_PREFIX="$fprefix" "${options[@]}" \
    >"$deps/libjpeg-fuzz-configure.log" 2>&1 || {
    cat "$deps/libjpeg-fuzz-configure.log" >&2
    exit 1
  }
  cmake --build "$bdir" --target jpeg-static >"$deps/libjpeg-fuzz-build.log" 2>&1 || {
    tail -n 50 "$deps/libjpeg-fuzz-build.log" >&2
    exit 1
  }
  mkdir -p "$fprefix/lib" "$fprefix/include"
  cp "$src/jpeglib.h" "$src/jmorecfg.h" "$src/jerror.h" "$bdir/jconfig.h" "$fprefix/include/"
  cp "$bdir/libjpeg.a" "$fprefix/lib/libjpeg.a"
  echo "$stamp" >"$fprefix/stamp"
}

case "$what" in
  # The stamp tells the build that the source is there.
  source) fetch_source && touch "$deps/libjpeg-turbo-source.stamp" ;;
  win32) fetch_source && build_win32 ;;
  fuzz) fetch_source && build_fuzz ;;
  *) echo "usage: libjpeg-turbo.sh source|win32|fuzz DEPS_DIR" >&2; exit 2 ;;
esac
