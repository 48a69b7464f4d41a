#!/usr/bin/env bash
# Sets up what running needs, builds only the program asked for, and starts it
# from the home folder, as the desktop's menu does:
#   scripts/run.sh [LIST.m3u]            the dubbing edition Sorvel2
#   scripts/run.sh sorvel3 [LIST.m3u]    the hand-off edition Sorvel3
set -euo pipefail
# A play list named relative to where the script was started names a file
# there, though the program starts from the home folder.
started_in="$PWD"
cd "$(dirname "$0")/.."
which="sorvel2"
case "${1:-}" in
  sorvel2|Sorvel2|dubbing) which=sorvel2; shift ;;
  sorvel3|Sorvel3|handoff) which=sorvel3; shift ;;
  -*|*.m3u|*.M3U|"") ;;
  *) echo "usage: scripts/run.sh [sorvel2|sorvel3] [LIST.m3u]" >&2; exit 2 ;;
esac
args=()
for a in "$@"; do
  case "$a" in
    /* | -*) ;;
    *) a="$started_in/$a" ;;
  esac
  args+=("$a")
done
bash scripts/setup.sh run
cmake --preset run >/dev/null
case "$which" in
  sorvel2) target=Sorvel2 program="$PWD/build/run/dubbing/Sorvel2" ;;
  sorvel3) target=Sorvel3 program="$PWD/build/run/handoff/Sorvel3" ;;
esac
cmake --build --preset run --target "$target"
cd "$HOME"
exec "$program" "${args[@]}"
