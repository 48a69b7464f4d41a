/*
 * Adds up the parts already behind in full, then the current part up to its own length; a song
 * index past the end reads as a finished run.
 */
#include "core/medium/progress.h"

#include <algorithm>

namespace sorvel::medium {

Progress RunProgress(std::span<const Song> songs, std::int64_t gapMs, int song, bool inGap,
                     std::int64_t intoMs) {
  Progress p;
  const int n = static_cast<int>(songs.size());
  auto length = [&](int k) { return std::max<std::int64_t>(0, songs[k].lengthMs.value_or(0)); };
  for (int k = 0; k < n; ++k) p.totalMs += length(k) + (k > 0 ? gapMs : 0);
  const int at = std::clamp(song, 0, n);
  for (int k = 0; k < at; ++k) p.elapsedMs += length(k) + (k > 0 ? gapMs : 0);
  const std::int64_t into = std::max<std::int64_t>(0, intoMs);
  if (at < n) {
    if (inGap) {
      // The gap before the first song adds nothing, as the total does not contain it.
      p.elapsedMs += std::min(into, at > 0 ? gapMs : 0);
    } else {
      // Songs of 60 and 90 s with a 5 s gap, 10 s into the second: 60 + 5 + 10 = 75 of 155 s.
      p.elapsedMs += (at > 0 ? gapMs : 0) + std::min(into, length(at));
    }
  }
  p.elapsedMs = std::min(p.elapsedMs, p.totalMs);
  return p;
}

std::string ProgressText(const Progress& progress) {
  return "経過 " + ClockText(progress.elapsedMs) + " / 残り " + ClockText(progress.remainingMs());
}

}  // namespace sorvel::medium
