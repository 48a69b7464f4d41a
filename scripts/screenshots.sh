#!/usr/bin/env bash
# Shows every window of both programs in a real X server (Xvfb) and saves a
# PNG of each into the folder given (default: build/screenshots), and both
# programs' windows again in English into en/. With --docs, the README's
# pictures (both main windows in Japanese and in English, and the recording
# window) are then copied into docs/.
set -euo pipefail
cd "$(dirname "$0")/.."
docs=0
if [ "${1:-}" = --docs ]; then docs=1; shift; fi
out="$(realpath -m "${1:-build/screenshots}")"
if [ "$docs" = 1 ] && [ -z "${SORVEL_SHOTS_OWN_TMP:-}" ] && [ "$(id -u)" = 0 ] &&
  command -v unshare >/dev/null; then
  # The README's pictures show the folder tree down to the songs in /tmp: an
  # empty /tmp of their own, so they show nothing of this machine's.
  # shellcheck disable=SC2016 # $0 and $1 are the inner shell's, not ours
  SORVEL_SHOTS_OWN_TMP=1 exec unshare -m sh -c \
    'mount --make-rprivate / && mount -t tmpfs tmpfs /tmp && exec bash "$0" --docs "$1"' "$0" "$out"
fi
mkdir -p "$out"
cmake --preset release >/dev/null
cmake --build --preset release
unset QT_QPA_PLATFORM
# The windows' temporary folders in a fresh folder of our own, so the folder
# trees show nothing else of the machine's.
if [ -n "${SORVEL_SHOTS_OWN_TMP:-}" ]; then
  export TMPDIR=/tmp
  # The users' own locale: dates and times as they see them.
  locales="$(mktemp -d)"
  localedef -i ja_JP -f UTF-8 "$locales/ja_JP.UTF-8" 2>/dev/null &&
    export LOCPATH="$locales" LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8
else
  export TMPDIR="$out/tmp"
  rm -rf "$TMPDIR"
  mkdir -p "$TMPDIR"
fi
for shots in build/release/handoff/sorvel3-shots build/release/dubbing/sorvel2-shots \
  build/release/desktop/sorvel-print-shots; do
  if [ -x "$shots" ]; then
    dir="$out/$(basename "$shots" -shots)"
    mkdir -p "$dir"
    xvfb-run -a -s "-screen 0 1280x1024x24" "$shots" "$dir"
  fi
done
# Both programs again in English, under a US English locale, into en/.
english="$(mktemp -d "$out/locale.XXXXXX")"
localedef -i en_US -f UTF-8 "$english/en_US.UTF-8" 2>/dev/null || true
for shots in build/release/handoff/sorvel3-shots build/release/dubbing/sorvel2-shots; do
  if [ -x "$shots" ]; then
    dir="$out/en/$(basename "$shots" -shots)"
    mkdir -p "$dir"
    LOCPATH="$english" LANG=en_US.UTF-8 LC_ALL=en_US.UTF-8 \
      xvfb-run -a -s "-screen 0 1280x1024x24" "$shots" "$dir"
  fi
done
rm -rf "$english"
find "$out" -name "*.png" | sort
if [ "$docs" = 1 ]; then
  mkdir -p docs
  cp "$out/sorvel3/main.png" docs/sorvel3.png
  cp "$out/sorvel2/main.png" docs/sorvel2.png
  cp "$out/sorvel2/recording.png" docs/recording.png
  cp "$out/en/sorvel3/main.png" docs/sorvel3-en.png
  cp "$out/en/sorvel2/main.png" docs/sorvel2-en.png
  ls docs/*.png
fi
