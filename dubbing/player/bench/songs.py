#!/usr/bin/env python3
"""Writes test songs that are never silent, not even at their first and last
sample: a tone over a fixed offset with seeded noise, so that a recording can
be lined up with its source to the sample. Every song is different.

usage: songs.py OUTDIR COUNT [--seconds S] [--mp3 EVERY] [--rate R] [--mono-first]
Prints one line per song: the file to play and the WAV it was made from.
Every EVERY-th song (counted from 1) is also encoded to MP3 with lame
(192 kbit/s CBR, which writes the gapless tag) and the MP3 is listed.
--mono-first makes song 1 a 22.05 kHz mono WAV, which the output has to
convert; its source is listed as "-".
"""
import argparse
import math
import os
import random
import struct
import subprocess
import wave

def make_song(path, index, seconds, rate=44100, mono=False):
    rng = random.Random(1000 + index)
    freq = 220.0 * (1.0 + 0.37 * index)
    frames = int(seconds * rate) + 137 * index  # lengths differ too
    out = bytearray()
    # Noise, smoothed so that an MP3 encoder keeps most of it: it makes every
    # stretch of a song unlike any other, which lines recordings up exactly.
    noise_l = noise_r = 0.0
    for n in range(frames):
        tone = 3000.0 * math.sin(2.0 * math.pi * freq * n / rate)
        noise_l = 0.6 * noise_l + 0.4 * rng.uniform(-3000, 3000)
        noise_r = 0.6 * noise_r + 0.4 * rng.uniform(-3000, 3000)
        left = int(8000 + tone + noise_l)
        right = int(-8000 - tone + noise_r)
        out += struct.pack("<h", left) if mono else struct.pack("<hh", left, right)
    with wave.open(path, "wb") as w:
        w.setnchannels(1 if mono else 2)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(bytes(out))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("outdir")
    ap.add_argument("count", type=int)
    ap.add_argument("--seconds", type=float, default=2.0)
    ap.add_argument("--mp3", type=int, default=0)
    ap.add_argument("--rate", type=int, default=44100)
    ap.add_argument("--mono-first", action="store_true")
    args = ap.parse_args()
    os.makedirs(args.outdir, exist_ok=True)
    for i in range(1, args.count + 1):
        wav = os.path.join(args.outdir, "song%02d.wav" % i)
        if i == 1 and args.mono_first:
            make_song(wav, i, args.seconds, 22050, mono=True)
            print(wav, "-")
            continue
        make_song(wav, i, args.seconds, args.rate)
        played = wav
        if args.mp3 and i % args.mp3 == 0:
            played = os.path.join(args.outdir, "song%02d.mp3" % i)
            subprocess.run(["lame", "--quiet", "-b", "192", "--cbr", wav, played], check=True)
        print(played, wav)


if __name__ == "__main__":
    main()
