#!/usr/bin/env bash
# A run's output device that goes away during Step 2, on a sound server of the
# test's own with two null sinks, "rec" (the recorder) and "other" (the
# laptop's speakers), each recorded:
# - chosen under 出力デバイス...: the run stops within 1 s, saying which device
#   is missing, and not one sample ever reaches "other";
# - 自動 (デスクトップの既定): the run follows the desktop's default to "other"
#   and plays on to its end.
# usage: device_gone_test.sh GAPRUN BENCHDIR pulseaudio|pipewire
set -euo pipefail
gaprun="$1"
bench="$2"
server="$3"
work="$(mktemp -d)"
# shellcheck source=../../../tests/support/soundserver.sh
source "$(dirname "$0")/../../../tests/support/soundserver.sh"
RUN_PID=
OTHER_PID=
cleanup() {
  for pid in $RUN_PID $OTHER_PID; do kill "$pid" 2>/dev/null || true; done
  stop_sound_server
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL ($server): $*" >&2
  exit 1
}

start_sound_server "$server" "$work"
python3 "$bench/songs.py" "$work/songs" 2 --seconds 6 >"$work/songs.txt"
mapfile -t songs < <(cut -d' ' -f1 "$work/songs.txt")

# peak FILE: the largest sample of a raw s16le recording.
peak() {
  python3 -c 'import array, sys
a = array.array("h", open(sys.argv[1], "rb").read())
print(max((abs(x) for x in a), default=0))' "$1"
}

# now: seconds since the epoch, with fractions.
now() { date +%s.%N; }

# gone DEVICE...: the run with these options; "rec" is unloaded 2 s into Step 2.
# Leaves the recordings in rec.raw and other.raw, gaprun's output in out.txt,
# and in $took the seconds from the unloading to the end of the run.
gone() {
  pactl load-module module-null-sink sink_name=other rate="$SINK_RATE" channels=2 \
    sink_properties=node.pause-on-idle=false >"$work/other.module"
  parec -d other.monitor --raw --format=s16le --rate="$SINK_RATE" --channels=2 \
    --latency-msec=10 >"$work/other.raw" &
  OTHER_PID=$!
  record_start "$work/rec.raw"
  "$gaprun" "$@" "${songs[@]}" >"$work/out.txt" 2>"$work/err.txt" &
  RUN_PID=$!
  local _
  for _ in $(seq 600); do
    grep -q "step 2" "$work/out.txt" && break
    kill -0 "$RUN_PID" 2>/dev/null || fail "the run ended before Step 2: $(cat "$work/err.txt")"
    sleep 0.05
  done
  sleep 2
  local module unloaded
  module="$(pactl list short modules | awk '/sink_name=rec /{print $1}')"
  unloaded="$(now)"
  pactl unload-module "$module"
  for _ in $(seq 400); do
    grep -q "back to the list" "$work/out.txt" && break
    kill -0 "$RUN_PID" 2>/dev/null || break
    sleep 0.01
  done
  took="$(python3 -c "print(round($(now) - $unloaded, 2))")"
  wait "$RUN_PID" || true
  RUN_PID=
  record_stop
  sleep 0.3
  kill "$OTHER_PID"
  wait "$OTHER_PID" 2>/dev/null || true
  OTHER_PID=
  pactl unload-module "$(cat "$work/other.module")"
}

# The sinks are named the same way on both servers ("pulse/rec", "pipewire/rec").
device="$("$gaprun" --list-devices | cut -f1 | grep '/rec$')" || fail "no device rec"
echo "== the chosen device $device goes ($server)"
gone --device "$device"
grep -q "出力デバイス「$device」が見つかりません。録音できません。" "$work/err.txt" ||
  fail "the run said: $(cat "$work/err.txt")"
python3 -c "import sys; sys.exit(0 if $took <= 1.0 else 1)" || fail "the run went on for $took s"
[ "$(peak "$work/rec.raw")" -gt 1000 ] || fail "nothing reached rec before it went"
[ "$(peak "$work/other.raw")" = 0 ] || fail "the run played on the other sink"
echo "stopped $took s after the device went; the other sink stayed silent"

# rec comes back as the default for the second run.
if [ "$server" = pipewire ]; then
  pactl load-module module-null-sink sink_name=rec rate="$SINK_RATE" channels=2 \
    sink_properties=node.pause-on-idle=false >/dev/null
else
  pactl load-module module-null-sink sink_name=rec rate="$SINK_RATE" channels=2 norewinds=1 >/dev/null
fi
pactl set-default-sink rec
for _ in $(seq 50); do
  [ "$(pactl get-default-sink 2>/dev/null)" = rec ] && break
  sleep 0.1
done

echo "== the desktop's default goes ($server)"
gone
[ ! -s "$work/err.txt" ] || fail "the run said: $(cat "$work/err.txt")"
grep -q "back to the list" "$work/out.txt" || fail "the run did not end: $(cat "$work/out.txt")"
[ "$(peak "$work/other.raw")" -gt 1000 ] || fail "the run did not follow the default"
echo "passed"
