#!/usr/bin/env bash
# A run over songs that cannot be played and songs shorter than the sound
# output's latency, on mpv's null output: it must reach its end on its own.
# usage: skips_test.sh GAPRUN
set -euo pipefail
gaprun="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
python3 - "$work" <<'PY'
import math, struct, sys, wave
def song(path, seconds):
    with wave.open(path, "wb") as w:
        w.setnchannels(2); w.setsampwidth(2); w.setframerate(44100)
        w.writeframes(b"".join(struct.pack("<hh", v, v) for v in
                               (int(3000 + 2000 * math.sin(n * 0.05)) for n in range(int(seconds * 44100)))))
song(sys.argv[1] + "/1.wav", 0.5)
song(sys.argv[1] + "/short.wav", 0.02)
song(sys.argv[1] + "/2.wav", 0.5)
PY
# The run's own limit ends it with status 3 where it hangs.
"$gaprun" --ao null "$work/1.wav" "$work/missing.mp3" "$work/short.wav" "$work/missing.mp3" \
  "$work/2.wav"
