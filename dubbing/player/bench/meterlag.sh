#!/usr/bin/env bash
# The meter's lag behind the sound, against a null sink of our own.
# usage: meterlag.sh METERLAG [ROUNDS]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
# shellcheck source=pulse.sh
source "$here/pulse.sh"
trap 'pulse_stop; rm -rf "$work"' EXIT
pulse_start "$work"
# 1 s quiet (about -40 dBFS), then 1 s loud: a step the meter must follow.
sox -n -r 44100 -c 2 -b 16 "$work/quiet.wav" synth 1 pinknoise vol 0.01
sox -n -r 44100 -c 2 -b 16 "$work/loud.wav" synth 1 pinknoise vol 0.5
sox "$work/quiet.wav" "$work/loud.wav" "$work/song.wav"
"$1" "$work/song.wav" "${2:-5}"
