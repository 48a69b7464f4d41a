#!/usr/bin/env bash
# Start-up of both programs, installed, to their first paint, with their peak
# memory, against reference Qt programs built the same way: a main window with
# a menu bar, a toolbar and one Japanese label (the reference the ratios are
# against), a bare main window, and the bare window with a Japanese label,
# under Xvfb, in interleaved rounds.
# Usage: handoff/bench/run_startup.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build="$(realpath "${1:-build/release}")"
runs="${2:-21}"
bench="$build/handoff/bench"
unset QT_QPA_PLATFORM
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# Installed as the package installs them, so Sorvel2 reads its settings from
# the configuration folder and opens no first-start dialog; both start in an
# empty home folder, as the menu starts them (the file list shows it).
cmake --install "$build" --prefix "$work/prefix" >/dev/null
mkdir -p "$work/home" "$work/config/Sorvel" "$work/work" "$work/runtime"
chmod 700 "$work/runtime"
printf 'TempFolder = %s\r\n' "$work/work" >"$work/config/Sorvel/Sorvel2.ini"
cd "$work/home"
HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" \
  xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$bench/bench_startwatch" "$runs" "$bench/bench_bare_menutool" "$bench/bench_bare_mainwindow" \
  "$bench/bench_bare_japanese" "$work/prefix/lib/sorvel/Sorvel3" "$work/prefix/lib/sorvel/Sorvel2"
