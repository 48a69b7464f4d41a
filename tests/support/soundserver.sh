# shellcheck shell=bash
# Sourced by the sound tests: a sound server of the test's own, PulseAudio or
# PipeWire with its PulseAudio layer as Debian's desktop runs it, with a null
# sink "rec" and its recording (record_start FILE, record_stop). The servers
# are started as the benchmarks start them (dubbing/player/bench).
# shellcheck source=../../dubbing/player/bench/pulse.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../dubbing/player/bench/pulse.sh"
# shellcheck source=../../dubbing/player/bench/pipewire.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../dubbing/player/bench/pipewire.sh"

# start_sound_server pulseaudio|pipewire DIR: the server, its runtime folder
# under DIR; returns once it answers with "rec" as its default sink.
start_sound_server() {
  SOUND_SERVER="$1"
  case "$SOUND_SERVER" in
    pulseaudio) pulse_start "$2" ;;
    pipewire) pipewire_start "$2" ;;
    *)
      echo "no sound server \"$SOUND_SERVER\" (pulseaudio or pipewire)" >&2
      return 1
      ;;
  esac
}

# stop_sound_server: ends the recording and what start_sound_server started,
# and waits until they are gone; does nothing when nothing was started.
stop_sound_server() {
  record_stop
  case "${SOUND_SERVER:-}" in
    pulseaudio) pulse_stop ;;
    pipewire) pipewire_stop ;;
  esac
  SOUND_SERVER=
}
