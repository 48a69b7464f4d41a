#!/usr/bin/env bash
# A program's command line answered on the terminal alone: --version and
# --help without a display (no window could open), and usage errors refused
# with a message on stderr, with and without a display. Usage: check_command_line.sh PROGRAM NAME VERSION
set -euo pipefail
program="$1" name="$2" version="$3"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
fail() { echo "FAIL: $*" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

out="$("$program" --version 2>"$work/err")" || fail "--version exits with $?"
[ "$out" = "$name $version" ] || fail "--version says '$out'"
[ ! -s "$work/err" ] || fail "--version writes to stderr: $(cat "$work/err")"

out="$("$program" --help)" || fail "--help exits with $?"
grep -q "^Usage: .* \[options\] \[LIST.m3u\]" <<<"$out" || fail "--help says: $out"
grep -q -- "--version" <<<"$out" || fail "--help does not name --version"

# Usage errors, told without a display as well as with one: exit code 2 and
# the reason on stderr, nothing on stdout.
: >"$work/list.m3u"
while IFS='|' read -r platform expected args; do
  read -ra words <<<"$args"
  code=0
  QT_QPA_PLATFORM=$platform "$program" "${words[@]}" >"$work/out" 2>"$work/err" || code=$?
  [ "$code" = 2 ] || fail "'$args' ($platform) exits with $code: $(cat "$work/err")"
  grep -qF "$expected" "$work/err" || fail "'$args' ($platform): stderr says: $(cat "$work/err")"
  [ ! -s "$work/out" ] || fail "'$args' ($platform) writes to stdout: $(cat "$work/out")"
done <<CASES
offscreen|no play list file: $work/missing.m3u|$work/missing.m3u
|no play list file: $work/missing.m3u|$work/missing.m3u
|one play list at most|$work/list.m3u $work/list.m3u
|Unknown option 'bogus'|--bogus
|Unknown option 'help-all'|--help-all
|no play list file: $work/missing.m3u|-platform xcb $work/missing.m3u
CASES
echo "command line of $name: ok"
