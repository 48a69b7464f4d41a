/*
 * Checks how far a run of songs has come, in milliseconds and as the text for elapsed and
 * remaining time. A row names a place by song index, gap flag and position; the expected figure is
 * the time of what lies before that place plus the position, held within the present song or gap.
 * The last test adds joined songs, takes that begin at a later song, and a tape's side B.
 */
#include "core/medium/progress.h"

#include <gtest/gtest.h>

#include <vector>

namespace sorvel::medium {
namespace {

TEST(RunProgressTest, CountsSongsAndGapsUpToWhereTheRunIs) {
  // 60 s, a song of unknown length, 120 s; 5 s gaps: 3:10 in all.
  const std::vector<Song> songs{{60'000, "a"}, {std::nullopt, "b"}, {120'000, "c"}};
  // With inGap set, song is the one that follows the gap: song 1 at 2 s into its gap is 60 + 2 =
  // 62 s. An index past the list counts as the end.
  const struct {
    const char* name;
    int song;
    bool inGap;
    std::int64_t intoMs;
    std::int64_t elapsedMs;
    const char* text;
  } rows[] = {
      {"start", 0, false, 0, 0, "経過 0:00 / 残り 3:10"},
      {"inside the first song", 0, false, 30'000, 30'000, "経過 0:30 / 残り 2:40"},
      {"a position past the song's length counts the song only", 0, false, 70'000, 60'000,
       "経過 1:00 / 残り 2:10"},
      {"inside the first gap", 1, true, 2'000, 62'000, "経過 1:02 / 残り 2:08"},
      {"a late tick in the gap counts the gap only", 1, true, 9'000, 65'000,
       "経過 1:05 / 残り 2:05"},
      {"an unknown song counts nothing", 1, false, 10'000, 65'000, "経過 1:05 / 残り 2:05"},
      {"the gap before the last song", 2, true, 5'000, 70'000, "経過 1:10 / 残り 2:00"},
      {"the end", 2, false, 120'000, 190'000, "経過 3:10 / 残り 0:00"},
      {"beyond the list", 7, false, 0, 190'000, "経過 3:10 / 残り 0:00"},
      {"no gap before the first song", 0, true, 4'000, 0, "経過 0:00 / 残り 3:10"},
      {"a negative position is the start", 0, false, -500, 0, "経過 0:00 / 残り 3:10"},
  };
  for (const auto& r : rows) {
    const Progress p = RunProgress(songs, 5'000, r.song, r.inGap, r.intoMs);
    EXPECT_EQ(p.totalMs, 190'000) << r.name;
    EXPECT_EQ(p.elapsedMs, r.elapsedMs) << r.name;
    // The remaining time is the total less the elapsed time: 190 - 62 = 128 s, shown as 2:08.
    EXPECT_EQ(ProgressText(p), r.text) << r.name;
  }
}

TEST(RunProgressTest, EmptyListIsAtItsEnd) {
  // A position of 1 s has no song to count towards, so both figures stay zero.
  const Progress p = RunProgress({}, 5'000, 0, false, 1'000);
  EXPECT_EQ(p.totalMs, 0);
  EXPECT_EQ(p.elapsedMs, 0);
  EXPECT_EQ(ProgressText(p), "経過 0:00 / 残り 0:00");
}

TEST(RunProgressTest, AJoinedSongHasNoGapAndATakeCountsFromItsFirstSong) {
  // 60 s each; song 1 joined to song 2; 5 s gaps otherwise.
  const std::vector<Song> songs{{60'000, "a"}, {60'000, "b"}, {60'000, "c"}, {60'000, "d"}};
  // Flag k joins song k to the next one, and songs without a flag are not joined. Four songs and
  // two gaps make 240 + 10 = 250 s.
  const Gaps gaps{5'000, false, {false, true}};
  const struct {
    const char* name;
    int startAt;
    int song;
    bool inGap;
    std::int64_t intoMs;
    std::int64_t elapsedMs;
    std::int64_t totalMs;
    // Index of the first song on side B; rows that leave it out have no turn. A turn at 2 puts a
    // gap back into the join: the total grows to 255 s, and 3 s into that leader is 60 + 5 + 60 +
    // 3 = 128 s.
    int sideB = -1;
  } rows[] = {
      {"the whole list", 0, 3, false, 0, 190'000, 250'000},
      {"no gap into the joined song", 0, 2, true, 3'000, 125'000, 250'000},
      {"the joined song starts where the one before ends", 0, 2, false, 1'000, 126'000, 250'000},
      {"a take from song 2: nothing before it", 1, 1, false, 10'000, 10'000, 185'000},
      {"a take's first song has no gap before it", 1, 1, true, 4'000, 0, 185'000},
      {"a song before the take is its start", 2, 0, false, 30'000, 0, 125'000},
      // A tape turned between the joined songs 2 and 3: side B's leader is a
      // whole gap, in the total from the start as in the run's plan.
      {"side B's leader where the turn cuts a join", 0, 2, true, 3'000, 128'000, 255'000, 2},
      {"side B after a gap has that gap as its leader", 0, 3, true, 9'000, 190'000, 250'000, 3},
  };
  for (const auto& r : rows) {
    const Progress p = RunProgress(songs, gaps, r.song, r.inGap, r.intoMs, r.startAt, r.sideB);
    EXPECT_EQ(p.totalMs, r.totalMs) << r.name;
    EXPECT_EQ(p.elapsedMs, r.elapsedMs) << r.name;
  }
}

}  // namespace
}  // namespace sorvel::medium
