#!/usr/bin/env bash
# Times CopyFileWithReport against the same work done with the shell's tools
# (cp beside the target, sync, mv over it, sync of the folder: the copy is on
# disk when either ends) on the same 200 MB file, in randomly interleaved
# repetitions, and prints each median and their ratio.
# Usage: core/bench/copy_vs_cp.sh [path to sorvel_core_bench]
set -euo pipefail
bench="${1:-$(dirname "$0")/../../build/release/core/bench/sorvel_core_bench}"
json="$(mktemp)"
trap 'rm -f "$json" "$json.log"' EXIT
"$bench" --benchmark_filter='BM_Copy200MB' \
  --benchmark_enable_random_interleaving=true --benchmark_out="$json" \
  --benchmark_out_format=json >/dev/null 2>"$json.log" || { cat "$json.log"; exit 1; }
python3 - "$json" <<'PY'
import json, sys
runs = json.load(open(sys.argv[1]))["benchmarks"]
med = {}
for r in runs:
    if r.get("aggregate_name") == "median":
        med[r["run_name"].split("/")[0]] = r["real_time"]
ours = med["BM_Copy200MB_CopyFileWithReport"]
cp = med["BM_Copy200MB_cp"]
print(f"CopyFileWithReport median {ours:.1f} ms per 200 MB copy")
print(f"cp+sync+mv+sync    median {cp:.1f} ms per 200 MB copy (baseline)")
print(f"time ratio (ours / baseline) {ours / cp:.3f}")
PY
