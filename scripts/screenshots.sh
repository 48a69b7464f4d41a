#!/usr/bin/env bash
# Shows every window of both programs in a real X server (Xvfb) and saves a
# PNG of each into the folder given (default: build/screenshots). With --docs,
# the README's pictures (both main windows and the recording window) are then
# copied into docs/.
set -euo pipefail
cd "$(dirname "$0")/.."
docs=0
if [ "${1:-}" = --docs ]; then docs=1; shift; fi
out="$(realpath -m "${1:-build/screenshots}")"
mkdir -p "$out"
cmake --preset release >/dev/null
cmake --build --preset release
unset QT_QPA_PLATFORM
# The windows' temporary folders in a fresh folder of our own, so the folder
# trees show nothing else of the machine's.
export TMPDIR="$out/tmp"
rm -rf "$TMPDIR"
mkdir -p "$TMPDIR"
for shots in build/release/handoff/sorvel3-shots build/release/dubbing/sorvel2-shots \
  build/release/desktop/sorvel-print-shots; do
  if [ -x "$shots" ]; then
    dir="$out/$(basename "$shots" -shots)"
    mkdir -p "$dir"
    xvfb-run -a -s "-screen 0 1280x1024x24" "$shots" "$dir"
  fi
done
find "$out" -name "*.png" | sort
if [ "$docs" = 1 ]; then
  mkdir -p docs
  cp "$out/sorvel3/main.png" docs/sorvel3.png
  cp "$out/sorvel2/main.png" docs/sorvel2.png
  cp "$out/sorvel2/recording.png" docs/recording.png
  ls docs/*.png
fi
