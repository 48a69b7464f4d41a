# shellcheck shell=bash
# Sourced by the tests that drive real windows under Xvfb. start_window_manager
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
