/*
 * Writes small files with hand-made tags to disk, checks the title printed for each, then checks
 * the lists that carry such titles. The first test asks PrintedTitle for each file and TrackList
 * for the same paths together. The second starts from bare paths and fills in lengths, then sides.
 * Lengths must be set before a run is planned, because the plan is computed from the lengths held
 * in the songs.
 */
#include "core/print/tracklist.h"

#include <gtest/gtest.h>

#include "core/text.h"
#include "tests/support/tempdir.h"

namespace sorvel::print {
namespace {

using testing::TempDir;

// Music bytes, then an ID3v1 block with the given artist and title.
std::string Tagged(std::string_view artist, std::string_view title) {
  std::string block(128, '\0');
  // Each replace puts in as many bytes as it takes out, so the block stays 128 bytes long. The
  // title field starts at 3 and the artist at 33, so a title over 30 bytes would run into the
  // artist.
  block.replace(0, 3, "TAG");
  block.replace(3, title.size(), title);
  block.replace(33, artist.size(), artist);
  return std::string(1000, 'm') + block;
}

TEST(TrackList, TitlesAsTheRecordingWindowNamesTheSongs) {
  TempDir dir;
  struct Row {
    const char* file;
    std::string bytes;
    const char* printed;
  };
  const Row rows[] = {
      {"both.mp3", Tagged("Artist", "Song"), "Artist - Song"},
      {"title only.mp3", Tagged("", "Song"), "Song"},
      {"artist only.mp3", Tagged("Artist", ""), "Artist"},
      {"empty tag.mp3", Tagged("", ""), "empty tag"},
      {"no tag.mp3", std::string(1000, 'm'), "no tag"},
      {"sjis.mp3", Tagged("\x93\xfa\x96\x7b", "\x89\xcc"), "日本 - 歌"},
  };
  std::vector<std::string> paths;
  // Tags are Shift-JIS on Linux, the ANSI code page on Windows.
  const bool shiftJis = text::FromTagCodePage("\x89\xcc") == "歌";
  for (const Row& row : rows) {
    // The sjis row alone holds this byte. It is skipped before its path is stored, so paths and
    // songs stay in step.
    if (!shiftJis && row.bytes.find('\x89') != std::string::npos) continue;
    paths.push_back(dir.write(row.file, row.bytes));
    EXPECT_EQ(PrintedTitle(paths.back(), RealFileSystem()), row.printed) << row.file;
  }
  // Never written, so no tag can be read and the title falls back to the file name without its
  // extension.
  paths.push_back(dir / "gone.mp3");

  const std::vector<Song> songs = TrackList(paths, RealFileSystem());
  ASSERT_EQ(songs.size(), paths.size());
  for (std::size_t i = 0; i < songs.size(); ++i) {
    EXPECT_EQ(songs[i].number, static_cast<int>(i) + 1);
    EXPECT_FALSE(songs[i].lengthMs.has_value());
    EXPECT_EQ(songs[i].side, Side::None);
  }
  EXPECT_EQ(songs[0].title, "Artist - Song");
  EXPECT_EQ(songs.back().title, "gone");
}

TEST(TrackList, LengthsAndTheSidesOfTheRun) {
  std::vector<Song> songs =
      TrackList({"/m/a.mp3", "/m/b.mp3", "/m/c.mp3", "/m/d.mp3"}, RealFileSystem());
  const std::optional<std::int64_t> lengths[] = {20 * 60'000, std::nullopt, 12 * 60'000,
                                                 15 * 60'000};
  SetLengths(songs, lengths);
  EXPECT_EQ(songs[0].lengthMs, 20 * 60'000);
  EXPECT_FALSE(songs[1].lengthMs.has_value());

  std::vector<medium::Song> planned;
  for (const Song& song : songs) planned.push_back({song.lengthMs, song.title});
  // C60: 30 minutes a side. 20 + 0 (unknown) + gaps fit side A; 12 more do not.
  const medium::RunPlan tape = medium::PlanRun(planned, {}, medium::MediumByKey("c60"));
  // The third song opens side B, where 12 + 15 = 27 minutes fit.
  SetSides(songs, tape);
  std::vector<Side> sides;
  for (const Song& song : songs) sides.push_back(song.side);
  EXPECT_EQ(sides, (std::vector<Side>{Side::A, Side::A, Side::B, Side::B}));

  // Planned for this medium, the songs get no side, and the A and B set above must be cleared.
  const medium::RunPlan disc = medium::PlanRun(planned, {}, medium::MediumByKey("md74"));
  SetSides(songs, disc);
  for (const Song& song : songs) EXPECT_EQ(song.side, Side::None);
}

}  // namespace
}  // namespace sorvel::print
