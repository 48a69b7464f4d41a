/*
 * Turns playlist bytes into song paths and back, and pins down the rules for line ends, comments,
 * relative names, file URIs and size limits. Most reading cases go through ReadPlayListBytes with
 * the whole file at once, while the cases about pieces and total size drive a PlayListReader: feed
 * it in order, stop when feed returns false, then take the result from finish. The result carries
 * the lines, whether reading stopped at the 99th song, and why a file was refused. Tables of named
 * rows hold the cases that differ only in their data.
 */
#include "core/playlist/m3uformat.h"

#include <gtest/gtest.h>

#include "core/text.h"

namespace sorvel {
namespace {

using Lines = std::vector<std::string>;

// Japanese text fits the system's code page: always on Linux (UTF-8), on
// Windows under a Japanese code page.
bool CodePageHoldsJapanese() {
  // Converts the character there and back. A code page without it cannot return the same bytes, so
  // the comparison fails and the callers skip their Japanese cases.
  return text::FromSystemCodePage(text::ToSystemCodePage("曲")) == "曲";
}

// Numbers start at 1, so the last path shows how many lines there are: NumberedLines(2) gives
// "/m/1.mp3\r\n/m/2.mp3\r\n".
std::string NumberedLines(int n, const char* end = "\r\n") {
  std::string bytes;
  for (int i = 1; i <= n; ++i) bytes += "/m/" + std::to_string(i) + ".mp3" + end;
  return bytes;
}

struct ReadRow {
  const char* name;
  std::string bytes;
  Lines lines;
  bool stoppedAtLimit = false;
  bool japanese = false;
  // GoogleTest finds this by argument-dependent lookup and prints the row's name instead of
  // dumping its raw bytes.
  friend void PrintTo(const ReadRow& r, std::ostream* os) { *os << r.name; }
};

class ReadLines : public ::testing::TestWithParam<ReadRow> {};

TEST_P(ReadLines, FollowTheLineRules) {
  const auto& row = GetParam();
  // Only rows marked japanese depend on the code page, so the others still run where it lacks the
  // characters.
  if (row.japanese && !CodePageHoldsJapanese()) GTEST_SKIP() << "no Japanese code page";
  const PlayListRead read = ReadPlayListBytes(row.bytes);
  EXPECT_EQ(read.lines, row.lines);
  EXPECT_EQ(read.stoppedAtLimit, row.stoppedAtLimit);
}

// An empty line never becomes a song, whichever line end made it: in "/a\r\r\n/b" the first CR
// ends "/a" and the CR LF after it ends an empty line. A '#' marks a comment only as the very
// first character, after any byte order mark, so " #1.mp3" is a path. The NulBytesStay row passes
// its length of 5, because a string built from the bare literal would stop at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Bytes, ReadLines,
    ::testing::Values(
        ReadRow{"EmptyFileHasNoLines", "", {}},
        ReadRow{"CrLfEndsEachLine", "/a.mp3\r\n/b.mp3\r\n", {"/a.mp3", "/b.mp3"}},
        ReadRow{"LastLineNeedsNoEnd", "/a.mp3\r\n/b.mp3", {"/a.mp3", "/b.mp3"}},
        ReadRow{"LoneCrEndsALine", "/a.mp3\r/b.mp3\r", {"/a.mp3", "/b.mp3"}},
        // As other players on Linux write them.
        ReadRow{"LoneLfEndsALine", "/a.mp3\n/b.mp3\n", {"/a.mp3", "/b.mp3"}},
        ReadRow{"LfAfterCrLfIsAnEmptyLine", "/a.mp3\r\n\n/b.mp3\r\n", {"/a.mp3", "/b.mp3"}},
        ReadRow{"CrAtTheVeryEnd", "/a.mp3\r", {"/a.mp3"}},
        ReadRow{"CrCrLfGivesNoEmptyEntry", "/a\r\r\n/b", {"/a", "/b"}},
        ReadRow{"BlankLineIsPassedOver", "/a.mp3\r\n\r\n/b.mp3\r\n", {"/a.mp3", "/b.mp3"}},
        ReadRow{"OnlyLineEndsGiveNothing", "\r\n\n\r\r\n", {}},
        ReadRow{"ExtendedM3uInformationIsPassedOver",
                "#EXTM3U\r\n#EXTINF:123,Artist - Title\r\n/m/a.mp3\r\n#EXTINF:-1,x\r\n/m/b.mp3\r\n",
                {"/m/a.mp3", "/m/b.mp3"}},
        ReadRow{"ByteOrderMarkBeforeTheHeader", "\xEF\xBB\xBF#EXTM3U\n/m/a.mp3\n", {"/m/a.mp3"}},
        ReadRow{"ByteOrderMarkBeforeAPath", "\xEF\xBB\xBF/m/a.mp3", {"/m/a.mp3"}},
        ReadRow{"HashAfterASpaceIsAPath", " #1.mp3\r\n", {" #1.mp3"}},
        ReadRow{"SpacesAndRelativePathsStayWithoutAFolder",
                "  ./a b.mp3 \r\n..\\c.mp3",
                {"  ./a b.mp3 ", "..\\c.mp3"}},
        ReadRow{"JapaneseInTheSystemCodePage",
                text::ToSystemCodePage("/音楽/曲.mp3\r\n"),
                {"/音楽/曲.mp3"},
                false,
                true},
        ReadRow{"NulBytesStay", std::string("a\0b\r\n", 5), {std::string("a\0b", 3)}}),
    [](const auto& info) { return std::string(info.param.name); });

// Only relative entries get the folder in front; absolute ones stay as written.
TEST(ReadRelative, PathsAreTakenFromThePlayListsFolder) {
#ifdef _WIN32
  const std::string folder = "C:\\lists";
  // Both a drive path and a path starting with two backslashes count as absolute.
  const std::string bytes = "a.mp3\r\nsub\\b.mp3\r\nC:\\m\\c.mp3\r\n\\\\srv\\d.mp3\r\n";
  const Lines expected = {"C:\\lists\\a.mp3", "C:\\lists\\sub\\b.mp3", "C:\\m\\c.mp3",
                          "\\\\srv\\d.mp3"};
#else
  const std::string folder = "/home/u/lists";
  // The "../m/c.mp3" entry is joined as plain text: its ".." stays in the result instead of being
  // resolved.
  const std::string bytes = "#EXTM3U\na.mp3\nsub/b.mp3\n../m/c.mp3\n/m/d.mp3\n";
  const Lines expected = {"/home/u/lists/a.mp3", "/home/u/lists/sub/b.mp3",
                          "/home/u/lists/../m/c.mp3", "/m/d.mp3"};
#endif
  EXPECT_EQ(ReadPlayListBytes(bytes, folder).lines, expected);
}

// Lists other players write name their songs as file URIs; those of this
// machine are read as paths, anything else stays as it was written.
TEST(ReadFileUris, LocalOnesBecomePaths) {
  struct Row {
    const char* line;
    const char* path;
  };
  // Scheme and host are matched without regard to case, and escapes are decoded exactly once: in
  // "%2523" the "%25" becomes '%' and the "23" stays, giving "%23" and not '#'. A decoded byte
  // need not be valid UTF-8, as "%ff" shows. One bad escape, a bare '#', or an escaped line feed
  // or NUL leaves the whole entry undecoded.
  const Row rows[] = {
#ifdef _WIN32
      {"file:///C:/Music/My%20Song.mp3", "C:\\Music\\My Song.mp3"},
      {"file://localhost/D:/a.mp3", "D:\\a.mp3"},
#else
      {"file:///home/u/My%20Song.mp3", "/home/u/My Song.mp3"},
      {"FILE://LocalHost/m/%E6%9B%B2%2523.mp3", "/m/曲%23.mp3"},
      {"file:/m/a.mp3", "/m/a.mp3"},
      {"file:///m/%ff.mp3", "/m/\xff.mp3"},
      // Not of this machine, or not well formed: as before, a relative name.
      {"file://server/m/a.mp3", "/home/u/lists/file://server/m/a.mp3"},
      {"file:///m/a%2.mp3", "/home/u/lists/file:///m/a%2.mp3"},
      {"file:///m/a%zz.mp3", "/home/u/lists/file:///m/a%zz.mp3"},
      {"file:///m/a.mp3#2", "/home/u/lists/file:///m/a.mp3#2"},
      {"file:relative.mp3", "/home/u/lists/file:relative.mp3"},
      // A name no line can hold.
      {"file:///m/a%0Ab.mp3", "/home/u/lists/file:///m/a%0Ab.mp3"},
      {"file:///m/a%00b.mp3", "/home/u/lists/file:///m/a%00b.mp3"},
      {"http://example.org/a.mp3", "/home/u/lists/http://example.org/a.mp3"},
#endif
  };
#ifdef _WIN32
  const std::string folder = "C:\\lists";
#else
  // With a folder given, a URI that is not accepted shows up joined to it, which sets it apart
  // from one turned into a path.
  const std::string folder = "/home/u/lists";
#endif
  for (const Row& row : rows) {
    EXPECT_EQ(ReadPlayListBytes(std::string(row.line) + "\n", folder).lines, Lines{row.path})
        << row.line;
  }
}

// However the file arrives in pieces, the songs are the same.
TEST(ReadPieces, AnySplitGivesTheSameSongs) {
  // Holds a byte order mark, comments, a blank line, the three kinds of line end and a last line
  // without one, so some split falls inside the mark and another between CR and LF.
  const std::string bytes =
      "\xEF\xBB\xBF#EXTM3U\r\n#EXTINF:1,a\r\n/m/a.mp3\r\n\r\nrel/b.mp3\n/m/c.mp3\r/m/d.mp3";
  const PlayListRead whole = ReadPlayListBytes(bytes, "/l");
#ifdef _WIN32  // a relative entry is joined with the system's separator
  const std::string relative = "/l\\rel/b.mp3";
#else
  const std::string relative = "/l/rel/b.mp3";
#endif
  // The inner parentheses keep the macro from taking the commas in the braces as separators
  // between its arguments.
  ASSERT_EQ(whole.lines, (Lines{"/m/a.mp3", relative, "/m/c.mp3", "/m/d.mp3"}));
  // Runs up to and including bytes.size(), so an empty first piece and an empty last piece are
  // tried too.
  for (std::size_t split = 0; split <= bytes.size(); ++split) {
    PlayListReader reader("/l");
    reader.feed(std::string_view(bytes).substr(0, split));
    reader.feed(std::string_view(bytes).substr(split));
    EXPECT_EQ(reader.finish().lines, whole.lines) << "split at " << split;
  }
  PlayListReader bytewise("/l");
  // The view points at the loop's own copy of the byte, which ends with the iteration, so the
  // reader has to keep what it needs before feed returns.
  for (char c : bytes) bytewise.feed(std::string_view(&c, 1));
  EXPECT_EQ(bytewise.finish().lines, whole.lines);
}

// The songs field is the number of lines handed back. It is 0 for a refused file, even if good
// lines came before the long one.
struct LineLengthRow {
  const char* name;
  std::string bytes;
  PlayListRead::Refused refused;
  std::size_t songs;
  friend void PrintTo(const LineLengthRow& r, std::ostream* os) { *os << r.name; }
};

class LineLength : public ::testing::TestWithParam<LineLengthRow> {};

TEST_P(LineLength, LongLinesRefuseTheFile) {
  const auto& row = GetParam();
  const PlayListRead read = ReadPlayListBytes(row.bytes);
  EXPECT_EQ(read.refused, row.refused);
  EXPECT_EQ(read.lines.size(), row.songs);
}

// Exactly kMaxPlayListLine bytes: the slash and one 'a' fewer than the limit.
const std::string kLongestPath = "/" + std::string(kMaxPlayListLine - 1, 'a');

// The line end does not count towards the length, so the longest path followed by CR LF is still
// read. Comments are held to the same limit: '#' before the longest path is one byte too many. A
// long line after the 99th song does no harm, since reading has ended by then.
INSTANTIATE_TEST_SUITE_P(
    Limit, LineLength,
    ::testing::Values(
        LineLengthRow{"LongestLineIsRead", "/a\r\n" + kLongestPath + "\r\n",
                      PlayListRead::Refused::No, 2},
        LineLengthRow{"LongestLastLineWithoutEnd", kLongestPath, PlayListRead::Refused::No, 1},
        LineLengthRow{"OneByteMoreIsRefused", "/a\r\n" + kLongestPath + "b\r\n/c\r\n",
                      PlayListRead::Refused::LongLine, 0},
        LineLengthRow{"LongCommentIsRefusedToo", "#" + kLongestPath + "\n/a\n",
                      PlayListRead::Refused::LongLine, 0},
        LineLengthRow{"OneGiantLineIsRefused", std::string(10 * kMaxPlayListLine, 'x'),
                      PlayListRead::Refused::LongLine, 0},
        LineLengthRow{"LongLineAfterTheLimitIsNeverRead", NumberedLines(99) + kLongestPath + "bb",
                      PlayListRead::Refused::No, 99}),
    [](const auto& info) { return std::string(info.param.name); });

// The read goes only so far looking for the 99th song.
TEST(ReadSize, EndOrNinetyNinthSongMustComeWithinTheLimit) {
  // Lines may have 16 bytes and the search for songs may cover 400, small enough to hit both
  // limits with short inputs.
  const PlayListLimits small{16, 400};
  auto read = [&](const std::string& bytes) {
    PlayListReader reader({}, small);
    // Pieces of 7 bytes do not line up with the limit: 57 of them make 399 bytes, so byte 400 is
    // the first of the next piece and the limit has to be noticed inside it.
    for (std::size_t at = 0; at < bytes.size(); at += 7) {
      if (!reader.feed(std::string_view(bytes).substr(at, 7))) break;
    }
    return reader.finish();
  };
  EXPECT_EQ(read(std::string(400, '\n') + "/a").refused, PlayListRead::Refused::TooLarge);
  EXPECT_EQ(read(std::string(398, '\n') + "/a").lines, Lines{"/a"});  // exactly 400 bytes
  // This input breaks both limits. The long line is met first, at its 17th byte, and that reason
  // is the one reported.
  EXPECT_EQ(read(std::string(399, '#') + std::string(600, '\n')).refused,
            PlayListRead::Refused::LongLine);
  // 99 songs in 387 bytes: the rest of the file does not matter.
  std::string songs;
  // Nine lines of 3 bytes and ninety of 4 make 27 + 360 = 387, so the 99th song is complete before
  // byte 400.
  for (int i = 1; i <= 99; ++i) songs += "/" + std::to_string(i) + "\n";
  const PlayListRead many = read(songs + std::string(5000, '\n'));
  EXPECT_EQ(many.refused, PlayListRead::Refused::No);
  EXPECT_EQ(many.lines.size(), 99u);
  EXPECT_TRUE(many.stoppedAtLimit);
}

// Each song comes with a comment and a blank line. If those counted, the 99 would be used up after
// about 32 songs.
TEST(ReadLimit, CommentLinesDoNotCountTowardsTheLimit) {
  std::string bytes = "#EXTM3U\n";
  for (int i = 1; i <= 120; ++i) {
    bytes += "#EXTINF:1,x\n\n/m/" + std::to_string(i) + ".mp3\n";
  }
  const auto read = ReadPlayListBytes(bytes);
  ASSERT_EQ(read.lines.size(), 99u);
  EXPECT_EQ(read.lines.back(), "/m/99.mp3");
  EXPECT_TRUE(read.stoppedAtLimit);
}

TEST(ReadLimit, NinetyEightLinesDoNotReachTheLimit) {
  const auto read = ReadPlayListBytes(NumberedLines(98));
  EXPECT_EQ(read.lines.size(), 98u);
  EXPECT_FALSE(read.stoppedAtLimit);
}

// The flag says that the 99th song was reached, not that songs were left out: it is set here
// although nothing follows.
TEST(ReadLimit, ExactlyNinetyNineLinesStillReachIt) {
  for (const char* end : {"\r\n", ""}) {
    std::string bytes = NumberedLines(99);
    // The loop value only picks the variant. Passing "" to NumberedLines would run the paths
    // together into one line, so the final CR LF is cut off instead.
    if (*end == '\0') bytes.resize(bytes.size() - 2);  // last line without its end
    const auto read = ReadPlayListBytes(bytes);
    ASSERT_EQ(read.lines.size(), 99u);
    EXPECT_EQ(read.lines.back(), "/m/99.mp3");
    EXPECT_TRUE(read.stoppedAtLimit);
  }
}

TEST(ReadLimit, HundredFiftyLinesGiveTheFirstNinetyNine) {
  const auto read = ReadPlayListBytes(NumberedLines(150));
  ASSERT_EQ(read.lines.size(), 99u);
  EXPECT_EQ(read.lines.front(), "/m/1.mp3");
  EXPECT_EQ(read.lines.back(), "/m/99.mp3");
  EXPECT_TRUE(read.stoppedAtLimit);
}

// The writer filters nothing: an empty path becomes a bare CR LF and "#x" is written as it is,
// though the reader would pass over both. An empty list is a success with no bytes, not a refusal.
TEST(WriteLines, EveryPathThenCrLfAndNothingElse) {
  EXPECT_EQ(WritePlayListBytes({}), "");
  EXPECT_EQ(WritePlayListBytes({"/m/a.mp3", "", "#x", " b "}), "/m/a.mp3\r\n\r\n#x\r\n b \r\n");
}

TEST(WriteLines, RoundTripKeepsThePaths) {
  if (!CodePageHoldsJapanese()) GTEST_SKIP() << "no Japanese code page";
  // The paths are absolute, so the folder given when reading must leave them alone. Trailing
  // spaces, a tab and a '#' after the slash have to survive.
  const Lines paths = {"/m/a.mp3", "/m/曲  b.mp3  ", "/m/#1.mp3", "/m/x\tz.mp3"};
  const auto bytes = WritePlayListBytes(paths);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(ReadPlayListBytes(*bytes, "/elsewhere").lines, paths);
}

// A line break would turn one song into two lines, and so into other songs.
TEST(WriteLines, PathsWithLineBreaksAreRefused) {
  // One bad path refuses the whole list, even after a good one, and a break at the very end of a
  // path counts as well.
  for (const Lines& paths : {Lines{"/m/a\nb.mp3"}, Lines{"/m/a\rb.mp3"},
                             Lines{"/m/ok.mp3", "/m/tail.mp3\r\n"}, Lines{"\n"}}) {
    EXPECT_FALSE(WritePlayListBytes(paths)) << paths.back();
  }
  EXPECT_TRUE(HasLineBreak("a\nb"));
  EXPECT_FALSE(HasLineBreak("/m/a b.mp3"));
  // CR and LF are replaced one by one, so a CR LF pair shows as two signs.
  EXPECT_EQ(VisibleLineBreaks("/m/a\r\nb.mp3"), "/m/a↵↵b.mp3");
}

// The list stores "01: /m/a.mp3" but only the path comes out. An empty path keeps its place, so
// positions still match the list.
TEST(WriteLines, PlayListPathsDropTheTrackPrefixes) {
  PlayList list;
  list.AppendEntry("/m/a.mp3");
  list.AppendEntry("");
  list.AppendEntry("/m/c.mp3");
  EXPECT_EQ(PlayListPaths(list), (Lines{"/m/a.mp3", "", "/m/c.mp3"}));
}

}  // namespace
}  // namespace sorvel
