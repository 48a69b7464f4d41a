#!/usr/bin/env bash
# A program's command line answered on the terminal alone: --version and
# --help without a display (no window could open), and a missing play list
# refused with a message on stderr. Usage: check_command_line.sh PROGRAM NAME VERSION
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

code=0
QT_QPA_PLATFORM=offscreen "$program" "$work/missing.m3u" >"$work/out" 2>"$work/err" || code=$?
[ "$code" = 2 ] || fail "a missing play list exits with $code"
grep -q "no play list file: $work/missing.m3u" "$work/err" || fail "stderr says: $(cat "$work/err")"
echo "command line of $name: ok"
