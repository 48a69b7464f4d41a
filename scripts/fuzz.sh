#!/usr/bin/env bash
# Builds the libFuzzer targets of the file parsers (the `fuzz` preset) and runs
# each for SECONDS seconds (default 60). Fails when any target finds a crash.
# Corpora live in a temporary folder, seeded from core/fuzz/seeds/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

status=0
for target in fuzz_playlist fuzz_ini fuzz_id3 fuzz_mp3frames fuzz_loudnesscache \
              fuzz_workcopies fuzz_cardlayout; do
  seeds="core/fuzz/seeds/${target#fuzz_}"
  corpus="$work/$target"
  mkdir -p "$corpus"
  if [ -d "$seeds" ]; then cp "$seeds"/* "$corpus"/ 2>/dev/null || true; fi
  echo "== $target for ${seconds}s"
  if ! (cd "$work" && "$OLDPWD/build/fuzz/core/fuzz/$target" -max_total_time="$seconds" \
        -print_final_stats=1 -artifact_prefix="$work/$target-" "$corpus" >"$work/$target.log" 2>&1); then
    echo "!! $target failed:"
    tail -n 40 "$work/$target.log"
    mkdir -p build/fuzz/artifacts
    cp "$work/$target"-* build/fuzz/artifacts/ 2>/dev/null || true
    status=1
  else
    grep -E 'stat::number_of_executed_units|Done' "$work/$target.log" | tail -n 2
  fi
done
exit $status
