# shellcheck shell=bash
# Sourced by the tests that drive real windows under Xvfb: start_display gives
# them an X server and a window manager of their own. start_window_manager
# starts openbox on $DISPLAY and returns once it manages windows: a window
# mapped while openbox is still taking over the screen can be left unmapped
# and unmanaged, and the test would wait for it in vain. Sets wm_pid.
start_window_manager() {
  openbox >/dev/null 2>&1 &
  wm_pid=$!
  for _ in $(seq 100); do
    wmctrl -m >/dev/null 2>&1 && return 0
    kill -0 "$wm_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill "$wm_pid" 2>/dev/null || true
  echo "openbox did not take over the display" >&2
  return 1
}

# start_display DIR: an Xvfb of the test's own on a display number of its own
# choosing (others may run X servers here), with openbox managing it; exports
# DISPLAY and returns once both answer. No reset when the last client leaves:
# the probes are clients, and a server that resets refuses openbox for that
# moment. Keeps the display number in DIR/display.
start_display() {
  local dir="$1"
  display_pids=()
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$dir/display" >/dev/null 2>&1 &
  display_pids+=($!)
  for _ in $(seq 100); do
    [ -s "$dir/display" ] && break
    sleep 0.1
  done
  if [ ! -s "$dir/display" ]; then
    echo "Xvfb did not start" >&2
    return 1
  fi
  DISPLAY=:$(head -n 1 "$dir/display")
  export DISPLAY
  for _ in $(seq 50); do
    xdotool getmouselocation >/dev/null 2>&1 && break
    sleep 0.1
  done
  start_window_manager || return 1
  display_pids+=("$wm_pid")
}

# stop_display: ends what start_display started and waits until it is gone:
# an X server still going down when the next one starts can take the
# display's socket with it.
stop_display() {
  local pid
  for pid in "${display_pids[@]:-}"; do
    if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; fi
  done
  for pid in "${display_pids[@]:-}"; do
    [ -n "$pid" ] || continue
    for _ in $(seq 50); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
  done
  display_pids=()
}
