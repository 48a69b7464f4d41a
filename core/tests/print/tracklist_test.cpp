/*
 * Checks how file paths become the numbered, titled songs of a printed card. TrackList gives the
 * songs their numbers and titles; SetLengths, SetStarts and SetSides then fill in further fields
 * of the same vector. Titles are tried on small temporary files that differ in bytes, tags and
 * name. SetStarts works from the lengths, so SetLengths comes first, and SetSides takes a run
 * planned from the same songs in the same order.
 */
#include "core/print/tracklist.h"

#include <gtest/gtest.h>

#include <string_view>

#include "core/text.h"
#include "tests/support/fakesongtags.h"
#include "tests/support/tempdir.h"

namespace sorvel::print {
namespace {

using testing::FakeSongTags;
using testing::TempDir;

// Music bytes, then an ID3v1 block with the given artist and title.
std::string Tagged(std::string_view artist, std::string_view title) {
  // ID3v1 is a fixed block of 128 bytes: "TAG", the title from byte 3, the artist from byte 33, 30
  // bytes each. Replacing as many bytes as are put in keeps the size, and the zeros left over end
  // a short field. A title over 30 bytes would run into the artist.
  std::string block(128, '\0');
  block.replace(0, 3, "TAG");
  block.replace(3, title.size(), title);
  block.replace(33, artist.size(), artist);
  // The block has to be the last 128 bytes of the file, where an ID3v1 reader looks for it.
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
    // Only the Shift-JIS row holds the byte 0x89, so it alone is skipped where the code page reads
    // tags differently.
    if (!shiftJis && row.bytes.find('\x89') != std::string::npos) continue;
    paths.push_back(dir.write(row.file, row.bytes));
    EXPECT_EQ(PrintedTitle(paths.back(), 1, RealFileSystem()), row.printed) << row.file;
  }
  // This path is never written: a file that cannot be read still gets its place in the list,
  // titled from its name.
  paths.push_back(dir / "gone.mp3");

