#!/usr/bin/env bash
# Measures the gaps of Sorvel2's dubbing run at the sound output: a run of
# several songs through the recording window with the real player, recorded
# from a null sink of a PulseAudio server of its own. Prints, per song, the
# samples lost at its start and end, per gap the silence heard and its error
# against 5000 ms, the median and worst error, and the run's CPU time and peak
# memory; first for Sorvel2's own way of making the gap, then for two
# baselines in the same session: the next song loaded paused and unpaused at
# the tick of the precise timer, and the same with a plain QTimer.
#
# usage: scripts/gap-bench.sh [SONGS] [BUILD_DIR]   (default 8 songs, build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
count="${1:-8}"
build="${2:-build/release}"
gaprun="$build/dubbing/recording/tests/gaprun"
bench=dubbing/player/bench
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
if [ ! -x "$gaprun" ]; then
  echo "build first: $gaprun is missing" >&2
  exit 1
fi
work="$(mktemp -d)"
# shellcheck source=../dubbing/player/bench/pulse.sh
source "$bench/pulse.sh"
cleanup() {
  record_stop
  pulse_stop
  rm -rf "$work"
}
trap cleanup EXIT

pulse_start "$work"
# Every second song is an MP3 (lame, 192 kbit/s CBR), the others WAV.
python3 "$bench/songs.py" "$work/songs" "$count" --mp3 2 >"$work/songs.txt"
mapfile -t played < <(cut -d' ' -f1 "$work/songs.txt")
mapfile -t sources < <(cut -d' ' -f2 "$work/songs.txt")

summary=()
run() {
  local name="$1"
  shift
  echo "== $name"
  record_start "$work/rec.raw"
  "$gaprun" --ao pulse "$@" "${played[@]}" 2> >(grep -v -e 'pw.conf' -e '^ALSA lib' >&2)
  sleep 0.3
  record_stop
  python3 "$bench/gaps.py" "$work/rec.raw" "${sources[0]}" "${sources[@]}" --skip-gaps 1 |
    tee "$work/$name.txt"
  summary+=("$name: $(grep '^gap error' "$work/$name.txt")")
  echo
}

run "generated silence (Sorvel2)" --gap-by silence
run "paused next song, precise timer" --gap-by pause
run "paused next song, plain QTimer" --gap-by pause --coarse-timer

echo "== summary"
printf '%s\n' "${summary[@]}"
