/*
 * Turns the position of a running take into elapsed and total time, and into text. Both sums use
 * the same helpers for gaps and lengths, so elapsed meets the total at the end of the last song.
 */
#include "core/medium/progress.h"

#include <algorithm>

#include "core/translate.h"

namespace sorvel::medium {

Progress RunProgress(std::span<const Song> songs, std::int64_t gapMs, int song, bool inGap,
                     std::int64_t intoMs) {
  return RunProgress(songs, Gaps{gapMs}, song, inGap, intoMs);
}

Progress RunProgress(std::span<const Song> songs, const Gaps& gaps, int song, bool inGap,
                     std::int64_t intoMs, int startAt, int sideB) {
  Progress p;
  const int n = static_cast<int>(songs.size());
  const int start = std::clamp(startAt, 0, n);
  auto length = [&](int k) { return std::max<std::int64_t>(0, songs[k].lengthMs.value_or(0)); };
  auto gapBefore = [&](int k) -> std::int64_t {
    // The song that opens the take has no gap before it, even in mid-list.
    if (k <= start) return 0;
    return k == sideB ? gaps.gapMs : gaps.after(k - 1);
  };
  for (int k = start; k < n; ++k) p.totalMs += gapBefore(k) + length(k);
  // A song before the take has not started it.
  if (song < start) return p;
  // A position past the last song counts the whole take.
  const int at = std::min(song, n);
  for (int k = start; k < at; ++k) p.elapsedMs += gapBefore(k) + length(k);
  const std::int64_t into = std::max<std::int64_t>(0, intoMs);
  if (at < n) {
    if (inGap) {
      // With a gap of 2000 ms, 2600 ms into it still counts 2000.
      p.elapsedMs += std::min(into, gapBefore(at));
    } else {
      p.elapsedMs += gapBefore(at) + std::min(into, length(at));
    }
  }
  p.elapsedMs = std::min(p.elapsedMs, p.totalMs);
  return p;
}

std::string ProgressText(const Progress& progress) {
  return text::Fill(text::Tr("Progress", "経過 %1 / 残り %2"),
                    {ClockText(progress.elapsedMs), ClockText(progress.remainingMs())});
}

}  // namespace sorvel::medium
