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

  friend bool operator==(const Loudness&, const Loudness&) = default;
};

inline Loudness Undecodable() {
  return {};
}

}  // namespace sorvel::loudness
