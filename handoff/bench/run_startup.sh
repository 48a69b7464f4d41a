#!/usr/bin/env bash
# Start-up of Sorvel3 to its first shown window against a bare Qt main window
# program (and the same with one Japanese label, which shows what loading the
# Japanese fonts costs), under Xvfb. Usage: handoff/bench/run_startup.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build="$(realpath "${1:-build/release}")"
runs="${2:-15}"
bin="$build/handoff"
unset QT_QPA_PLATFORM
# Both start in an empty folder: the file list shows the current folder.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
xvfb-run -a -s "-screen 0 1280x1024x24" \
  "$bin/bench/bench_startwatch" "$runs" "$bin/bench/bench_bare_mainwindow" "$bin/bench/bench_bare_japanese" "$bin/Sorvel3"
