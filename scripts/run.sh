#!/usr/bin/env bash
# Sets everything up, builds, and starts a program:
#   scripts/run.sh            the dubbing edition Sorvel2
#   scripts/run.sh sorvel3    the hand-off edition Sorvel3
set -euo pipefail
cd "$(dirname "$0")/.."
which="${1:-sorvel2}"
bash scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release
case "$which" in
  sorvel2|Sorvel2|dubbing) exec build/release/dubbing/Sorvel2 ;;
  sorvel3|Sorvel3|handoff) exec build/release/handoff/Sorvel3 ;;
  *) echo "usage: scripts/run.sh [sorvel2|sorvel3]" >&2; exit 2 ;;
esac
