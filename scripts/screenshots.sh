#!/usr/bin/env bash
# Shows every window of both programs in a real X server (Xvfb) and saves a
# PNG of each into the folder given (default: build/screenshots).
set -euo pipefail
cd "$(dirname "$0")/.."
out="$(realpath -m "${1:-build/screenshots}")"
mkdir -p "$out"
cmake --preset release >/dev/null
cmake --build --preset release
unset QT_QPA_PLATFORM
for shots in build/release/handoff/sorvel3-shots build/release/dubbing/sorvel2-shots \
  build/release/desktop/sorvel-print-shots; do
  if [ -x "$shots" ]; then
    dir="$out/$(basename "$shots" -shots)"
    mkdir -p "$dir"
    xvfb-run -a -s "-screen 0 1280x1024x24" "$shots" "$dir"
  fi
done
find "$out" -name "*.png" | sort
