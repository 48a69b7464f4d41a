#!/usr/bin/env bash
# Runs inside xvfb-run for check_package.sh: starts the installed programs
# from /usr/bin in the fresh HOME, as the menu would, and drives them as a
# user: Sorvel2's first start takes the offered work folder and closes;
# Sorvel3 starts with a play list and hands it off. $WORK is the test's folder.
set -euo pipefail
cd "$HOME"
fail() { echo "FAIL: $*" >&2; exit 1; }
# shellcheck source=../../tests/support/windowmanager.sh
source "$(dirname "$0")/../../tests/support/windowmanager.sh"
start_window_manager
trap 'kill "$wm_pid" 2>/dev/null || true' EXIT

# Waits up to 20 s for a window whose title matches; prints its id.
window() {
  for _ in $(seq 1 100); do
    id="$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)" || true
    if [ -n "$id" ]; then echo "$id"; return 0; fi
    sleep 0.2
  done
  return 1
}
# The window's class (the last of WM_CLASS) is its menu entry's StartupWMClass,
# whatever name the program was started by: the desktop ties the two by it.
class_of_entry() {
  local entry="/usr/share/applications/org.example.sorvel.$2.desktop" wanted got
  wanted="$(sed -n 's/^StartupWMClass=//p' "$entry")"
  got="$(xprop -id "$1" WM_CLASS | sed -n 's/.*, "\(.*\)"$/\1/p')"
  if [ -z "$wanted" ] || [ "$got" != "$wanted" ]; then
    fail "$2's window class is '$got', its menu entry says '$wanted'"
  fi
}
# Waits up to 20 s for a process to end; its exit code.
finish() {
  for _ in $(seq 1 100); do
    kill -0 "$1" 2>/dev/null || { wait "$1"; return $?; }
    sleep 0.2
  done
  kill "$1"
  fail "$2 did not end"
}

echo "-- sorvel2: first start"
sorvel2 &
pid=$!
dialog="$(window 'フォルダーの参照')" || fail "Sorvel2 showed no folder dialog"
xdotool windowactivate --sync "$dialog" key --clearmodifiers Return
main="$(window 'Sorvel Ver.2.0.0')" || fail "Sorvel2 showed no main window"
class_of_entry "$main" Sorvel2
wmctrl -i -c "$main"
finish "$pid" sorvel2 || fail "sorvel2 ended with $?"

echo "-- sorvel3: a play list handed off"
sorvel3 list.m3u &
pid=$!
main="$(window 'Sorvel Ver.3.0.0')" || fail "Sorvel3 showed no main window"
class_of_entry "$main" Sorvel3
sleep 0.5
# The hand-off button, 全てよし: its centre in the client area, under the menu bar.
eval "$(xdotool getwindowgeometry --shell "$main")"
menu=$((HEIGHT - 440))
xdotool windowactivate --sync "$main" mousemove --window "$main" 740 $((380 + menu)) click 1
for _ in $(seq 1 100); do [ -f "$WORK/handed" ] && break; sleep 0.2; done
[ -f "$WORK/handed" ] || { import -window root "$WORK/sorvel3.png" 2>/dev/null || true; fail "no hand-off"; }
wmctrl -i -c "$main"
finish "$pid" sorvel3 || fail "sorvel3 ended with $?"
echo "-- both programs driven"