  const std::vector<Song> songs = TrackList(paths, RealFileSystem());
  // Stops here on a wrong count, since the loop and back() below rely on the entries being there.
  ASSERT_EQ(songs.size(), paths.size());
  for (std::size_t i = 0; i < songs.size(); ++i) {
    EXPECT_EQ(songs[i].number, static_cast<int>(i) + 1);
    // TrackList itself leaves length and side unset, even for files it could read.
    EXPECT_FALSE(songs[i].lengthMs.has_value());
    EXPECT_EQ(songs[i].side, Side::None);
  }
  EXPECT_EQ(songs[0].title, "Artist - Song");
  EXPECT_EQ(songs.back().title, "gone");
}

// Each source in turn: TagLib's tags, the ID3v1 tag, the file's name.
TEST(TrackList, TitlesFromTheTagsThenID3v1ThenTheName) {
  TempDir dir;
  FakeSongTags tags;
  struct Row {
    const char* file;
    std::string bytes;
    // nullopt leaves the path unknown to the fake reader, while an empty SongTags is an answer
    // without any text. Both fall through to the next source.
    std::optional<SongTags> tags;
    const char* printed;
  };
  const Row rows[] = {
      {"both.mp3", Tagged("Artist", "Song"), SongTags{"Title", "Singer", "", 0, 0},
       "Singer - Title"},
      {"title.flac", "x", SongTags{"Title", "", "Album", 1, 2}, "Title"},
      {"artist.m4a", "x", SongTags{"", "Singer", "", 0, 0}, "Singer"},
      // An album alone names no song: the ID3v1 tag does.
      {"album only.mp3", Tagged("Artist", "Song"), SongTags{"", "", "Album", 0, 0},
       "Artist - Song"},
      {"unreadable.mp3", Tagged("Artist", "Song"), std::nullopt, "Artist - Song"},
      {"utf8 v1.mp3", Tagged("\xe6\xad\x8c\xe6\x89\x8b", "UTF-8\xe3\x81\xae\xe6\xad\x8c"),
       SongTags{}, "歌手 - UTF-8の歌"},
      {"no tags.wav", "x", SongTags{}, "no tags"},
  };
  for (const Row& row : rows) {
#ifdef _WIN32
    // Windows reads ID3v1 in the ANSI code page, in which UTF-8's bytes are
    // text of their own (Western: "æ­Œæ‰‹").
    if (std::string_view(row.file) == "utf8 v1.mp3") continue;
#endif
    const std::string path = dir.write(row.file, row.bytes);
    // The tags are stored under the full path, which is known only once the file is written.
    if (row.tags) tags.set(path, *row.tags);
    EXPECT_EQ(PrintedTitle(path, 1, RealFileSystem(), {&tags, {}}), row.printed) << row.file;
  }
}

// A leading number goes if a separator follows it and it is either zero-padded to two digits or
// equal to the song's own number. So "03 - 静かな夜" loses its number even as song 7, while "24 Hours"
// becomes "Hours" only as song 24. "007 Theme" as song 1 stays whole.
TEST(TrackList, ATitleFromTheNameDropsTheTrackNumberTheCardPrints) {
  struct Row {
    const char* name;
    int number;
    const char* title;
  };
  const Row rows[] = {
      {"03 静かな夜", 3, "静かな夜"},
      {"03 - 静かな夜", 7, "静かな夜"},  // padded: a track number in any place
      {"3. 静かな夜", 3, "静かな夜"},
      {"03_静かな夜", 3, "静かな夜"},
      {"03\u3000静かな夜", 3, "静かな夜"},
      {"24 Hours", 1, "24 Hours"},  // a title that begins with a number
      {"24 Hours", 24, "Hours"},
      {"007 Theme", 1, "007 Theme"},
      {"1999", 1, "1999"},
      {"03", 3, "03"},    // nothing would be left
      {"03 ", 3, "03 "},  // nor here
      {"03静かな夜", 3, "03静かな夜"},
      {"静かな夜 03", 3, "静かな夜 03"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(WithoutTrackNumber(row.name, row.number), row.title) << row.name;
  }
  TempDir dir;
  // A file's name in the system's own text (ASCII: the same in every code page).
  EXPECT_EQ(PrintedTitle(dir.write("03 Quiet Night.flac", "x"), 3, RealFileSystem()),
            "Quiet Night");
  // A name the tag gives is printed as it stands.
  EXPECT_EQ(PrintedTitle(dir.write("t.mp3", Tagged("", "03 Song")), 3, RealFileSystem()),
            "03 Song");
}

TEST(TrackList, AWorkCopyIsTitledFromItsOriginalsName) {
  TempDir dir;
  const std::string copy = dir.write("ballad (2).flac", "x");
  const std::string mine = dir.write("mine (2).flac", "x");
  const std::string original = dir.write("02 ballad.flac", "x");  // a path of this system
  // An empty answer means that the path has no original, so "mine (2)" keeps its own name. The
  // copy takes the name "02 ballad", which then loses its number like any other name. The lambda
  // holds references, so both strings must outlive the sources.
  const TitleSources sources{
      nullptr, [&](const std::string& path) { return path == copy ? original : std::string(); }};
  const std::vector<Song> songs = TrackList({mine, copy}, RealFileSystem(), sources);
  EXPECT_EQ(songs[0].title, "mine (2)");
  EXPECT_EQ(songs[1].title, "ballad");
}

TEST(TrackList, StartsCountEveryLengthAndTheSilenceAfterIt) {
  std::vector<Song> songs(5);
  const std::optional<std::int64_t> lengths[] = {60'000, 30'500, 45'000, std::nullopt, 10'000};
  SetLengths(songs, lengths);
  Transitions transitions;
  transitions.gapMilliseconds = 2000;
  // One flag for each song, in list order; a set flag drops the silence after that song.
  transitions.joinedToNext = {false, true, false, false, true};  // the last has no next
  SetStarts(songs, transitions);
  std::vector<std::optional<std::int64_t>> starts;
  std::vector<bool> joined;
  for (const Song& song : songs) {
    starts.push_back(song.startMs);
    joined.push_back(song.joinedToNext);
  }
  // Song 2 starts at 60,000 + 2,000 = 62,000. It is joined to song 3, which starts without a gap
  // at 62,000 + 30,500 = 92,500. Song 4 starts at 92,500 + 45,000 + 2,000 = 139,500. Its length is
  // unknown, so song 5 has no start.
  EXPECT_EQ(starts,
            (std::vector<std::optional<std::int64_t>>{0, 62'000, 92'500, 139'500, std::nullopt}));
  EXPECT_EQ(joined, (std::vector<bool>{false, true, false, false, false}));
}

TEST(TrackList, EachMediumOpensOnItsLayout) {
  const std::pair<const char*, Layout> rows[] = {
      {"c46", Layout::Cassette},    {"c90", Layout::Cassette},      {"md74", Layout::MiniDisc},
      {"md80", Layout::MiniDisc},   {"cdr74", Layout::CompactDisc}, {"cdr80", Layout::CompactDisc},
      {"dat120", Layout::Cassette}, {"none", Layout::Cassette},
  };
  // Tapes, DAT among them, open on the cassette layout, and so does the key "none".
  for (const auto& [key, layout] : rows) {
    EXPECT_EQ(LayoutFor(medium::MediumByKey(key)), layout) << key;
  }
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
  planned.reserve(songs.size());
  // Same order as the songs, because the plan's sides are matched to them by position.
  for (const Song& song : songs) planned.push_back({song.lengthMs, song.title});
  // C60: 30 minutes a side. 20 + 0 (unknown) + gaps fit side A; 12 more do not.
  const medium::RunPlan tape = medium::PlanRun(planned, {}, medium::MediumByKey("c60"));
  // Once the third song has opened side B, the fourth fits after it: 12 + 15 = 27 of 30 minutes.
  SetSides(songs, tape);
  std::vector<Side> sides;
  sides.reserve(songs.size());
  for (const Song& song : songs) sides.push_back(song.side);
  EXPECT_EQ(sides, (std::vector<Side>{Side::A, Side::A, Side::B, Side::B}));

  const medium::RunPlan disc = medium::PlanRun(planned, {}, medium::MediumByKey("md74"));
  // The songs still carry A and B from the tape, so a plan without sides must clear them, not just
  // leave them alone.
  SetSides(songs, disc);
  for (const Song& song : songs) EXPECT_EQ(song.side, Side::None);
}

}  // namespace
}  // namespace sorvel::print
