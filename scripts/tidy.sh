#!/usr/bin/env bash
# clang-tidy (the repository's .clang-tidy) over every translation unit of ours
# in the release build's compilation database: core, desktop, dubbing, handoff
# and packaging, with their tests, tools and benchmarks, the catalogues' tests
# and the tests' shared helpers. What is generated under build/ (moc, uic) is
# left out, sources and headers alike, and so are the Windows-only sources,
# which the Linux build does not compile. Any finding fails (WarningsAsErrors).
#   scripts/tidy.sh [jobs]   after cmake --preset release and a build: the
#                            sources include headers the build generates
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${1:-$(nproc)}"
db=build/release
if [[ ! -f $db/compile_commands.json ]]; then
  echo "no $db/compile_commands.json: run cmake --preset release and build first" >&2
  exit 2
fi
# Our folders as absolute paths (the database names files so), the checkout's
# own path taken literally.
root=$(printf '%s' "$PWD" | sed 's/[][\.*^$+?(){}|]/\\&/g')
ours="^$root/(core|desktop|dubbing|handoff|packaging|tests|translations)/"
mapfile -t files < <(python3 - "$db/compile_commands.json" "$ours" <<'PY'
import json, re, sys
ours = re.compile(sys.argv[2])
for name in sorted({entry["file"] for entry in json.load(open(sys.argv[1]))}):
    if ours.search(name):
        print(name)
PY
)
echo "clang-tidy over ${#files[@]} files, $jobs at a time"
# clang-tidy counts on stderr, for every file, the warnings it found in
# headers not ours and so did not show; only the findings are kept.
if printf '%s\0' "${files[@]}" |
  xargs -0 -n 1 -P "$jobs" clang-tidy -p "$db" --quiet --header-filter="$ours" 2>&1 |
  { grep -v -E '^[0-9]+ warnings?( and [0-9]+ errors?)? generated\.$' || true; }; then
  echo "clang-tidy: no findings"
else
  echo "clang-tidy: findings above" >&2
  exit 1
fi
