#!/usr/bin/env bash
# Runs through the recording window with the real player, recorded from the
# sound output of a sound server of the test's own (PulseAudio, or PipeWire
# with its PulseAudio layer as Debian's desktop runs it):
# - three songs (WAV, MP3, WAV): every song heard once, in order, whole, and
#   every gap within 4.9-5.2 s; the output is picked quietly (nothing on stderr);
# - a list whose first song is 22.05 kHz mono: every later WAV song bit for bit;
# - a chosen device that is not there: the run says so and plays nothing.
# usage: sound_test.sh GAPRUN BENCHDIR [pulseaudio|pipewire]
set -euo pipefail
gaprun="$1"
bench="$2"
server="${3:-pulseaudio}"
work="$(mktemp -d)"
# shellcheck source=../../../tests/support/soundserver.sh
source "$(dirname "$0")/../../../tests/support/soundserver.sh"
cleanup() {
  stop_sound_server
  rm -rf "$work"
}
trap cleanup EXIT

start_sound_server "$server" "$work"

# run NAME SONGS.TXT: the run over the songs listed, recorded; then gaps.py
# with the sources and the options after the list file.
run() {
  local name="$1" list="$2"
  shift 2
  local played sources
  mapfile -t played < <(cut -d' ' -f1 "$list")
  mapfile -t sources < <(cut -d' ' -f2 "$list")
  echo "== $name ($server)"
  record_start "$work/rec.raw"
  "$gaprun" "${played[@]}" 2>"$work/stderr.txt"
  sleep 0.3
  record_stop
  if [ -s "$work/stderr.txt" ]; then
    echo "the run was not quiet:"
    cat "$work/stderr.txt"
    return 1
  fi
  # Heard: song 1 for the volume test, then every song; the first gap (between
  # the steps) is the user's and is not timed.
  python3 "$bench/gaps.py" "$work/rec.raw" "${sources[0]}" "${sources[@]}" --skip-gaps 1 --check "$@"
}

# song 2 is an MP3 (lame, 192 kbit/s CBR), songs 1 and 3 are WAV.
python3 "$bench/songs.py" "$work/songs" 3 --mp3 2 >"$work/songs.txt"
run "three songs" "$work/songs.txt"

if [ "$server" = pulseaudio ]; then
  python3 "$bench/songs.py" "$work/mono" 3 --mono-first >"$work/mono.txt"
  run "mono first" "$work/mono.txt" --exact

  echo "== a device that is not there"
  status=0
  "$gaprun" --device pulse/unplugged "$work/songs/song01.wav" 2>"$work/stderr.txt" || status=$?
  cat "$work/stderr.txt"
  [ "$status" = 5 ] && grep -q "pulse/unplugged" "$work/stderr.txt"
fi
echo "passed"
