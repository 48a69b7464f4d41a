#!/usr/bin/env bash
# Runs tst_mpvjoin against the null sink "rec" of a PulseAudio of its own.
# usage: join_test.sh TST_MPVJOIN BENCHDIR
set -euo pipefail
test="$1"
bench="$2"
work="$(mktemp -d)"
# shellcheck source=../bench/pulse.sh
source "$bench/pulse.sh"
cleanup() {
  pulse_stop
  rm -rf "$work"
}
trap cleanup EXIT
pulse_start "$work"
"$test"
