#!/usr/bin/env bash
# A three-song run through the recording window with the real player, recorded
# from the sound output: every song heard once, in order, whole, and every gap
# within 4.9-5.2 s.
# usage: sound_test.sh GAPRUN BENCHDIR
set -euo pipefail
gaprun="$1"
bench="$2"
work="$(mktemp -d)"
# shellcheck source=../../player/bench/pulse.sh
source "$bench/pulse.sh"
cleanup() {
  record_stop
  pulse_stop
  rm -rf "$work"
}
trap cleanup EXIT

pulse_start "$work"
# song 2 is an MP3 (lame, 192 kbit/s CBR), songs 1 and 3 are WAV.
python3 "$bench/songs.py" "$work/songs" 3 --mp3 2 >"$work/songs.txt"
mapfile -t played < <(cut -d' ' -f1 "$work/songs.txt")
mapfile -t sources < <(cut -d' ' -f2 "$work/songs.txt")

record_start "$work/rec.raw"
"$gaprun" --ao pulse "${played[@]}" 2> >(grep -v -e 'pw.conf' -e '^ALSA lib' >&2)
sleep 0.3
record_stop

# Heard: song 1 for the volume test, then songs 1 to 3; the first gap (between
# the steps) is the user's and is not timed.
python3 "$bench/gaps.py" "$work/rec.raw" "${sources[0]}" "${sources[@]}" --skip-gaps 1 --check
