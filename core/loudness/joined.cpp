/*
 * Averages songs as power rather than decibels and turns the mean back into a level. A first pass
 * settles whether lengths can serve as weights, before the second sums.
 */
#include "core/loudness/joined.h"

#include <algorithm>
#include <cmath>

namespace sorvel::loudness {

Loudness JoinedLoudness(std::span<const Loudness> songs) {
  Loudness out;
  bool lengths = false;
  for (const Loudness& song : songs) {
    lengths = lengths || (song.decodable && song.durationSeconds > 0);
  }
  double power = 0;
  double weights = 0;
  for (const Loudness& song : songs) {
    if (!song.decodable) continue;
    out.decodable = true;
    const double weight = lengths ? std::max(song.durationSeconds, 0.0) : 1.0;
    weights += weight;
    // Silence adds weight but no power: -18 LUFS joined with equally long silence gives about -21.
    if (std::isfinite(song.integratedLufs))
      power += weight * std::pow(10.0, song.integratedLufs / 10.0);
    if (std::isfinite(song.truePeakDbtp))
      out.truePeakDbtp = std::max(out.truePeakDbtp, song.truePeakDbtp);
    out.durationSeconds += std::max(song.durationSeconds, 0.0);
  }
  if (power > 0 && weights > 0) out.integratedLufs = 10.0 * std::log10(power / weights);
  return out;
}

}  // namespace sorvel::loudness
