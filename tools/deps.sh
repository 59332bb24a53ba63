#!/usr/bin/env bash
# Installs everything the build and the tests need, on a Debian machine.
# Safe to run again: it only installs what is missing.
set -euo pipefail
cd "$(dirname "$0")/.."

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive

PKGS=(
  cmake make g++ pkg-config ninja-build
  g++-mingw-w64-i686 binutils-mingw-w64-i686
  wine wine32:i386
  xvfb xdotool x11-utils imagemagick
  googletest
  libcairo2-dev libfreetype-dev libfontconfig-dev nlohmann-json3-dev
  fonts-ebgaramond fonts-ebgaramond-extra fonts-liberation
  libjpeg62-turbo-dev libjpeg-turbo-progs nasm dpkg-dev
  nsis osslsigncode openssl
  # The release: its zip, and the winget and Scoop manifests' checks against
  # their JSON schemas (Debian's python3).
  zip unzip python3-yaml python3-jsonschema
  # A display of two monitors for the multi-monitor tests; 32-bit Wine
  # sees the second monitor only through the 32-bit Xinerama library.
  xserver-xorg-core xserver-xorg-video-dummy libxinerama1:i386
  # 32-bit Wine follows display changes (and sets them) only through the
  # 32-bit RandR library, which needs the 32-bit Render library.
  libxrandr2:i386 libxrender1:i386
  # xrandr: the display-change test's server gives its outputs their modes.
  x11-xserver-utils
  clang libclang-rt-14-dev
  # The code style's formatter (.clang-format) and the scripts' checker.
  clang-format shellcheck
)

missing=()
have_i386=0
dpkg --print-foreign-architectures | grep -qx i386 && have_i386=1
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
need_src=0
grep -rqs '^Types:.*deb-src' /etc/apt/sources.list.d/ /etc/apt/sources.list || \
  grep -qs '^deb-src' /etc/apt/sources.list || need_src=1

if [ "$have_i386" -eq 0 ] || [ "${#missing[@]}" -gt 0 ] || [ "$need_src" -eq 1 ]; then
  if [ "$have_i386" -eq 0 ]; then $SUDO dpkg --add-architecture i386; fi
  if [ "$need_src" -eq 1 ]; then
    # Source packages are needed to cross-build libjpeg-turbo for Windows.
    if [ -f /etc/apt/sources.list.d/debian.sources ]; then
      sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources | \
        $SUDO tee /etc/apt/sources.list.d/horalux-src.sources >/dev/null
    else
      grep '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' | \
        $SUDO tee /etc/apt/sources.list.d/horalux-src.list >/dev/null
    fi
  fi
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${PKGS[@]}"
fi

# Node.js and npm may come from elsewhere on this machine; only add Debian's if absent.
if ! command -v npm >/dev/null 2>&1; then
  $SUDO apt-get install -y -qq --no-install-recommends nodejs npm
fi

# Natural Earth coastlines for the map generator.
if [ ! -f node_modules/world-atlas/land-50m.json ]; then
  npm install --no-audit --no-fund --silent
fi
