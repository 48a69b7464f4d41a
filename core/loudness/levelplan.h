#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/loudness/loudness.h"

// Which song the recording window's level test plays and where, and the fixed
// gain that evens the songs out. Pure functions of the scan's results.
namespace sorvel::loudness {

enum class LevelTest {
  First,    // the first song from its beginning, once
  Loudest,  // the loudest stretch of the song with the highest true peak, looped
};

struct LevelTestPlan {
  int song = 0;  // position in the play list, counted from 0
  double startSeconds = 0;
  // 0: to the song's end.
  double lengthSeconds = 0;
  bool loop = false;

  friend bool operator==(const LevelTestPlan&, const LevelTestPlan&) = default;
};

// `songs` holds one result per play list entry, in list order. With Loudest,
// the song with the highest true peak wins (the first of equals); undecodable
// songs never do. When no song can be decoded, or with First, the plan is the
// first song from its beginning.
LevelTestPlan PlanLevelTest(LevelTest mode, const std::vector<Loudness>& songs);

inline constexpr double kTargetLufs = -18.0;
inline constexpr double kTruePeakCeilingDbtp = -1.0;

// The one gain in dB that brings the song to kTargetLufs, lowered where its
// true peak would pass kTruePeakCeilingDbtp. 0 for an undecodable or silent
// song, which is played as it is.
double EveningOutGain(const Loudness& song);

// "+2.4 dB", "-3.0 dB", "+0.0 dB": one decimal, always signed.
std::string GainText(double gainDb);

// "M:SS" of a position, rounded down to the second: "3:07", "12:00".
std::string MinutesSeconds(double seconds);

}  // namespace sorvel::loudness
