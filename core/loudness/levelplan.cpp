/*
 * Picks the stretch the level test plays, works out a song's gain and writes gains and positions
 * as text. PlanLevelTest takes the gains as given and does not call EveningOutGain itself.
 */
#include "core/loudness/levelplan.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace sorvel::loudness {

LevelTestPlan PlanLevelTest(LevelTest mode, const std::vector<Loudness>& songs,
                            const std::vector<double>& gains) {
  if (mode == LevelTest::First || songs.empty()) return {};
  int best = -1;
  double bestLufs = 0;
  for (std::size_t i = 0; i < songs.size(); ++i) {
    const Loudness& song = songs[i];
    if (!song.decodable || !std::isfinite(song.loudestLufs)) continue;
    const double gain = i < gains.size() && std::isfinite(gains[i]) ? gains[i] : 0.0;
    const double played = song.loudestLufs + gain;
    // Played levels are usually below 0, the starting bestLufs, so the first candidate is taken
    // because best is still -1.
    if (best < 0 || played > bestLufs) {
      best = static_cast<int>(i);
      bestLufs = played;
    }
  }
  if (best < 0) return {};
  const Loudness& song = songs[static_cast<std::size_t>(best)];
  LevelTestPlan plan;
  plan.song = best;
  plan.loop = true;
  // Besides looping a short song whole, this keeps the upper bound of the clamp below from going
  // negative. In a 180 s song, a start of 175 becomes 170.
  if (song.durationSeconds <= kLoudestStretchSeconds) {
    plan.startSeconds = 0;
    plan.lengthSeconds = song.durationSeconds;
  } else {
    // A stretch reported past the end (a cache of a file since cut) still
    // plays a full stretch.
    plan.startSeconds =
        std::clamp(song.loudestStartSeconds, 0.0, song.durationSeconds - kLoudestStretchSeconds);
    plan.lengthSeconds = kLoudestStretchSeconds;
  }
  return plan;
}

double EveningOutGain(const Loudness& song) {
  if (!song.decodable || !std::isfinite(song.integratedLufs) || !std::isfinite(song.truePeakDbtp)) {
    return 0;
  }
  // The tightest limit wins: at -24 LUFS with a peak of -3 dBTP, the target asks for +6 and the
  // peak allows +2, so the gain is +2.
  const double gain = std::min(
      {kTargetLufs - song.integratedLufs, kMostBoostDb, kTruePeakCeilingDbtp - song.truePeakDbtp});
  return std::max(gain, kMostCutDb);
}

std::string GainFilterNumber(double gainDb) {
  double bounded = std::isfinite(gainDb) ? std::clamp(gainDb, kMostCutDb, kMostBoostDb) : 0;
  if (std::abs(bounded) < 5e-7) bounded = 0;  // no "-0.000000"
  char text[32];
  const auto done = std::to_chars(text, text + sizeof text, bounded, std::chars_format::fixed, 6);
  return std::string(text, done.ptr);
}

std::string GainText(double gainDb) {
  double tenths = std::round(gainDb * 10.0) / 10.0;
  if (tenths == 0) tenths = 0;  // no "-0.0"
  char text[32];
  std::snprintf(text, sizeof text, "%+.1f dB", tenths);
  return text;
}

std::string MinutesSeconds(double seconds) {
  // NaN fails the comparison too and shows as 0:00.
  const long whole = seconds > 0 ? static_cast<long>(std::floor(seconds)) : 0;
  char text[32];
  std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
  return text;
}

}  // namespace sorvel::loudness
