#!/usr/bin/env python3
"""Measures a recorded dubbing run against its source songs.

usage: gaps.py RECORDING.raw SONGS.wav... [--check] [--exact] [--rate 44100]
               [--gap-ms 5000] [--skip-gaps N] [--spectrum]

The recording is raw s16le stereo, as parec writes it. The songs are the
sources, in the order they should have been heard ("-" for a song heard but
not compared, such as one the output had to resample). Every song is found in
the recording by its level (the test songs are never silent), then lined up
with its source to the sample at both ends, which gives the samples lost at
its start and at its end (negative: samples gained). The silence between two
songs is counted from the last sample of one to the first of the next.

Prints one line per song and one per gap, then the median and worst gap error
in ms and in samples. --exact also counts the samples of every WAV song that
differ from its source (both channels). --spectrum prints each song's stereo
width (side against mid) and its energy above 11 kHz, beside its source's.
With --check, exits 1 unless every song was heard once, in order, whole (and,
with --exact, every WAV song bit for bit), and every gap lies within 4.9-5.2 s.
"""
import argparse
import array
import math
import statistics
import sys
import wave

LOUD = 200  # the songs never come near this level; silence is 0
WINDOW = 1024
MAX_LAG = 400
LONGEST_PERIOD = 8192
SAME = 600  # the sources differ by far more than a codec's error


