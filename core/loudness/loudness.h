#pragma once

#include <cmath>
#include <limits>

// What a song's loudness scan finds. Levels follow EBU R128: loudness in LUFS,
// peaks in dBTP (true peak, between the samples too).
namespace sorvel::loudness {

inline constexpr double kSilence = -std::numeric_limits<double>::infinity();

// The level test plays a stretch of this length where the song is loudest.
inline constexpr double kLoudestStretchSeconds = 10.0;

struct Loudness {
  // False for a file that could not be decoded; the values below are then
  // meaningless and the song is left out of every plan.
  bool decodable = false;
  double integratedLufs = kSilence;  // kSilence for a silent song
  double truePeakDbtp = kSilence;    // the highest of all channels
  // Where the loudest stretch of kLoudestStretchSeconds begins; 0 for a song
  // shorter than that, whose loudest stretch is the whole song.
  double loudestStartSeconds = 0;
  double durationSeconds = 0;
  // The loudness of that stretch, over its whole length (no gate): what the
  // level test plays. kSilence for a silent song.
  double loudestLufs = kSilence;

  friend bool operator==(const Loudness&, const Loudness&) = default;
};

inline Loudness Undecodable() {
  return {};
}

// The levels a real recording can have; what lies outside (a damaged cache,
// a hand-made file) is no measurement to act on. Decodable results only.
inline constexpr double kLowestLufs = -70.0;  // libebur128's absolute gate
inline constexpr double kHighestLufs = 10.0;
// The stretch's loudness has no gate: one loud moment in ten quiet seconds
// lies far under the gate.
inline constexpr double kLowestStretchLufs = -120.0;
inline constexpr double kLowestDbtp = -70.0;
inline constexpr double kHighestDbtp = 20.0;
// Longer than any song on any medium, and short enough to count in frames.
inline constexpr double kLongestSeconds = 7.0 * 24 * 3600;

// A result whose every level lies in those bounds, or one of digital silence
// (no loudness and no peak at all); its stretch lies inside the song.
inline bool Plausible(const Loudness& song) {
  if (!song.decodable) return true;
  if (!(song.durationSeconds >= 0 && song.durationSeconds <= kLongestSeconds)) return false;
  if (!(song.loudestStartSeconds >= 0 && song.loudestStartSeconds <= song.durationSeconds)) {
    return false;
  }
  const auto within = [](double v, double low, double high) { return v >= low && v <= high; };
  if (song.integratedLufs == kSilence && song.truePeakDbtp == kSilence &&
      song.loudestLufs == kSilence) {
    return true;
  }
  return within(song.integratedLufs, kLowestLufs, kHighestLufs) &&
         within(song.loudestLufs, kLowestStretchLufs, kHighestLufs) &&
         within(song.truePeakDbtp, kLowestDbtp, kHighestDbtp);
}

}  // namespace sorvel::loudness
