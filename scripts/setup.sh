#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Sorvel needs.
# Idempotent: when everything is present it only checks, and runs apt-get update
# only when something is missing.
set -euo pipefail

packages=(
  # build
  build-essential cmake ninja-build pkg-config git python3 locales
  clang clang-format clang-tidy libclang-rt-14-dev llvm
  # Qt 6 and the player
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-svg-dev libgl-dev qt6-translations-l10n
  libmpv-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth x11-utils xdotool openbox wmctrl imagemagick fonts-noto-cjk fonts-urw-base35 xdg-utils
  libfile-mimeinfo-perl
  # printing: a Japanese face whose PDF text copies back right, and the PDF tests' tools
  fonts-vlgothic poppler-utils
  pulseaudio pulseaudio-utils sox lame
  # the Windows build of the core, run under Wine
  g++-mingw-w64-x86-64-posix mingw-w64-tools wine wine64
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "Installing: ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
