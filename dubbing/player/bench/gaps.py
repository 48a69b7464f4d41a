#!/usr/bin/env python3
"""Measures a recorded dubbing run against its source songs.

usage: gaps.py RECORDING.raw SONGS.wav... [--check] [--gap-ms 5000]

The recording is raw s16le stereo at 44100 Hz, as parec writes it. The songs
are the sources, in the order they should have been heard. Every song is
found in the recording by its level (the test songs are never silent), then
lined up with its source to the sample at both ends, which gives the samples
lost at its start and at its end (negative: samples gained). The silence
between two songs is counted from the last sample of one to the first of the
next.

Prints one line per song and one per gap, then the median and worst gap
error. With --check, exits 1 unless every song was heard once, in order, whole,
and every gap lies within 4.9-5.2 s.
"""
import argparse
import array
import statistics
import sys
import wave

RATE = 44100
LOUD = 200  # the songs never come near this level; silence is 0
MIN_SILENCE = RATE // 5  # a shorter quiet stretch does not separate songs
WINDOW = 1024
MAX_LAG = 400


def left_channel(data):
    samples = array.array("h")
    samples.frombytes(data[: len(data) // 4 * 4])
    if sys.byteorder != "little":
        samples.byteswap()
    return samples[0::2]


def read_wav(path):
    with wave.open(path, "rb") as w:
        return left_channel(w.readframes(w.getnframes()))


def segments(rec):
    found = []
    start = None
    quiet = 0
    for i, x in enumerate(rec):
        if x > LOUD or x < -LOUD:
            if start is None:
                start = i
            quiet = 0
            last = i
        elif start is not None:
            quiet += 1
            if quiet >= MIN_SILENCE:
                found.append((start, last + 1))
                start = None
    if start is not None:
        found.append((start, last + 1))
    return found


def mismatch(rec, r0, src, s0):
    """Mean absolute difference of WINDOW samples, or None out of range."""
    if r0 < 0 or s0 < 0 or r0 + WINDOW > len(rec) or s0 + WINDOW > len(src):
        return None
    total = 0
    for k in range(0, WINDOW, 2):
        total += abs(rec[r0 + k] - src[s0 + k])
    return total / (WINDOW / 2)


def best_lag(rec, r0, src, s0):
    """The lag d for which rec[r0 + k] matches src[s0 + d + k] best."""
    best = None
    for d in range(-MAX_LAG, MAX_LAG + 1):
        m = mismatch(rec, r0, src, s0 + d)
        if m is not None and (best is None or m < best[1]):
            best = (d, m)
    return best


def measure(rec, seg, src):
    """Samples lost at the start and at the end (negative: gained), and how
    well the recording matches the source there (mean absolute difference;
    a few units for a WAV, a few hundred for an MP3, far more for another
    song or a recording with a hole in it)."""
    start, end = seg
    lost_start, fit_start = best_lag(rec, start, src, 0)
    lost_end = len(src) - lost_start - (end - start)
    fit_end = mismatch(rec, end - WINDOW, src, len(src) - lost_end - WINDOW)
    if fit_end is None:
        fit_end = float("inf")
    return lost_start, lost_end, max(fit_start, fit_end)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("recording")
    ap.add_argument("songs", nargs="+")
    ap.add_argument("--check", action="store_true")
    ap.add_argument("--gap-ms", type=float, default=5000.0)
    ap.add_argument("--skip-gaps", type=int, default=0,
                    help="leading gaps that are not timed (the volume test)")
    args = ap.parse_args()

    with open(args.recording, "rb") as f:
        rec = left_channel(f.read())
    sources = [read_wav(p) for p in args.songs]
    found = segments(rec)
    ok = True
    print("songs expected %d, heard %d" % (len(sources), len(found)))
    if len(found) != len(sources):
        ok = False
    results = []
    for i, (seg, src) in enumerate(zip(found, sources)):
        lost_start, lost_end, fit = measure(rec, seg, src)
        whole = lost_start == 0 and lost_end == 0
        # The sources differ by far more than a codec's error.
        same = fit < 600
        print("song %2d  %-28s  start lost %4d  end lost %4d  fit %6.1f%s" % (
            i + 1, args.songs[i].rsplit("/", 1)[-1], lost_start, lost_end, fit,
            "" if same else "  NOT THIS SONG"))
        ok = ok and whole and same
        results.append(seg)
    errors = []
    for i in range(args.skip_gaps, len(results) - 1):
        gap_ms = (results[i + 1][0] - results[i][1]) * 1000.0 / RATE
        err = gap_ms - args.gap_ms
        errors.append(err)
        print("gap %2d  %9.2f ms  error %+7.2f ms" % (i - args.skip_gaps + 1, gap_ms, err))
        if not 4900.0 <= gap_ms <= 5200.0:
            ok = False
    if errors:
        print("gap error median %+.2f ms, worst %+.2f ms, median of |error| %.2f ms" % (
            statistics.median(errors), max(errors, key=abs),
            statistics.median(abs(e) for e in errors)))
    if args.check and not ok:
        print("FAILED")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
