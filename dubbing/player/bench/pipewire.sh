# shellcheck shell=bash
# Sourced by the sound test and the gap benchmark: a PipeWire of our own, as
# Debian's desktop runs it (pipewire, its PulseAudio layer pipewire-pulse and
# the session manager wireplumber), with a null sink "rec" that record_start
# (pulse.sh) records through the PulseAudio layer. Works as root.

# pipewire_start DIR: starts the three with their runtime folder under DIR;
# the sink runs at SINK_RATE (pulse.sh).
pipewire_start() {
  unset PULSE_SERVER PULSE_SINK PIPEWIRE_REMOTE
  export XDG_RUNTIME_DIR="$1/xdg"
  mkdir -p "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  PIPEWIRE_PIDS=()
  # The graph runs at the sink's rate, so nothing between the player and the
  # recording resamples.
  mkdir -p "$1/config/pipewire/pipewire.conf.d"
  cat >"$1/config/pipewire/pipewire.conf.d/rate.conf" <<CONF
context.properties = {
  default.clock.rate = $SINK_RATE
  default.clock.allowed-rates = [ $SINK_RATE ]
  # Long periods: on a busy machine a PipeWire that cannot get real-time
  # scheduling (as here) misses short ones, and the sink drops or repeats one.
  default.clock.quantum = 2048
  default.clock.min-quantum = 2048
}
CONF
  # wireplumber needs a session bus: one of our own.
  export DBUS_SESSION_BUS_ADDRESS="unix:path=$XDG_RUNTIME_DIR/bus"
  dbus-daemon --session --nofork --nopidfile --address="$DBUS_SESSION_BUS_ADDRESS" \
    >"$1/dbus.log" 2>&1 &
  PIPEWIRE_PIDS+=($!)
  XDG_CONFIG_HOME="$1/config" pipewire >"$1/pipewire.log" 2>&1 &
  PIPEWIRE_PIDS+=($!)
  for _ in $(seq 50); do
    [ -S "$XDG_RUNTIME_DIR/pipewire-0" ] && break
    sleep 0.1
  done
  wireplumber >"$1/wireplumber.log" 2>&1 &
  PIPEWIRE_PIDS+=($!)
  # Made before pipewire-pulse looks for it: it checks for the folder and then
  # creates it, and gives up if pactl below made it in between.
  mkdir -m 700 "$XDG_RUNTIME_DIR/pulse"
  pipewire-pulse >"$1/pipewire-pulse.log" 2>&1 &
  PIPEWIRE_PIDS+=($!)
  for _ in $(seq 50); do
    pactl info >/dev/null 2>&1 && break
    sleep 0.1
  done
  if ! pactl info >/dev/null 2>&1; then
    echo "PipeWire did not start; the last it reported:" >&2
    tail -n 5 "$1"/{pipewire,wireplumber,pipewire-pulse}.log >&2
    return 1
  fi
  pactl load-module module-null-sink sink_name=rec rate="$SINK_RATE" channels=2 \
    sink_properties=node.pause-on-idle=false >/dev/null
  pactl set-default-sink rec
  # Wait until the session manager has the sink as the default.
  for _ in $(seq 50); do
    [ "$(pactl get-default-sink 2>/dev/null)" = rec ] && return 0
    sleep 0.1
  done
  echo "PipeWire has no null sink" >&2
  return 1
}

# pipewire_stop: ends what pipewire_start started (by their own pids).
pipewire_stop() {
  local pid
  for pid in "${PIPEWIRE_PIDS[@]:-}"; do
    if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; fi
  done
  for pid in "${PIPEWIRE_PIDS[@]:-}"; do
    if [ -n "$pid" ]; then wait "$pid" 2>/dev/null || true; fi
  done
  PIPEWIRE_PIDS=()
}
