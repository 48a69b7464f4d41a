#!/usr/bin/env bash
# What an idle window costs: each program, installed, sits untouched under
# Xvfb; after it settles, its wake-ups (context switches of its main thread)
# and CPU time over a stretch are counted, against the reference window with
# a menu bar, a toolbar and a Japanese label. The locale matters: where its
# short time shows seconds (C) the clock panel changes every second.
# Usage: LANG=ja_JP.UTF-8 handoff/bench/run_idle.sh [BUILD_DIR] [SECONDS]
set -euo pipefail
build="$(realpath "${1:-build/release}")"
seconds="${2:-30}"
bench="$build/handoff/bench"
unset QT_QPA_PLATFORM
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work/prefix" >/dev/null
mkdir -p "$work/home" "$work/config/Sorvel" "$work/work" "$work/runtime"
chmod 700 "$work/runtime"
printf 'TempFolder = %s\r\n' "$work/work" >"$work/config/Sorvel/Sorvel2.ini"
cat >"$work/measure.sh" <<'MEASURE'
#!/usr/bin/env bash
set -euo pipefail
seconds="$1"; shift
# Context switches of the program's main thread, where the windows' timers
# run (worker threads come and go, and take their counts with them), and the
# whole program's CPU time in ticks.
switches() { awk '/ctxt_switches/ { n += $2 } END { print n + 0 }' /proc/"$1"/status; }
ticks() { awk '{ print $14 + $15 }' /proc/"$1"/stat; }
hz="$(getconf CLK_TCK)"
printf '  %-24s %16s %14s\n' program "wake-ups/s" "CPU ms/min"
for program in "$@"; do
  "$program" >/dev/null 2>&1 &
  pid=$!
  sleep 3
  s0="$(switches "$pid")" t0="$(ticks "$pid")"
  sleep "$seconds"
  s1="$(switches "$pid")" t1="$(ticks "$pid")"
  kill "$pid"; wait "$pid" 2>/dev/null || true
  awk -v n="$(basename "$program")" -v s=$((s1 - s0)) -v t=$((t1 - t0)) -v d="$seconds" -v hz="$hz" \
    'BEGIN { printf "  %-24s %16.2f %14.1f\n", n, s / d, t * 1000 / hz * 60 / d }'
done
MEASURE
cd "$work/home"
echo "idle for ${seconds} s after a 3 s settle, under Xvfb"
HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" \
  xvfb-run -a -s "-screen 0 1280x1024x24" bash "$work/measure.sh" "$seconds" \
  "$bench/bench_bare_menutool" "$work/prefix/lib/sorvel/Sorvel3" "$work/prefix/lib/sorvel/Sorvel2"
