# shellcheck shell=bash
# Sourced by the sound test and the gap benchmark: a PulseAudio server of our
# own with a null sink "rec", and a recording of what reaches that sink.
# Needs no system sound service and works as root.

# The rate of the null sink and of the recording.
SINK_RATE="${SINK_RATE:-44100}"

# pulse_start DIR: starts the server with its runtime folder under DIR.
pulse_start() {
  unset PULSE_SERVER PULSE_SINK PIPEWIRE_REMOTE
  export XDG_RUNTIME_DIR="$1/xdg"
  mkdir -p "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  # norewinds=1: otherwise the recording itself loses a few ms at every start.
  pulseaudio -D --system=false --exit-idle-time=-1 --disallow-exit -n \
    --load=module-native-protocol-unix \
    --load="module-null-sink sink_name=rec rate=$SINK_RATE channels=2 norewinds=1" \
    2>/dev/null
  for _ in $(seq 50); do
    pactl info >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  echo "PulseAudio did not start" >&2
  return 1
}

# pulse_stop: ends the server started by pulse_start (by its own pid) and
# waits until it is gone: it still writes into its runtime folder while it
# shuts down, so a folder removed at once may not be removed whole.
pulse_stop() {
  local pidfile="$XDG_RUNTIME_DIR/pulse/pid" pid
  if [ -f "$pidfile" ]; then
    pid="$(cat "$pidfile")"
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 50); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
  fi
}

# record_start FILE: raw s16le stereo at SINK_RATE of the sink, until record_stop.
record_start() {
  parec -d rec.monitor --raw --format=s16le --rate="$SINK_RATE" --channels=2 --latency-msec=10 >"$1" &
  RECORD_PID=$!
  # The idle null sink starts with a 2 s latency; play only after it settled.
  sleep 3
}

record_stop() {
  if [ -n "${RECORD_PID:-}" ]; then
    kill "$RECORD_PID" 2>/dev/null || true
    wait "$RECORD_PID" 2>/dev/null || true
    RECORD_PID=
  fi
}
