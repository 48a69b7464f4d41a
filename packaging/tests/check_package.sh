#!/usr/bin/env bash
# Builds the Debian package from the build folder, checks it with lintian,
# installs it with apt-get, checks the installed menu entries and AppStream
# data, starts both programs from /usr/bin under Xvfb in a fresh HOME, and
# removes the package again. Installing needs root; runs of this test on one
# machine take turns, as they share the system's package database.
# Usage: check_package.sh BUILD_DIR
set -euo pipefail
build="$(realpath "$1")"
here="$(dirname "$(realpath "$0")")"

if [ "$(id -u)" -ne 0 ]; then echo "SKIP: installing a package needs root"; exit 77; fi
for tool in cpack dpkg-shlibdeps lintian desktop-file-validate appstreamcli xvfb-run xdotool; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

exec 9>/var/lock/sorvel-package-test.lock
flock 9
if dpkg-query -W -f='${Status}' sorvel 2>/dev/null | grep -q 'ok installed'; then
  echo "SKIP: a sorvel package is installed already; it is left alone"
  exit 77
fi

work="$(mktemp -d)"
installed=0
cleanup() {
  if [ "$installed" = 1 ]; then
    DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq -o DPkg::Lock::Timeout=300 sorvel >/dev/null ||
      echo "could not remove the sorvel package" >&2
  fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

echo "== building the package"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack failed"; }
debs=("$work"/out/sorvel_*_amd64.deb)
[ -f "${debs[0]}" ] || fail "no sorvel_<version>_amd64.deb in $(ls "$work/out")"
deb="${debs[0]}"
basename "$deb"

echo "== its contents"
dpkg-deb -c "$deb" | awk '{ s = $6; if ($7 == "->") s = s " -> " $8; print s }' | sed 's|^\./|/|' | sort >"$work/contents"
for path in /usr/lib/sorvel/Sorvel2 /usr/lib/sorvel/Sorvel3 /usr/lib/sorvel/Blank.mp3 \
  /usr/lib/sorvel/sorvel2-recording.so /usr/lib/sorvel/sorvel2-loudness.so \
  /usr/share/applications/org.example.sorvel.Sorvel2.desktop \
  /usr/share/applications/org.example.sorvel.Sorvel3.desktop \
  /usr/share/metainfo/org.example.sorvel.Sorvel2.metainfo.xml \
  /usr/share/metainfo/org.example.sorvel.Sorvel3.metainfo.xml \
  /usr/share/icons/hicolor/scalable/apps/sorvel2.svg /usr/share/icons/hicolor/scalable/apps/sorvel3.svg \
  /usr/share/icons/hicolor/48x48/apps/sorvel2.png /usr/share/icons/hicolor/48x48/apps/sorvel3.png \
  /usr/share/icons/hicolor/128x128/apps/sorvel2.png /usr/share/icons/hicolor/128x128/apps/sorvel3.png \
  /usr/share/doc/sorvel/copyright /usr/share/doc/sorvel/changelog.gz \
  /usr/share/man/man1/sorvel2.1.gz /usr/share/man/man1/sorvel3.1.gz \
  /usr/share/sorvel/translations/core_en.qm /usr/share/sorvel/translations/desktop_en.qm \
  /usr/share/sorvel/translations/dubbing_en.qm /usr/share/sorvel/translations/handoff_en.qm; do
  grep -qx "$path" "$work/contents" || fail "$path is not in the package"
done
grep -qx '/usr/bin/sorvel2 -> ../lib/sorvel/Sorvel2' "$work/contents" || fail "no launcher sorvel2"
grep -qx '/usr/bin/sorvel3 -> ../lib/sorvel/Sorvel3' "$work/contents" || fail "no launcher sorvel3"
# Only the programs, their data and the desktop files: no tests, no tools.
unexpected="$(grep -v -e '^/usr/lib/sorvel/' -e '^/usr/bin/sorvel[23] ' -e '^/usr/share/' "$work/contents" |
  grep -v '/$' || true)"
