#!/usr/bin/env bash
# Hands a play list off through the real desktop under Xvfb and checks that
# the program associated with .m3u files (audio/x-mpegurl) gets Sorvel.m3u.
# The association is made in a private HOME and XDG folders that are removed
# afterwards; the user's own associations are never touched. Once through
# xdg-open as on a bare window manager, once as under GNOME (gio), where gio
# is installed. Usage: check_handoff_opens.sh <tst_handoffopen>
set -euo pipefail
test_program="$1"
for tool in xvfb-run xdg-mime xdg-open; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/config" "$work/data/applications" "$work/tmp" "$work/runtime"
chmod 700 "$work/runtime"
# shellcheck source=../../tests/support/standin_player.sh
source "$(dirname "$0")/../../tests/support/standin_player.sh"
standin_player "$work"

export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
export TMPDIR="$work/tmp" XDG_RUNTIME_DIR="$work/runtime"
export SORVEL_RECEIVED="$work/received" SORVEL_HANDED="$work/handed" QT_QPA_PLATFORM=xcb
unset XDG_CURRENT_DESKTOP DESKTOP_SESSION GNOME_DESKTOP_SESSION_ID KDE_FULL_SESSION
unset DBUS_SESSION_BUS_ADDRESS
xdg-mime default sorvel-test-player.desktop audio/x-mpegurl

desktops=("")
if command -v gio >/dev/null; then desktops+=(GNOME); fi
for desktop in "${desktops[@]}"; do
  echo "== desktop: ${desktop:-none (xdg-open alone)}"
  rm -f "$work/received" "$work/handed" "$work/tmp/Sorvel.m3u"
  XDG_CURRENT_DESKTOP="$desktop" xvfb-run -a -s "-screen 0 1280x1024x24" "$test_program"
done
