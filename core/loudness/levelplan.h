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
  Loudest,  // the loudest stretch of all songs as they are played (gains applied), looped
};

struct LevelTestPlan {
  int song = 0;  // position in the play list, counted from 0
  double startSeconds = 0;
  // 0: to the song's end.
  double lengthSeconds = 0;
  bool loop = false;

  friend bool operator==(const LevelTestPlan&, const LevelTestPlan&) = default;
};

// `songs` holds one result per play list entry, in list order, and `gains`
// the gain in dB each is played with (missing entries: 0). With Loudest, the
// song whose loudest stretch is loudest once its gain is applied wins (the
// first of equals): the recorder's level is then set on the loudest passage
// the run will send. Undecodable and silent songs never win. When no song
// can, or with First, the plan is the first song from its beginning.
LevelTestPlan PlanLevelTest(LevelTest mode, const std::vector<Loudness>& songs,
                            const std::vector<double>& gains = {});

inline constexpr double kTargetLufs = -18.0;
inline constexpr double kTruePeakCeilingDbtp = -1.0;
// A raise beyond this would lift a nearly silent song's hiss to full level.
inline constexpr double kMostBoostDb = 20.0;
// Far below anything audible, and a bound for the number handed to the filter.
inline constexpr double kMostCutDb = -200.0;

// The one gain in dB that brings the song to kTargetLufs, never more than
// kMostBoostDb up and lowered where its true peak would pass
// kTruePeakCeilingDbtp. 0 for an undecodable or silent song, or one without a
// peak to hold the gain to, which is played as it is. A function of the
// measurement alone.
double EveningOutGain(const Loudness& song);

// The gain as the player's volume filter takes it: plain decimal notation
// with a dot whatever the locale, finite and within kMostCutDb..kMostBoostDb
// ("-3.250000"; nothing finite: "0.000000").
std::string GainFilterNumber(double gainDb);

// "+2.4 dB", "-3.0 dB", "+0.0 dB": one decimal, always signed.
std::string GainText(double gainDb);

// "M:SS" of a position, rounded down to the second: "3:07", "12:00".
std::string MinutesSeconds(double seconds);

}  // namespace sorvel::loudness