[ -z "$unexpected" ] || fail "unexpected files: $unexpected"
depends="$(dpkg-deb -f "$deb" Depends)"
echo "Depends: $depends"
for library in libmpv libqt6widgets6 libqt6svg6 qt6-qpa-plugins libc6; do
  grep -q "$library" <<<"$depends" || fail "Depends lacks $library"
done
mkdir "$work/unpacked"
dpkg-deb -x "$deb" "$work/unpacked"
for program in Sorvel2 Sorvel3 sorvel2-recording.so sorvel2-loudness.so; do
  file "$work/unpacked/usr/lib/sorvel/$program" | grep -q ', stripped' || fail "$program is not stripped"
done

echo "== lintian"
# Errors fail the test; the warnings are shown.
lintian --tag-display-limit 0 "$deb" 2>&1 | tee "$work/lintian.log" || true
! grep -q '^E:' "$work/lintian.log" || fail "lintian reports errors"

echo "== installing"
DEBIAN_FRONTEND=noninteractive apt-get install -y -qq -o DPkg::Lock::Timeout=300 "$deb" >"$work/apt.log" 2>&1 ||
  { cat "$work/apt.log"; fail "apt-get install failed"; }
installed=1

desktop-file-validate /usr/share/applications/org.example.sorvel.Sorvel[23].desktop ||
  fail "desktop-file-validate reports errors"
appstreamcli validate --no-net /usr/share/metainfo/org.example.sorvel.Sorvel[23].metainfo.xml ||
  fail "appstreamcli reports errors"

echo "== both programs from /usr/bin in a fresh HOME"
home="$work/home"
mkdir -p "$home" "$work/runtime" "$work/tmp" "$work/data/applications"
chmod 700 "$work/runtime"
# A stand-in player for .m3u files receives Sorvel3's hand-off.
# shellcheck source=../../tests/support/standin_player.sh
source "$(dirname "$0")/../../tests/support/standin_player.sh"
standin_player "$work"
env -i PATH=/usr/bin:/bin HOME="$home" XDG_DATA_HOME="$work/data" \
  xdg-mime default sorvel-test-player.desktop audio/x-mpegurl
sox -V1 -n -r 44100 -c 2 "$home/song.wav" trim 0 1
printf '%s\r\n' "$home/song.wav" >"$home/list.m3u"

env -i PATH=/usr/bin:/bin HOME="$home" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/runtime" \
  TMPDIR="$work/tmp" LANG=C.UTF-8 WORK="$work" \
  xvfb-run -a -s "-screen 0 1280x1024x24" bash "$here/drive_installed.sh" >"$work/drive.log" 2>&1 ||
  { cat "$work/drive.log"; fail "driving the installed programs failed"; }
cat "$work/drive.log"

[ -f "$home/.config/Sorvel/Sorvel2.ini" ] || fail "Sorvel2 kept no settings in ~/.config/Sorvel/"
grep -qx "TempFolder = $home" <(tr -d '\r' <"$home/.config/Sorvel/Sorvel2.ini") ||
  fail "the settings do not hold the chosen work folder: $(cat "$home/.config/Sorvel/Sorvel2.ini")"
[ ! -e /usr/lib/sorvel/Sorvel2.ini ] || fail "Sorvel2 wrote its settings beside itself"
[ -f "$work/handed" ] || fail "Sorvel3 handed nothing to the player"
tr -d '\r' <"$work/handed" >"$work/handed.txt"
printf '%s\n%s\n' "$home/song.wav" /usr/lib/sorvel/Blank.mp3 | diff - "$work/handed.txt" ||
  fail "the hand-off does not name the installed blank track"

echo "== removing"
DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq -o DPkg::Lock::Timeout=300 sorvel >/dev/null
installed=0
[ ! -e /usr/lib/sorvel ] || fail "/usr/lib/sorvel is left after the removal"
[ ! -e /usr/bin/sorvel2 ] || fail "/usr/bin/sorvel2 is left after the removal"
echo "package test passed"
