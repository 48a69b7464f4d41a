/*
 * Turns scan results into a level test plan, a fixed gain per song and the texts that show gains
 * and positions. Each function works from its arguments alone and keeps no state. Undecodable
 * songs are passed over by the plan and get a gain of 0.
 */
#include "core/loudness/levelplan.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace sorvel::loudness {

LevelTestPlan PlanLevelTest(LevelTest mode, const std::vector<Loudness>& songs) {
  if (mode == LevelTest::First || songs.empty()) return {};
  int best = -1;
  for (int i = 0; i < static_cast<int>(songs.size()); ++i) {
    const Loudness& song = songs[static_cast<std::size_t>(i)];
    if (!song.decodable) continue;
    if (best < 0 || song.truePeakDbtp > songs[static_cast<std::size_t>(best)].truePeakDbtp) {
      best = i;
    }
  }
  if (best < 0) return {};
  const Loudness& song = songs[static_cast<std::size_t>(best)];
  LevelTestPlan plan;
  plan.song = best;
  plan.loop = true;
  // Songs up to this length play whole; past it the upper bound given to std::clamp is above 0, as
  // std::clamp needs.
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
  if (!song.decodable || !std::isfinite(song.integratedLufs)) return 0;
  double gain = kTargetLufs - song.integratedLufs;
  if (std::isfinite(song.truePeakDbtp)) {
    // At -23 LUFS the song wants +5 dB, but with a peak of -3 dBTP it gets +2 dB.
    gain = std::min(gain, kTruePeakCeilingDbtp - song.truePeakDbtp);
  }
  return gain;
}

std::string GainText(double gainDb) {
  double tenths = std::round(gainDb * 10.0) / 10.0;
  if (tenths == 0) tenths = 0;  // no "-0.0"
  char text[32];
  std::snprintf(text, sizeof text, "%+.1f dB", tenths);
  return text;
}

std::string MinutesSeconds(double seconds) {
  // Negative positions and NaN count as 0.
  const long whole = seconds > 0 ? static_cast<long>(std::floor(seconds)) : 0;
  char text[32];
  std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
  return text;
}

}  // namespace sorvel::loudness
