#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "core/medium/runplan.h"

// How far a dubbing run has come: songs with a gap between them (none after a
// song joined to the next), counted from the start of the first song of the
// take to the end of the last.
namespace sorvel::medium {

struct Progress {
  std::int64_t elapsedMs = 0;
  std::int64_t totalMs = 0;
  std::int64_t remainingMs() const { return totalMs > elapsedMs ? totalMs - elapsedMs : 0; }
};

// Where the run is: song `song` (from 0) has played for `intoMs`, or, with
// `inGap`, the gap before it (a tape's leader too) has lasted `intoMs`. Each
// part counts at most its own length, so a late tick never runs ahead of the
// next part; unknown lengths count 0.
Progress RunProgress(std::span<const Song> songs, std::int64_t gapMs, int song, bool inGap,
                     std::int64_t intoMs);
// The same with the joins, for a take that starts at list position `startAt`
// (the songs before it count nothing; `song` is still a list position), and
// for a tape whose side B starts at list position `sideB` (-1: no sides):
// its leader is a whole gap, also where the turn cuts joined songs, as
// PlanRun counts it.
Progress RunProgress(std::span<const Song> songs, const Gaps& gaps, int song, bool inGap,
                     std::int64_t intoMs, int startAt = 0, int sideB = -1);

// "経過 M:SS / 残り M:SS".
std::string ProgressText(const Progress& progress);

}  // namespace sorvel::medium
