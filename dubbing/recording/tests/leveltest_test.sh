#!/usr/bin/env bash
# Step 1 with both loudness options on, recorded from the sound output: the
# stretch it loops must be the loudest the run sends. No 10-second stretch
# of Step 2 may be more than 0.5 LU louder than Step 1, nor its true peak
# more than 1 dB higher. Measured with ffmpeg's own meter.
# usage: leveltest_test.sh GAPRUN
set -euo pipefail
gaprun="$1"
work="$(mktemp -d)"
# shellcheck source=../../../tests/support/soundserver.sh
source "$(dirname "$0")/../../../tests/support/soundserver.sh"
cleanup() {
  stop_sound_server
  rm -rf "$work"
}
trap cleanup EXIT

# 1: steady, with the list's highest peak (a click); evened out to -18 LUFS.
# 2: a quiet song with a louder last 10 s, raised as a whole: that end is
#    the loudest passage of the run, though its peak is the lower.
mkdir -p "$work/songs"
sox -n -r 44100 -c 2 -b 16 "$work/steady.wav" synth 6 pinknoise vol 0.4
sox -n -r 44100 -c 2 -b 16 "$work/click.wav" synth 0.002 square 250 vol 0.5
sox "$work/steady.wav" "$work/click.wav" "$work/steady.wav" "$work/songs/1.wav"
sox -n -r 44100 -c 2 -b 16 "$work/verse.wav" synth 30 pinknoise vol 0.136
sox -n -r 44100 -c 2 -b 16 "$work/chorus.wav" synth 10 pinknoise vol 0.38
sox "$work/verse.wav" "$work/chorus.wav" "$work/songs/2.wav"
songs=("$work/songs/1.wav" "$work/songs/2.wav")

start_sound_server pulseaudio "$work"
record_start "$work/rec.raw"
"$gaprun" --ao pulse --normalize --loudest 12 "${songs[@]}" \
  2> >(grep -v -e 'pw.conf' -e '^ALSA lib' >&2)
sleep 0.3
record_stop

python3 - "$work" <<'PY'
import math, re, subprocess, sys, wave

work = sys.argv[1]
RATE = 44100

def meter(path):
    """ffmpeg's momentary loudness every 100 ms, and the true peak."""
    out = subprocess.run(["ffmpeg", "-hide_banner", "-nostats", "-i", path, "-af",
                          "ebur128=peak=true", "-f", "null", "-"],
                         capture_output=True, text=True).stderr
    momentary = [float(m) for m in re.findall(r"\bM:\s*(-?[0-9.]+|-inf)", out)]
    summary = out[out.rfind("Summary:"):]
    peak = float(re.search(r"Peak:\s+(-?[0-9.]+|-inf) dBFS", summary).group(1))
    return momentary, peak

def loudest_ten_seconds(momentary):
    """The loudest 10 s: 25 momentary (400 ms) windows end to end."""
    energy = [10 ** ((m + 0.691) / 10) if m > -200 else 0.0 for m in momentary]
    best = -math.inf
    for end in range(99, len(energy)):
        mean = sum(energy[end - k] for k in range(0, 100, 4)) / 25
        if mean > 0:
            best = max(best, -0.691 + 10 * math.log10(mean))
    return best

raw = open(f"{work}/rec.raw", "rb").read()
frames = len(raw) // 4
# Sound and digital silence; the silences of 0.1 s and more lie between the
# steps and between the songs.
silent = [raw[4 * k:4 * k + 4] == b"\0\0\0\0" for k in range(frames)]
runs, start = [], 0
for k in range(1, frames + 1):
    if k == frames or silent[k] != silent[start]:
        runs.append((silent[start], start, k))
        start = k
long = [(a, b) for s, a, b in runs if s and b - a > RATE // 10]
edges = [0] + [x for a, b in long for x in (a, b)] + [frames]
sounds = [(edges[k], edges[k + 1]) for k in range(0, len(edges), 2)
          if edges[k + 1] - edges[k] > RATE]
failures = []
if len(sounds) != 3:
    failures.append(f"{len(sounds)} sounds heard, 3 expected (Step 1 and two songs)")
else:
    def piece(name, a, b):
        path = f"{work}/{name}.wav"
        with wave.open(path, "wb") as w:
            w.setnchannels(2)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(raw[4 * a:4 * b])
        return path
    step1 = meter(piece("step1", *sounds[0]))
    step2 = meter(piece("step2", sounds[1][0], sounds[2][1]))
    l1, l2 = loudest_ten_seconds(step1[0]), loudest_ten_seconds(step2[0])
    print(f"Step 1: {l1:6.1f} LUFS over 10 s, true peak {step1[1]:5.1f} dBTP")
    print(f"Step 2: {l2:6.1f} LUFS over its loudest 10 s, true peak {step2[1]:5.1f} dBTP")
    if l2 > l1 + 0.5:
        failures.append(f"Step 2 reaches {l2:.1f} LUFS, Step 1 only {l1:.1f}")
    if step2[1] > step1[1] + 1.0:
        failures.append(f"Step 2 peaks at {step2[1]:.1f} dBTP, Step 1 at {step1[1]:.1f}")
if failures:
    print("FAILED:", *failures, sep="\n  ")
    sys.exit(1)
PY
