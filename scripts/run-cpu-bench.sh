#!/usr/bin/env bash
# The CPU time and peak memory of a whole dubbing run through the recording
# window (gaprun: the real player, the window offscreen) against plain mpv's
# command line playing the same list the same way: the level test's song,
# then every song, joined songs gapless, every gap an exact silence. Both play
# in real time to the null sink of a PulseAudio of the script's own. Rounds
# are interleaved (Sorvel2, mpv, Sorvel2, ...); prints every round and the
# medians, their ratio and the spread of the rounds' own ratios.
#
# usage: scripts/run-cpu-bench.sh [ROUNDS] [SONGS] [SECONDS] [BUILD_DIR]
#        (default 5 rounds of 6 songs of 8 s, build/release; songs 2 and 4
#        are joined to the next, the gap is 2000 ms)
set -euo pipefail
cd "$(dirname "$0")/.."
rounds="${1:-5}"
count="${2:-6}"
seconds="${3:-8}"
build="${4:-build/release}"
gaprun="$build/dubbing/recording/tests/gaprun"
bench=dubbing/player/bench
gap_ms=2000
joins=(2 4)
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
[ -x "$gaprun" ] || { echo "build first: $gaprun is missing" >&2; exit 1; }
work="$(mktemp -d)"
# shellcheck source=../dubbing/player/bench/pulse.sh
source "$bench/pulse.sh"
cleanup() {
  pulse_stop
  rm -rf "$work"
}
trap cleanup EXIT
pulse_start "$work"

python3 "$bench/songs.py" "$work/songs" "$count" --seconds "$seconds" --mp3 3 >"$work/songs.txt"
mapfile -t played < <(cut -d' ' -f1 "$work/songs.txt")

# mpv's list: the level test's song, a short pause (the user's), then the
# songs with the gap's silence between, none after a joined song.
python3 - "$work" "$gap_ms" <<'PY'
import sys, wave
for name, ms in (("gap", int(sys.argv[2])), ("pause", 500)):
    with wave.open("%s/silence-%s.wav" % (sys.argv[1], name), "wb") as w:
        w.setnchannels(2); w.setsampwidth(2); w.setframerate(44100)
        w.writeframes(b"\0" * (44100 * ms // 1000) * 4)
PY
{
  echo "${played[0]}"
  echo "$work/silence-pause.wav"
  for i in "${!played[@]}"; do
    n=$((i + 1))
    echo "${played[$i]}"
    if [ "$n" -lt "$count" ] && ! printf "%s\n" "${joins[@]}" | grep -qx "$n"; then
      echo "$work/silence-gap.wav"
    fi
  done
} >"$work/mpv.m3u"

join_args=()
for j in "${joins[@]}"; do join_args+=(--join "$j"); done

# Prints "CPU_SECONDS PEAK_MB" of the command.
measured() {
  python3 -c '
import resource, subprocess, sys
subprocess.run(sys.argv[1:], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
r = resource.getrusage(resource.RUSAGE_CHILDREN)
print("%.3f %.1f" % (r.ru_utime + r.ru_stime, r.ru_maxrss / 1024.0))
' "$@"
}

sorvel=()
plain=()
for round in $(seq "$rounds"); do
  s="$(measured "$gaprun" --ao pulse --gap "$gap_ms" "${join_args[@]}" "${played[@]}")"
  m="$(measured mpv --no-config --no-video --really-quiet --gapless-audio=yes --ao=pulse \
    --audio-samplerate=44100 --audio-format=s32 --audio-channels=stereo --playlist="$work/mpv.m3u")"
  sorvel+=("$s")
  plain+=("$m")
  echo "round $round: Sorvel2 ${s% *} s ${s#* } MB; mpv ${m% *} s ${m#* } MB"
done

python3 - "${sorvel[@]}" -- "${plain[@]}" <<'PY'
import statistics, sys
args = sys.argv[1:]
cut = args.index("--")
def med(items, k):
    return statistics.median(float(x.split()[k]) for x in items)
s, m = args[:cut], args[cut + 1:]
print("median CPU: Sorvel2 %.3f s, mpv %.3f s, ratio %.2f" % (med(s, 0), med(m, 0), med(s, 0) / med(m, 0)))
# Each round's own ratio (its Sorvel2 run over the mpv run beside it): the spread.
ratios = [float(a.split()[0]) / float(b.split()[0]) for a, b in zip(s, m)]
print("CPU ratio of the rounds: %.2f to %.2f" % (min(ratios), max(ratios)))
print("median peak memory: Sorvel2 %.1f MB, mpv %.1f MB, ratio %.2f" % (med(s, 1), med(m, 1), med(s, 1) / med(m, 1)))
PY
