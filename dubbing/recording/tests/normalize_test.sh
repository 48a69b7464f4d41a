#!/usr/bin/env bash
# A run of three songs of very different loudness with the songs evened out,
# recorded from the sound output and measured with ffmpeg's own meter.
# usage: normalize_test.sh GAPRUN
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

# Quiet (raised 20 dB, short of -18 LUFS), loud with high peaks (lowered), and one whose
# raise is held back by its true peak (quiet, with one click). Noise throughout: no digital zero
# inside a song, so the recording's silences are the gaps alone.
mkdir -p "$work/songs"
sox -n -r 44100 -c 2 -b 16 "$work/songs/1.wav" synth 6 pinknoise vol 0.03
sox -n -r 44100 -c 2 -b 16 "$work/songs/2.wav" synth 6 pinknoise vol 0.7
sox -n -r 44100 -c 2 -b 16 "$work/burst.wav" synth 0.002 square 250 vol 0.5
sox -n -r 44100 -c 2 -b 16 "$work/hush.wav" synth 6 pinknoise vol 0.02
sox "$work/hush.wav" "$work/burst.wav" "$work/hush.wav" "$work/songs/3.wav"
# Mono at a low rate: played on both channels at full level, and evened out
# as it is heard.
sox -n -r 22050 -c 1 -b 16 "$work/songs/4.wav" synth 6 pinknoise vol 0.2
songs=("$work/songs/1.wav" "$work/songs/2.wav" "$work/songs/3.wav" "$work/songs/4.wav")

start_sound_server pulseaudio "$work"
record_start "$work/rec.raw"
"$gaprun" --ao pulse --normalize "${songs[@]}" 2> >(grep -v -e 'pw.conf' -e '^ALSA lib' >&2)
sleep 0.3
record_stop

python3 - "$work" "${songs[@]}" <<'PY'
import re, struct, subprocess, sys, wave

work, songs = sys.argv[1], sys.argv[2:]
RATE, GAP = 44100, 5 * 44100

def measure(path):
    # A mono song as the player sends it: the one channel on both sides.
    mono = wave.open(path).getnchannels() == 1
    out = subprocess.run(["ffmpeg", "-hide_banner", "-nostats", "-i", path, "-af",
                          "ebur128=peak=true" + (":dualmono=true" if mono else ""),
                          "-f", "null", "-"],
                         capture_output=True, text=True).stderr
    summary = out[out.rfind("Summary:"):]
    i = float(re.search(r"I:\s+(-?[0-9.]+) LUFS", summary).group(1))
    tp = float(re.search(r"Peak:\s+(-?[0-9.]+) dBFS", summary).group(1))
    return i, tp

raw = open(f"{work}/rec.raw", "rb").read()
frames = len(raw) // 4
silent = [raw[4 * k:4 * k + 4] == b"\0\0\0\0" for k in range(frames)]
# Stretches of sound and of digital silence, in frames.
runs, start = [], 0
for k in range(1, frames + 1):
    if k == frames or silent[k] != silent[start]:
        runs.append((silent[start], start, k))
        start = k
# A quiet song may hold a zero frame of its own; silences of 0.1 s and more
# are the gaps (and the lead-in and the end).
long = [(a, b) for s, a, b in runs if s and b - a > RATE // 10]
edges = [0] + [x for a, b in long for x in (a, b)] + [frames]
sounds = [(edges[k], edges[k + 1]) for k in range(0, len(edges), 2) if edges[k + 1] - edges[k] > RATE]
gaps = [b - a for a, b in long if a > 0 and b < frames]
print("songs heard:", len(sounds), "silences between them (frames):", gaps)
failures = []
# Heard: song 1 in Step 1, then every song; the silence between the steps
# is the user's.
if len(sounds) != len(songs) + 1:
    failures.append(f"{len(sounds)} songs heard, {len(songs) + 1} expected")
for g in gaps[1:]:
    if g != GAP:
        failures.append(f"a gap of {g} frames, {GAP} expected")

for n, ((a, b), song) in enumerate(zip(sounds, [songs[0]] + songs)):
    piece = f"{work}/heard{n}.wav"
    with wave.open(piece, "wb") as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(raw[4 * a:4 * b])
    si, stp = measure(song)
    # Never past -1 dBTP, and never raised more than 20 dB.
    target = min(-18.0, si + (-1.0 - stp), si + 20.0)
    hi, htp = measure(piece)
    print(f"{song.rsplit('/', 1)[1]}: source {si:6.1f} LUFS {stp:5.1f} dBTP -> "
          f"heard {hi:6.1f} LUFS {htp:5.1f} dBTP (target {target:6.1f})")
    if abs(hi - target) > 0.5:
        failures.append(f"song {n}: {hi} LUFS, target {target}")
    if htp > -1.0:
        failures.append(f"song {n}: true peak {htp} dBTP")
if failures:
    print("FAILED:", *failures, sep="\n  ")
    sys.exit(1)
PY
