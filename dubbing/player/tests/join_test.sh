#!/usr/bin/env bash
# Runs tst_mpvjoin against the null sink "rec" of a PulseAudio of its own.
# usage: join_test.sh TST_MPVJOIN
set -euo pipefail
test="$1"
work="$(mktemp -d)"
# shellcheck source=../../../tests/support/soundserver.sh
source "$(dirname "$0")/../../../tests/support/soundserver.sh"
cleanup() {
  stop_sound_server
  rm -rf "$work"
}
trap cleanup EXIT
start_sound_server pulseaudio "$work"
"$test"
