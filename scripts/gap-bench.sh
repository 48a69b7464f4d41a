#!/usr/bin/env bash
# Measures Sorvel2's dubbing run at the sound output: runs of several songs
# through the recording window with the real player, recorded from a null sink
# of a sound server of its own. Prints, per run, the songs' samples lost at
# start and end and every gap, then a summary:
# - per sound server (PulseAudio; PipeWire through mpv's own PipeWire output,
#   and through its PulseAudio layer) and per output rate (44100, 48000): the
#   gap error (median and worst, in samples) and the samples lost;
# - a list whose first song is 22.05 kHz mono: the stereo width and the energy
#   above 11 kHz of the later songs against their sources, for Sorvel2 and for
#   plain mpv with gapless audio;
# - CPU time and peak memory of the run against plain
#   `mpv --no-video --gapless-audio=yes` playing the same songs with the same
#   silences in one play list, in the same session.
#
# usage: scripts/gap-bench.sh [SONGS] [BUILD_DIR]   (default 8 songs, build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
count="${1:-8}"
build="${2:-build/release}"
gaprun="$build/dubbing/recording/tests/gaprun"
bench=dubbing/player/bench
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"
if [ ! -x "$gaprun" ]; then
  echo "build first: $gaprun is missing" >&2
  exit 1
fi
for tool in mpv pipewire wireplumber pipewire-pulse pulseaudio parec; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/setup.sh)" >&2; exit 1; }
done
work="$(mktemp -d)"
# shellcheck source=../dubbing/player/bench/pulse.sh
source "$bench/pulse.sh"
# shellcheck source=../dubbing/player/bench/pipewire.sh
source "$bench/pipewire.sh"
server=
stop_server() {
  case "$server" in
    pulseaudio) pulse_stop ;;
    pipewire) pipewire_stop ;;
  esac
  server=
}
cleanup() {
  record_stop
  stop_server
  rm -rf "$work"
}
trap cleanup EXIT

start_server() {
  stop_server
  server="$1"
  local dir="$work/$server-$SINK_RATE"
  mkdir -p "$dir"
  if [ "$server" = pipewire ]; then pipewire_start "$dir"; else pulse_start "$dir"; fi
}

# The CPU time and peak memory of a command, as gaprun prints its own.
measured() {
  python3 -c '
import resource, subprocess, sys
subprocess.run(sys.argv[1:], check=False)
r = resource.getrusage(resource.RUSAGE_CHILDREN)
print("cpu %.2f s, peak memory %.1f MB" % (r.ru_utime + r.ru_stime, r.ru_maxrss / 1024.0))
' "$@"
}

# A play list for plain mpv: the volume test's song and half a second, then
# every song with the gap's silence between, as WAV files of exact length.
mpv_list() {
  local list="$1" rate="$2"
  shift 2
  python3 - "$work/silence-$rate" "$rate" <<'PY'
import sys, wave
for name, ms in (("gap", 5000), ("pause", 500)):
    with wave.open("%s-%s.wav" % (sys.argv[1], name), "wb") as w:
        w.setnchannels(2); w.setsampwidth(2); w.setframerate(int(sys.argv[2]))
        w.writeframes(b"\0" * (int(sys.argv[2]) * ms // 1000) * 4)
PY
  {
    echo "$1"
    echo "$work/silence-$rate-pause.wav"
    local first=1
    for song in "$@"; do
      [ "$first" = 1 ] || echo "$work/silence-$rate-gap.wav"
      first=0
      echo "$song"
    done
  } >"$list"
}

summary=()
# record NAME RATE LIST GAPS_OPTIONS -- COMMAND...: records COMMAND, measures
# the recording against the sources in LIST; the summary gets one line.
record() {
  local name="$1" rate="$2" list="$3" options="$4"
  shift 5
  local sources
  mapfile -t sources < <(cut -d' ' -f2 "$list")
  echo "== $name"
  record_start "$work/rec.raw"
  "$@" >"$work/run.txt" 2>"$work/stderr.txt" || true
  sleep 0.3
  record_stop
  cat "$work/run.txt"
  if [ -s "$work/stderr.txt" ]; then
    echo "stderr: $(wc -l <"$work/stderr.txt") lines, first: $(head -1 "$work/stderr.txt")"
  fi
  # shellcheck disable=SC2086
  python3 "$bench/gaps.py" "$work/rec.raw" "${sources[0]}" "${sources[@]}" --skip-gaps 1 \
    --rate "$rate" $options | tee "$work/result.txt"
  local gaps cpu later
  gaps="$(grep '^gap error in samples' "$work/result.txt" | sed 's/^gap error in samples: //')"
  cpu="$(grep '^cpu' "$work/run.txt" || true)"
  later="$(grep -E '^song +[3-9]' "$work/result.txt" | grep -o 'width.*' | head -1 || true)"
  summary+=("$(printf '%-46s %s%s%s' "$name" "$gaps" "${cpu:+; $cpu}" "${later:+; song 3: $later}")")
  echo
}

for SINK_RATE in 44100 48000; do
  export SINK_RATE
  python3 "$bench/songs.py" "$work/songs-$SINK_RATE" "$count" --mp3 2 --rate "$SINK_RATE" \
    >"$work/songs-$SINK_RATE.txt"
  mapfile -t played < <(cut -d' ' -f1 "$work/songs-$SINK_RATE.txt")
  for srv in pulseaudio pipewire; do
    start_server "$srv"
    record "$srv, $SINK_RATE Hz" "$SINK_RATE" "$work/songs-$SINK_RATE.txt" "" -- \
      "$gaprun" --rate "$SINK_RATE" "${played[@]}"
    if [ "$srv" = pipewire ]; then
      record "pipewire through its PulseAudio layer, $SINK_RATE Hz" "$SINK_RATE" \
        "$work/songs-$SINK_RATE.txt" "" -- "$gaprun" --ao pulse --rate "$SINK_RATE" "${played[@]}"
    fi
    if [ "$srv" = pulseaudio ] && [ "$SINK_RATE" = 44100 ]; then
      mpv_list "$work/mpv.m3u" "$SINK_RATE" "${played[@]}"
      record "plain mpv, one play list, $SINK_RATE Hz" "$SINK_RATE" "$work/songs-$SINK_RATE.txt" "" -- \
        measured mpv --no-config --no-video --really-quiet --gapless-audio=yes --ao=pulse \
        --playlist="$work/mpv.m3u"

      python3 "$bench/songs.py" "$work/mono" 3 --mono-first >"$work/mono.txt"
      mapfile -t mono < <(cut -d' ' -f1 "$work/mono.txt")
      record "mono first: Sorvel2" 44100 "$work/mono.txt" "--exact --spectrum" -- \
        "$gaprun" "${mono[@]}"
      mpv_list "$work/mono.m3u" 44100 "${mono[@]}"
      record "mono first: plain mpv" 44100 "$work/mono.txt" "--exact --spectrum" -- \
        measured mpv --no-config --no-video --really-quiet --gapless-audio=yes --ao=pulse \
        --playlist="$work/mono.m3u"
    fi
  done
  stop_server
done

echo "== summary (gap error median and worst in samples, samples lost; CPU time and peak memory)"
printf '%s\n' "${summary[@]}"