def channels(data):
    samples = array.array("h")
    samples.frombytes(data[: len(data) // 4 * 4])
    if sys.byteorder != "little":
        samples.byteswap()
    return samples[0::2], samples[1::2]


def read_wav(path):
    with wave.open(path, "rb") as w:
        if w.getnchannels() != 2 or w.getsampwidth() != 2:
            raise SystemExit("%s: a 16-bit stereo source is needed (or '-')" % path)
        return channels(w.readframes(w.getnframes()))


def segments(rec, rate):
    min_silence = rate // 5  # a shorter quiet stretch does not separate songs
    found = []
    start = None
    quiet = 0
    last = 0
    for i, x in enumerate(rec):
        if x > LOUD or x < -LOUD:
            if start is None:
                start = i
            quiet = 0
            last = i
        elif start is not None:
            quiet += 1
            if quiet >= min_silence:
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


def best_lag(rec, r0, src, s0, max_lag=MAX_LAG):
    """The lag d for which rec[r0 + k] matches src[s0 + d + k] best."""
    best = None
    for d in range(-max_lag, max_lag + 1):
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
    if fit_start >= SAME:
        # A whole lost period of the sound server (up to 8192 samples): slow,
        # so only where the near lags do not fit.
        lost_start, fit_start = best_lag(rec, start, src, 0, LONGEST_PERIOD)
    lost_end = len(src) - lost_start - (end - start)
    fit_end = mismatch(rec, end - WINDOW, src, len(src) - lost_end - WINDOW)
    if fit_end is None:
        fit_end = float("inf")
    return lost_start, lost_end, max(fit_start, fit_end)


def differing(rec_l, rec_r, seg, src_l, src_r, lost_start):
    """Samples of the song (both channels) that differ from the source."""
    start, end = seg
    n = 0
    for i in range(end - start):
        s = lost_start + i
        if s < 0 or s >= len(src_l):
            n += 2
            continue
        n += (rec_l[start + i] != src_l[s]) + (rec_r[start + i] != src_r[s])
    return n


# A half-band high-pass: what lies above a quarter of the rate (11 kHz at 44.1).
HIGHPASS = [0.0] * 31
for _k in range(31):
    _m = _k - 15
    _lp = 0.5 if _m == 0 else math.sin(math.pi * _m / 2) / (math.pi * _m)
    _w = 0.42 - 0.5 * math.cos(2 * math.pi * _k / 30) + 0.08 * math.cos(4 * math.pi * _k / 30)
    HIGHPASS[_k] = (1.0 if _m == 0 else 0.0) - _lp * _w


def dbfs(power):
    return 10 * math.log10(power / (32768.0 ** 2)) if power > 0 else -200.0


def spectrum(left, right, first, count):
    """Stereo width (side against mid, dB) and the level above a quarter of
    the rate (dBFS) of `count` samples from `first`."""
    count = min(count, len(left) - first)
    mid = side = high = 0.0
    taps = len(HIGHPASS)
    for i in range(first, first + count):
        mid += ((left[i] + right[i]) / 2.0) ** 2
        side += ((left[i] - right[i]) / 2.0) ** 2
        if i >= taps:
            acc = 0.0
            for k in range(taps):
                acc += HIGHPASS[k] * left[i - k]
            high += acc * acc
    width = 10 * math.log10(side / mid) if side > 0 and mid > 0 else -200.0
    return width, dbfs(high / max(count, 1))


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("recording")
    ap.add_argument("songs", nargs="+")
    ap.add_argument("--check", action="store_true")
    ap.add_argument("--exact", action="store_true")
    ap.add_argument("--spectrum", action="store_true")
    ap.add_argument("--rate", type=int, default=44100)
    ap.add_argument("--gap-ms", type=float, default=5000.0)
    ap.add_argument("--skip-gaps", type=int, default=0,
                    help="leading gaps that are not timed (the volume test)")
    args = ap.parse_args()

    with open(args.recording, "rb") as f:
        rec_l, rec_r = channels(f.read())
    sources = [None if p == "-" else read_wav(p) for p in args.songs]
    found = segments(rec_l, args.rate)
    ok = True
    print("songs expected %d, heard %d" % (len(sources), len(found)))
    if len(found) != len(sources):
        ok = False
    results = []
    lost_total = 0
    for i, (seg, src) in enumerate(zip(found, sources)):
        name = args.songs[i].rsplit("/", 1)[-1]
        results.append(seg)
        if src is None:
            print("song %2d  %-28s  %d samples, not compared" % (i + 1, "(resampled)",
                                                                seg[1] - seg[0]))
            continue
        lost_start, lost_end, fit = measure(rec_l, seg, src[0])
        lost_total += abs(lost_start) + abs(lost_end)
        whole = lost_start == 0 and lost_end == 0
        same = fit < SAME
        line = "song %2d  %-28s  start lost %4d  end lost %4d  fit %6.1f" % (
            i + 1, name, lost_start, lost_end, fit)
        if args.exact:
            diff = differing(rec_l, rec_r, seg, src[0], src[1], lost_start)
            line += "  differing samples %d" % diff
            if name.endswith(".wav") and diff != 0:
                ok = False
        if args.spectrum:
            n = min(args.rate, seg[1] - seg[0])
            w_rec, h_rec = spectrum(rec_l, rec_r, seg[0], n)
            w_src, h_src = spectrum(src[0], src[1], max(lost_start, 0), n)
            line += "  width %6.1f dB (source %6.1f)  above 11 kHz %6.1f dBFS (source %6.1f)" % (
                w_rec, w_src, h_rec, h_src)
        print(line + ("" if same else "  NOT THIS SONG"))
        ok = ok and whole and same
    errors = []
    for i in range(args.skip_gaps, len(results) - 1):
        samples = results[i + 1][0] - results[i][1]
        gap_ms = samples * 1000.0 / args.rate
        err = gap_ms - args.gap_ms
        errors.append(samples - round(args.gap_ms * args.rate / 1000.0))
        print("gap %2d  %9.2f ms  error %+7.2f ms  %+d samples" % (
            i - args.skip_gaps + 1, gap_ms, err, errors[-1]))
        if not 4900.0 <= gap_ms <= 5200.0:
            ok = False
    if errors:
        ms = [e * 1000.0 / args.rate for e in errors]
        print("gap error median %+.2f ms, worst %+.2f ms, median of |error| %.2f ms" % (
            statistics.median(ms), max(ms, key=abs), statistics.median(abs(e) for e in ms)))
        print("gap error in samples: median %+d, worst %+d; samples lost %d" % (
            statistics.median(errors), max(errors, key=abs), lost_total))
    if args.check and not ok:
        print("FAILED")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
