/*
 * Checks how play list files are read and written, on bytes in memory. Reading splits the bytes
 * into lines, drops comments and blank lines, decodes the text, turns relative names and file URIs
 * into paths, and stops at the 99th song or refuses the file. Writing puts out one path per line
 * with join markers, and several tests feed its result back to the reader. ReadPlayListBytes takes
 * a file in one piece, while PlayListReader is fed in pieces and gives its result in finish.
 */
#include "core/playlist/m3uformat.h"

#include <set>

#include <gtest/gtest.h>

#include "core/text.h"

namespace sorvel {
namespace {

using Lines = std::vector<std::string>;

// Japanese text fits the system's code page: always on Linux (UTF-8), on
// Windows under a Japanese code page.
bool CodePageHoldsJapanese() {
  // A code page without this character turns it into "?", so the text does not survive the way
  // there and back.
  return text::FromSystemCodePage(text::ToSystemCodePage("曲")) == "曲";
}

// Gives "/m/1.mp3", "/m/2.mp3" and so on, which lets a test tell from the last path how far the
// reader went.
std::string NumberedLines(int n, const char* end = "\r\n") {
  std::string bytes;
  for (int i = 1; i <= n; ++i) bytes += "/m/" + std::to_string(i) + ".mp3" + end;
  return bytes;
}

struct ReadRow {
  const char* name;
  std::string bytes;
  Lines lines;
  // The last two values are false unless a row says otherwise. `japanese` marks a row whose bytes
  // are made with the system's code page and mean nothing where that page lacks the characters.
  bool stoppedAtLimit = false;
  bool japanese = false;
  friend void PrintTo(const ReadRow& r, std::ostream* os) { *os << r.name; }
};

class ReadLines : public ::testing::TestWithParam<ReadRow> {};

TEST_P(ReadLines, FollowTheLineRules) {
  const auto& row = GetParam();
  if (row.japanese && !CodePageHoldsJapanese()) GTEST_SKIP() << "no Japanese code page";
  // No folder is given here, so relative paths come back as they were written.
  const PlayListRead read = ReadPlayListBytes(row.bytes);
  EXPECT_EQ(read.lines, row.lines);
  EXPECT_EQ(read.stoppedAtLimit, row.stoppedAtLimit);
}

// CR, LF and CR LF each end a line, so "/a\\r\\r\\n/b" holds an empty line between its two songs,
// which is passed over. The byte order mark has to go before the test for "#", or the header
// behind it would become a song. The row with a NUL gives its lengths because a plain literal
// would end at that byte.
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

// The folder is put in front without tidying the result, so "../m/c.mp3" keeps its dots. On
// Windows a path with a drive and one that begins with two backslashes count as absolute.
TEST(ReadRelative, PathsAreTakenFromThePlayListsFolder) {
#ifdef _WIN32
  const std::string folder = "C:\\lists";
  const std::string bytes = "a.mp3\r\nsub\\b.mp3\r\nC:\\m\\c.mp3\r\n\\\\srv\\d.mp3\r\n";
  const Lines expected = {"C:\\lists\\a.mp3", "C:\\lists\\sub\\b.mp3", "C:\\m\\c.mp3",
                          "\\\\srv\\d.mp3"};
#else
  const std::string folder = "/home/u/lists";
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
  // Percent codes are decoded once: "%2523" becomes "%23" and not "#". The scheme and "localhost"
  // match in any case. A code such as %ff gives that very byte, although it is no valid UTF-8,
  // because a file name may hold it.
  const Row rows[] = {
#ifdef _WIN32
      {"file:///C:/Music/My%20Song.mp3", "C:\\Music\\My Song.mp3"},
      {"file://localhost/D:/a.mp3", "D:\\a.mp3"},
#else
      {"file:///home/u/My%20Song.mp3", "/home/u/My Song.mp3"},
      {"FILE://LocalHost/m/%E6%9B%B2%2523.mp3", "/m/曲%23.mp3"},
      {"file:/m/a.mp3", "/m/a.mp3"},
      {"file:///m/%ff.mp3", "/m/\xff.mp3"},
      // Not of this machine, or not well formed: kept as written, for the
      // player to make of it what it can.
      {"file://server/m/a.mp3", "file://server/m/a.mp3"},
      {"file:///m/a%2.mp3", "file:///m/a%2.mp3"},
      {"file:///m/a%zz.mp3", "file:///m/a%zz.mp3"},
      {"file:///m/a.mp3#2", "file:///m/a.mp3#2"},
      // No "//": a relative name like any other.
      {"file:relative.mp3", "/home/u/lists/file:relative.mp3"},
      // A name no line can hold.
      {"file:///m/a%0Ab.mp3", "file:///m/a%0Ab.mp3"},
      {"file:///m/a%00b.mp3", "file:///m/a%00b.mp3"},
#endif
  };
#ifdef _WIN32
  const std::string folder = "C:\\lists";
#else
  const std::string folder = "/home/u/lists";
#endif
  // The folder is passed for every row, so an entry that was kept as written can be told from one
  // that was taken for a relative name.
  for (const Row& row : rows) {
    EXPECT_EQ(ReadPlayListBytes(std::string(row.line) + "\n", folder).lines, Lines{row.path})
        << row.line;
  }
}

// However the file arrives in pieces, the songs are the same.
TEST(ReadPieces, AnySplitGivesTheSameSongs) {
  // Holds a byte order mark, all three kinds of line end, a comment, a blank line and a last line
  // without an end, so that the splits below fall inside each of them.
  const std::string bytes =
      "\xEF\xBB\xBF#EXTM3U\r\n#EXTINF:1,a\r\n/m/a.mp3\r\n\r\nrel/b.mp3\n/m/c.mp3\r/m/d.mp3";
  const PlayListRead whole = ReadPlayListBytes(bytes, "/l");
#ifdef _WIN32  // a relative entry is joined with the system's separator
  const std::string relative = "/l\\rel/b.mp3";
#else
  const std::string relative = "/l/rel/b.mp3";
#endif
  // Pins the result for the whole text first; otherwise the comparisons below would also pass if
  // every way of reading were wrong alike.
  ASSERT_EQ(whole.lines, (Lines{"/m/a.mp3", relative, "/m/c.mp3", "/m/d.mp3"}));
  // The first and the last split pass an empty piece, which must change nothing. A split between
  // CR and LF must not end the line twice.
  for (std::size_t split = 0; split <= bytes.size(); ++split) {
    PlayListReader reader("/l");
    reader.feed(std::string_view(bytes).substr(0, split));
    reader.feed(std::string_view(bytes).substr(split));
    EXPECT_EQ(reader.finish().lines, whole.lines) << "split at " << split;
  }
  // With one byte at a time the reader has to carry its state over every boundary, including the
  // three bytes of the mark.
  PlayListReader bytewise("/l");
  for (char c : bytes) bytewise.feed(std::string_view(&c, 1));
  EXPECT_EQ(bytewise.finish().lines, whole.lines);
}

struct LineLengthRow {
  const char* name;
  std::string bytes;
  PlayListRead::Refused refused;
  std::size_t songs;
  friend void PrintTo(const LineLengthRow& r, std::ostream* os) { *os << r.name; }
};

class LineLength : public ::testing::TestWithParam<LineLengthRow> {};

// A refused file gives no songs at all, not even those before the long line.
TEST_P(LineLength, LongLinesRefuseTheFile) {
  const auto& row = GetParam();
  const PlayListRead read = ReadPlayListBytes(row.bytes);
  EXPECT_EQ(read.refused, row.refused);
  EXPECT_EQ(read.lines.size(), row.songs);
}

// Exactly kMaxPlayListLine bytes with the slash, so one byte more is over the limit.
const std::string kLongestPath = "/" + std::string(kMaxPlayListLine - 1, 'a');

// The line end does not count towards the length, but a byte order mark does: the longest path is
// read by itself and refused behind a mark. Comments may be of any length. A long line after the
// 99th song does not matter because the reader has stopped by then.
INSTANTIATE_TEST_SUITE_P(
    Limit, LineLength,
    ::testing::Values(
        LineLengthRow{"LongestLineIsRead", "/a\r\n" + kLongestPath + "\r\n",
                      PlayListRead::Refused::No, 2},
        LineLengthRow{"LongestLastLineWithoutEnd", kLongestPath, PlayListRead::Refused::No, 1},
        LineLengthRow{"OneByteMoreIsRefused", "/a\r\n" + kLongestPath + "b\r\n/c\r\n",
                      PlayListRead::Refused::LongLine, 0},
        LineLengthRow{"LongCommentIsPassedOver", "#" + kLongestPath + "\n/a\n",
                      PlayListRead::Refused::No, 1},
        LineLengthRow{"LongCommentAfterAByteOrderMark",
                      "\xEF\xBB\xBF#" + std::string(3 * kMaxPlayListLine, 'x') + "\r\n/a\r\n#" +
                          std::string(kMaxPlayListLine, 'y'),
                      PlayListRead::Refused::No, 1},
        LineLengthRow{"LongPathAfterAByteOrderMarkIsRefused", "\xEF\xBB\xBF" + kLongestPath + "\n",
                      PlayListRead::Refused::LongLine, 0},
        LineLengthRow{"OneGiantLineIsRefused", std::string(10 * kMaxPlayListLine, 'x'),
                      PlayListRead::Refused::LongLine, 0},
        LineLengthRow{"LongLineAfterTheLimitIsNeverRead", NumberedLines(99) + kLongestPath + "bb",
                      PlayListRead::Refused::No, 99}),
    [](const auto& info) { return std::string(info.param.name); });

// The read goes only so far looking for the 99th song.
TEST(ReadSize, EndOrNinetyNinthSongMustComeWithinTheLimit) {
  // The first value bounds a line and the second the whole read, both small enough to be reached
  // with short strings.
  const PlayListLimits small{16, 400};
  auto read = [&](const std::string& bytes) {
    PlayListReader reader({}, small);
    // Pieces of 7 bytes do not meet the limit of 400: the piece that begins at 399 crosses it, so
    // the reader must count bytes and not pieces. When feed returns false it wants no more, and
    // finish still gives the result.
    for (std::size_t at = 0; at < bytes.size(); at += 7) {
      if (!reader.feed(std::string_view(bytes).substr(at, 7))) break;
    }
    return reader.finish();
  };
  // The song would end at byte 402, past the limit, while in the next line it ends at byte 400 and
  // is still read.
  EXPECT_EQ(read(std::string(400, '\n') + "/a").refused, PlayListRead::Refused::TooLarge);
  EXPECT_EQ(read(std::string(398, '\n') + "/a").lines, Lines{"/a"});  // exactly 400 bytes
  EXPECT_EQ(read(std::string(399, 'x') + std::string(600, '\n')).refused,
            PlayListRead::Refused::LongLine);
  // A long "#" line is passed over, but still counts towards the read.
  EXPECT_EQ(read(std::string(399, '#') + std::string(600, '\n')).refused,
            PlayListRead::Refused::TooLarge);
  EXPECT_EQ(read(std::string(300, '#') + "\n/a").lines, Lines{"/a"});
  // 99 songs in 387 bytes: the rest of the file does not matter.
  std::string songs;
  // Nine songs of 3 bytes and ninety of 4 make 27 + 360 = 387 bytes.
  for (int i = 1; i <= 99; ++i) songs += "/" + std::to_string(i) + "\n";
  const PlayListRead many = read(songs + std::string(5000, '\n'));
  EXPECT_EQ(many.refused, PlayListRead::Refused::No);
  EXPECT_EQ(many.lines.size(), 99u);
  EXPECT_TRUE(many.stoppedAtLimit);
}

TEST(ReadLimit, CommentLinesDoNotCountTowardsTheLimit) {
  std::string bytes = "#EXTM3U\n";
  // A song comes with a comment and a blank line, 360 lines in all. Were these counted, the reader
  // would stop at about the 33rd song.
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

// The flag is set by the 99th song itself, whether or not anything follows it. Without a line end
// that song is complete only when the reader finishes, so both ways are tried.
TEST(ReadLimit, ExactlyNinetyNineLinesStillReachIt) {
  for (const char* end : {"\r\n", ""}) {
    std::string bytes = NumberedLines(99);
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

// An empty list is a successful write of no bytes, not a refusal. The writer puts out an empty
// path and one that begins with "#" as they are, although the reader passes over such lines.
TEST(WriteLines, EveryPathThenCrLfAndNothingElse) {
  EXPECT_EQ(WritePlayListBytes({}), "");
  EXPECT_EQ(WritePlayListBytes({"/m/a.mp3", "", "#x", " b "}), "/m/a.mp3\r\n\r\n#x\r\n b \r\n");
}

TEST(WriteLines, RoundTripKeepsThePaths) {
  if (!CodePageHoldsJapanese()) GTEST_SKIP() << "no Japanese code page";
  // Chosen for what a reader might alter: double and trailing spaces, a "#" within the path and a
  // tab. They are absolute, so the folder given below must leave them alone.
  const Lines paths = {"/m/a.mp3", "/m/曲  b.mp3  ", "/m/#1.mp3", "/m/x\tz.mp3"};
  const auto bytes = WritePlayListBytes(paths);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(ReadPlayListBytes(*bytes, "/elsewhere").lines, paths);
}

// A line break would turn one song into two lines, and so into other songs.
TEST(WriteLines, PathsWithLineBreaksAreRefused) {
  // One bad path refuses the whole list, even behind a good one, and a break at the very end of a
  // path counts too.
  for (const Lines& paths : {Lines{"/m/a\nb.mp3"}, Lines{"/m/a\rb.mp3"},
                             Lines{"/m/ok.mp3", "/m/tail.mp3\r\n"}, Lines{"\n"}}) {
    EXPECT_FALSE(WritePlayListBytes(paths)) << paths.back();
  }
  EXPECT_TRUE(HasLineBreak("a\nb"));
  EXPECT_FALSE(HasLineBreak("/m/a b.mp3"));
  // Each character of a break gets its own arrow, so CR LF shows as two.
  EXPECT_EQ(VisibleLineBreaks("/m/a\r\nb.mp3"), "/m/a↵↵b.mp3");
}

// Entries of the list carry a number such as "01: " in front of the path. An empty entry stays as
// an empty path, so the positions of the others do not shift.
TEST(WriteLines, PlayListPathsDropTheTrackPrefixes) {
  PlayList list;
  list.AppendEntry("/m/a.mp3");
  list.AppendEntry("");
  list.AppendEntry("/m/c.mp3");
  EXPECT_EQ(PlayListPaths(list), (Lines{"/m/a.mp3", "", "/m/c.mp3"}));
}

#ifndef _WIN32
// Lists as other programs write them, read from /l with the files in
// `present` there: what each line names, and which songs are joined.
struct WildRow {
  const char* name;
  std::string bytes;
  std::set<std::string> present;
  Lines lines;
  // Left empty, it stands for no joins; the test then expects one false per line.
  std::vector<bool> joins = {};
  friend void PrintTo(const WildRow& r, std::ostream* os) { *os << r.name; }
};

class ReadWild : public ::testing::TestWithParam<WildRow> {};

TEST_P(ReadWild, NamesTheSongsMeant) {
  const WildRow& row = GetParam();
  // The last argument answers whether a path exists. It looks only into the row's set, so the
  // outcome does not depend on the disk.
  const PlayListRead read = ReadPlayListBytes(
      row.bytes, "/l", [&](const std::string& path) { return row.present.count(path) > 0; });
  EXPECT_EQ(read.refused, PlayListRead::Refused::No);
  EXPECT_EQ(read.lines, row.lines);
  const std::vector<bool> joins =
      row.joins.empty() ? std::vector<bool>(row.lines.size(), false) : row.joins;
  EXPECT_EQ(read.joinedToNext, joins);
}

// "曲" and "音楽" in CP932, as a Japanese Windows writes them.
const std::string kKyokuCp932 = "\x8B\xC8";
const std::string kOngakuCp932 = "\x89\xB9\x8A\x79";

// A name that exists as written wins, so "a\\b.mp3" keeps its backslash even when "a/b.mp3" is
// there too. Otherwise backslashes in a relative name become slashes, and outer spaces go only if
// the name exists without them: " /m/c.mp3" is not present and stays a relative name with its
// space. A drive letter means nothing here, hence "/l/C:/x.mp3". Bytes that are no UTF-8 turn the
// list to CP932 unless they belong to a file that exists under those bytes. A repeated join marker
// acts as one.
INSTANTIATE_TEST_SUITE_P(
    Lists, ReadWild,
    ::testing::Values(
        WildRow{"Cp932List",
                "#EXTM3U\r\n" + kOngakuCp932 + "\\" + kKyokuCp932 + ".mp3\r\nC:\\x.mp3\r\n",
                {"/l/音楽/曲.mp3"},
                {"/l/音楽/曲.mp3", "/l/C:/x.mp3"}},
        // The title line alone gives the list away.
        WildRow{"Cp932OnlyInAComment",
                "#EXTINF:1," + kKyokuCp932 + "\r\n/m/a.mp3\r\n",
                {},
                {"/m/a.mp3"}},
        WildRow{"Cp932InALongComment",
                "#" + std::string(kMaxPlayListLine, 'x') + kKyokuCp932 + "\r\n/m/" + kKyokuCp932,
                {},
                {"/m/曲"}},
        // A name of this machine that is no UTF-8 makes our own list no UTF-8.
        WildRow{"NameThatIsNoUtf8",
                "/m/caf\xE9.mp3\n/m/" + kKyokuCp932 + "\n",
                {"/m/caf\xE9.mp3"},
                {"/m/caf\xE9.mp3", "/m/曲"}},
        WildRow{"Utf8List", "/m/音楽/曲.mp3\n", {}, {"/m/音楽/曲.mp3"}},
        WildRow{"ByteOrderMarkMeansUtf8", "\xEF\xBB\xBF/m/\x8B\xC8.mp3\n", {}, {"/m/\x8B\xC8.mp3"}},
        WildRow{"BackslashRelative",
                "サブフォルダ\\深い\\07 深い曲.mp3\r\n",
                {"/l/サブフォルダ/深い/07 深い曲.mp3"},
                {"/l/サブフォルダ/深い/07 深い曲.mp3"}},
        WildRow{"BackslashNameThatExistsAsWritten",
                "a\\b.mp3\n",
                {"/l/a\\b.mp3", "/l/a/b.mp3"},
                {"/l/a\\b.mp3"}},
        WildRow{"BackslashRelativeMissingEitherWay", "..\\m\\a.mp3\n", {}, {"/l/../m/a.mp3"}},
        WildRow{"AbsoluteBackslashStays", "/m/a\\b.mp3\n", {}, {"/m/a\\b.mp3"}},
        WildRow{"Schemes",
                "http://radio.example.org/stream.mp3\nsmb://nas/m/a.mp3\nfile://otherhost/m/a.mp3\n"
                "HTTPS://x.org/a b.mp3\nmms://x\nfile:///m/b.mp3\n",
                {},
                {"http://radio.example.org/stream.mp3", "smb://nas/m/a.mp3",
                 "file://otherhost/m/a.mp3", "HTTPS://x.org/a b.mp3", "mms://x", "/m/b.mp3"}},
        WildRow{"NoSchemeWithoutItsSlashes",
                "a:b.mp3\n1http://x\n",
                {},
                {"/l/a:b.mp3", "/l/1http://x"}},
        WildRow{"SpacesAroundAPathThatExistsWithout",
                "  /m/a.mp3  \r\n\tb.mp3 \r\n /m/c.mp3\r\n",
                {"/m/a.mp3", "/l/b.mp3"},
                {"/m/a.mp3", "/l/b.mp3", "/l/ /m/c.mp3"}},
        WildRow{
            "SpacesThatArePartOfTheName", " a.mp3 \n", {"/l/ a.mp3 ", "/l/a.mp3"}, {"/l/ a.mp3 "}},
        WildRow{"SpacesAndBackslash", " sub\\a.mp3\n", {"/l/sub/a.mp3"}, {"/l/sub/a.mp3"}},
        WildRow{"Joins",
                "#EXTM3U\r\n#SORVEL:JOIN\r\n/m/1.mp3\r\n#EXTINF:1,x\r\n/m/2.mp3\r\n"
                "#SORVEL:JOIN\r\n#SORVEL:JOIN\r\n/m/3.mp3\r\n/m/4.mp3\r\n",
                {},
                {"/m/1.mp3", "/m/2.mp3", "/m/3.mp3", "/m/4.mp3"},
                {true, false, true, false}},
        // Only the exact line; and the last song has none to be joined to.
        WildRow{"JoinMarkerLookalikes",
                "#sorvel:join\n/m/1.mp3\n#SORVEL:JOIN \n/m/2.mp3\n# SORVEL:JOIN\n/m/3.mp3\n"
                "#SORVEL:JOIN\n/m/4.mp3\n#SORVEL:JOIN\n",
                {},
                {"/m/1.mp3", "/m/2.mp3", "/m/3.mp3", "/m/4.mp3"},
                {false, false, false, false}},
        WildRow{"JoinMarkerFirstAfterAByteOrderMark",
                "\xEF\xBB\xBF#SORVEL:JOIN\n/m/1\n/m/2\n",
                {},
                {"/m/1", "/m/2"},
                {true, false}}),
    [](const auto& info) { return std::string(info.param.name); });

// A decoded line grows (two bytes of CP932 are three of UTF-8): it is
// bounded all the same, so what is read can always be written and read back.
TEST(ReadWildLimits, DecodedLinesStayWithinTheLimit) {
  // Fills the line up to the limit with pairs of bytes, so the raw line is short enough and only
  // its decoded form, about half as long again, is refused.
  std::string line = "/";
  while (line.size() + 2 <= kMaxPlayListLine) line += kKyokuCp932;
  const PlayListRead read = ReadPlayListBytes(line + "\n");
  EXPECT_EQ(read.refused, PlayListRead::Refused::LongLine);
  // Cuts after the slash and 1000 whole characters, 2001 bytes, which decode to 3001. An even
  // length would cut a character in two.
  const PlayListRead shorter = ReadPlayListBytes(line.substr(0, 1 + 2 * 1000) + "\n");
  ASSERT_EQ(shorter.lines.size(), 1u);
  EXPECT_EQ(shorter.lines[0].size(), 1u + 3 * 1000);
}
#endif

// With no join set the bytes equal those of a plain list. The third flag is dropped because no
// song follows, so it reads back as false.
TEST(WriteJoins, MarkerBeforeEachJoinedSongAndNothingElseChanges) {
  const Lines paths = {"/m/1.mp3", "/m/2.mp3", "/m/3.mp3"};
  EXPECT_EQ(WritePlayListBytes(paths, {false, false, false}), WritePlayListBytes(paths));
  EXPECT_EQ(WritePlayListBytes(paths, {}), "/m/1.mp3\r\n/m/2.mp3\r\n/m/3.mp3\r\n");
  const auto joined = WritePlayListBytes(paths, {true, false, true});
  // The last song is joined to nothing.
  EXPECT_EQ(joined, "#SORVEL:JOIN\r\n/m/1.mp3\r\n/m/2.mp3\r\n/m/3.mp3\r\n");
  const PlayListRead back = ReadPlayListBytes(*joined);
  EXPECT_EQ(back.lines, paths);
  EXPECT_EQ(back.joinedToNext, (std::vector<bool>{true, false, false}));
}

}  // namespace
}  // namespace sorvel
