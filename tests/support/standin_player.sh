# shellcheck shell=bash
# Sourced by the hand-off tests: a stand-in player for .m3u files, to be
# registered from DIR/data/applications. It writes its arguments, one a line,
# to DIR/received and a copy of the list it is handed to DIR/handed, each
# renamed into place whole so the test never reads half a file.
# standin_player DIR
standin_player() {
  local dir="$1"
  mkdir -p "$dir/data/applications"
  cat >"$dir/player.sh" <<PLAYER
#!/bin/sh
printf '%s\n' "\$@" >"$dir/received.part" && mv "$dir/received.part" "$dir/received"
cp "\$1" "$dir/handed.part" && mv "$dir/handed.part" "$dir/handed"
PLAYER
  chmod +x "$dir/player.sh"
  cat >"$dir/data/applications/sorvel-test-player.desktop" <<DESKTOP
[Desktop Entry]
Type=Application
Name=Sorvel test player
Exec=$dir/player.sh %f
MimeType=audio/x-mpegurl;
NoDisplay=true
DESKTOP
}
