#!/usr/bin/env bash
# Sorvel2 closed while it measures a very long song (a 4 GB WAV, sparse so
# that it costs no disk) must end at once: the measurement is stopped, not
# waited for, so that the next start does not find the program still
# running. Under Xvfb with a window manager.
# Usage: quit_while_measuring.sh path/to/Sorvel2 path/to/sorvel2-loudness.so
set -euo pipefail
program=$(realpath "$1")
module=$(realpath "$2")
for tool in Xvfb openbox xdotool wmctrl; do
  command -v "$tool" >/dev/null || { echo "quit_while_measuring: $tool is missing (run scripts/setup.sh)" >&2; exit 77; }
done

# shellcheck source=../../tests/support/windowmanager.sh
source "$(dirname "$0")/../../tests/support/windowmanager.sh"

root=$(mktemp -d "${TMPDIR:-/tmp}/sorvel2-quit.XXXXXX")
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  done
  stop_display
  rm -rf "$root"
}
trap cleanup EXIT

mkdir -p "$root/bin" "$root/home" "$root/work" "$root/songs"
chmod 700 "$root/home"
cp "$program" "$root/bin/Sorvel2"
cp "$module" "$root/bin/"
printf 'TempFolder = %s\r\nNormalize = on\r\n' "$root/work" >"$root/bin/Sorvel2.ini"
python3 - "$root/songs/long.wav" <<'PY'
import struct, sys
n = 4_000_000_000  # some 6 hours of CD sound
head = (b"RIFF" + struct.pack("<I", n + 36) + b"WAVEfmt " +
        struct.pack("<IHHIIHH", 16, 1, 2, 44100, 44100 * 4, 4, 16) + b"data" + struct.pack("<I", n))
with open(sys.argv[1], "wb") as f:
    f.write(head)
    f.truncate(len(head) + n)
PY
printf '%s\r\n' "$root/songs/long.wav" >"$root/list.m3u"

start_display "$root"

unset QT_QPA_PLATFORM
HOME=$root/home XDG_CACHE_HOME=$root/home/cache XDG_RUNTIME_DIR=$root/home SORVEL_LANG=ja \
  "$root/bin/Sorvel2" "$root/list.m3u" >"$root/out.txt" 2>&1 &
program_pid=$!
pids+=("$program_pid")

fail() {
  echo "quit_while_measuring: $*" >&2
  sed 's/^/  Sorvel2: /' "$root/out.txt" >&2
  exit 1
}

window=$(timeout 60 xdotool search --sync --onlyvisible --pid "$program_pid" --name "^Sorvel" | head -n 1) ||
  fail "the main window did not show"
# Well into the song: the workers decode it meanwhile.
sleep 2
ticks() { awk '{print $14 + $15}' "/proc/$program_pid/stat"; }
before=$(ticks)
sleep 0.5
[ "$(ticks)" -gt "$before" ] || fail "nothing is being measured"
wmctrl -i -c "$window"
# The close asks whether to clear the list; "No" keeps it, and the window goes.
box=$(timeout 10 xdotool search --sync --onlyvisible --name "プレイリスト削除" | tail -n 1) ||
  fail "no question at the close"
xdotool windowactivate --sync "$box" >/dev/null 2>&1 || xdotool windowfocus --sync "$box"
start=$(date +%s%N)
xdotool key Escape
for _ in $(seq 100); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.05; done
kill -0 "$program_pid" 2>/dev/null && fail "still running 5 s after the window was closed"
wait "$program_pid" || fail "Sorvel2 ended with status $?"
echo "quit_while_measuring: ended $(( ($(date +%s%N) - start) / 1000000 )) ms after the close"
