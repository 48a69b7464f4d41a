#!/usr/bin/env bash
# Installs the Debian packages Sorvel needs:
#   scripts/setup.sh run     what building and running the two programs needs
#   scripts/setup.sh         that and everything the tests, benchmarks, the
#                            package check, the fuzzers and the Windows build need
# Idempotent: when everything is present it only checks, and runs apt-get update
# only when something is missing.
set -euo pipefail
what="${1:-test}"
case "$what" in
  run|test) ;;
  *) echo "usage: scripts/setup.sh [run|test]" >&2; exit 2 ;;
esac

packages=(
  # build
  build-essential cmake ninja-build pkg-config git
  # Qt 6 and the player
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins qt6-svg-dev libgl-dev qt6-translations-l10n
  # the English interface: lupdate and lrelease, and their CMake functions
  qt6-l10n-tools qt6-tools-dev qt6-tools-dev-tools
  libmpv-dev libpulse-dev libpipewire-0.3-dev libtag1-dev
  # decoding and measuring loudness
  libavformat-dev libavcodec-dev libswresample-dev libavutil-dev libebur128-dev
  # the blank track, made at build time
  sox lame
  # what the programs show and hand over to: the Japanese and script faces, xdg-open
  fonts-noto-cjk fonts-urw-base35 xdg-utils libfile-mimeinfo-perl
  # printed lists: a Japanese face whose PDF text copies back as written
  fonts-vlgothic
)

test_packages=(
  python3 locales
  clang clang-format clang-tidy libclang-rt-14-dev llvm
  # the shell scripts' lint
  shellcheck
  # ffmpeg checks the loudness measurements and the song lengths
  ffmpeg
  # tests and benchmarks
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth x11-utils xdotool openbox wmctrl imagemagick
  pulseaudio pulseaudio-utils
  # the sound test on PipeWire as the desktop runs it; plain mpv, the benchmarks' baseline
  pipewire pipewire-pulse wireplumber dbus-daemon mpv
  # the package and its checks
  dpkg-dev file lintian desktop-file-utils appstream
  # the PDF tests read what a printed list holds
  poppler-utils
  # profiling the benchmarks' runs (perf record)
  linux-perf
  # the Windows build of the core, run under Wine
  g++-mingw-w64-x86-64-posix mingw-w64-tools wine wine64
)
if [ "$what" = test ]; then packages+=("${test_packages[@]}"); fi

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
