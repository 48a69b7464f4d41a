#!/usr/bin/env bash
# Sorvel2's real first start, as a user meets it, under Xvfb with a window
# manager: there are no settings yet, so the folder dialog asks for a work
# folder before the main window shows; closing the main window runs the
# unload, which saves the settings, and ends the program. The program's folder
# is made read-only, so the settings go to $XDG_CONFIG_HOME/Sorvel/Sorvel2.ini
# (for root, who may write there anyway, beside the program). All of it in the
# Japanese locale. Usage: first_start.sh path/to/Sorvel2
set -euo pipefail
program=$(realpath "$1")
for tool in Xvfb openbox xdotool wmctrl localedef; do
  command -v "$tool" >/dev/null || { echo "first_start: $tool is missing (run scripts/setup.sh)" >&2; exit 77; }
done

# shellcheck source=../../tests/support/windowmanager.sh
source "$(dirname "$0")/../../tests/support/windowmanager.sh"

root=$(mktemp -d "${TMPDIR:-/tmp}/sorvel2-first.XXXXXX")
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  done
  stop_display
  chmod -R u+w "$root" 2>/dev/null || true
  rm -rf "$root"
}
trap cleanup EXIT

mkdir -p "$root/bin" "$root/home" "$root/config" "$root/work" "$root/locale"
chmod 700 "$root/home"
cp "$program" "$root/bin/Sorvel2"
chmod a-w "$root/bin"
localedef -i ja_JP -f UTF-8 "$root/locale/ja_JP.UTF-8" >/dev/null 2>&1

start_display "$root"

unset QT_QPA_PLATFORM
HOME=$root/home XDG_CONFIG_HOME=$root/config XDG_RUNTIME_DIR=$root/home \
  LOCPATH=$root/locale LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 \
  "$root/bin/Sorvel2" >"$root/out.txt" 2>&1 &
program_pid=$!
pids+=("$program_pid")

fail() {
  echo "first_start: $*" >&2
  sed 's/^/  Sorvel2: /' "$root/out.txt" >&2
  exit 1
}

# The work folder is asked for first: the folder dialog, typed into as a person would.
dialog=$(timeout 60 xdotool search --sync --onlyvisible --name "フォルダーの参照" | tail -n 1) ||
  fail "no folder dialog at the first start"
[ -z "$(xdotool search --name 'Sorvel Ver.2.0.0' 2>/dev/null)" ] ||
  fail "the main window showed before a work folder was chosen"
sleep 1
xdotool windowactivate --sync "$dialog" >/dev/null 2>&1 || xdotool windowfocus --sync "$dialog"
# The name box has the focus; what is typed replaces what it holds.
xdotool key ctrl+a
xdotool type --delay 20 "$root/work"
# ASCII only: xdotool cannot type every Japanese character. A completion
# list the name box opened takes a Return of its own.
sleep 0.5
for _ in $(seq 10); do
  xdotool search --onlyvisible --name "フォルダーの参照" >/dev/null 2>&1 || break
  xdotool key Return
  sleep 1
done

timeout 60 xdotool search --sync --name "Sorvel Ver.2.0.0" >/dev/null ||
  fail "the main window did not show after the work folder was chosen"
sleep 0.5
wmctrl -c "Sorvel Ver.2.0.0"

for _ in $(seq 100); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$program_pid" 2>/dev/null && fail "closing the main window did not end the program"
wait "$program_pid" || fail "Sorvel2 ended with status $?"

if [ "$(id -u)" = 0 ]; then
  settings=$root/bin/Sorvel2.ini
else
  settings=$root/config/Sorvel/Sorvel2.ini
fi
[ -f "$settings" ] || fail "no settings written to $settings"
grep -q "^TempFolder = $root/work"$'\r'"\$" "$settings" ||
  fail "the settings do not name the chosen work folder: $(cat -A "$settings")"
for written in "$root/bin"/* "$root/bin"/.[!.]*; do
  [ -e "$written" ] || continue
  case "${written##*/}" in
    Sorvel2 | Sorvel2.ini) ;;
    *) fail "something else was written beside the program: $(ls -A "$root/bin")" ;;
  esac
done
echo "first_start: folder asked first, settings in $settings, ended at the close"
