#include "core/playlist/m3uformat.h"

#include <gtest/gtest.h>

#include "core/text.h"

namespace sorvel {
namespace {

using Lines = std::vector<std::string>;

// Japanese text fits the system's code page: always on Linux (UTF-8), on
// Windows under a Japanese code page.
bool CodePageHoldsJapanese() {
  return text::FromSystemCodePage(text::ToSystemCodePage("曲")) == "曲";
}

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
  friend void PrintTo(const ReadRow& r, std::ostream* os) { *os << r.name; }
};

class ReadLines : public ::testing::TestWithParam<ReadRow> {};

TEST_P(ReadLines, FollowTheLineRules) {
  const auto& row = GetParam();
  if (row.japanese && !CodePageHoldsJapanese()) GTEST_SKIP() << "no Japanese code page";
  const PlayListRead read = ReadPlayListBytes(row.bytes);
  EXPECT_EQ(read.lines, row.lines);
  EXPECT_EQ(read.stoppedAtLimit, row.stoppedAtLimit);
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, ReadLines,
    ::testing::Values(
        ReadRow{"EmptyFileHasNoLines", "", {}},
        ReadRow{"CrLfEndsEachLine", "/a.mp3\r\n/b.mp3\r\n", {"/a.mp3", "/b.mp3"}},
        ReadRow{"LastLineNeedsNoEnd", "/a.mp3\r\n/b.mp3", {"/a.mp3", "/b.mp3"}},
        ReadRow{"LoneCrEndsALine", "/a.mp3\r/b.mp3\r", {"/a.mp3", "/b.mp3"}},
        ReadRow{"LoneLfStaysInTheLine", "/a.mp3\n/b.mp3\n", {"/a.mp3\n/b.mp3\n"}},
        ReadRow{"LfAfterCrLfStartsALine", "/a.mp3\r\n\n/b.mp3\r\n", {"/a.mp3", "\n/b.mp3"}},
        ReadRow{"CrAtTheVeryEnd", "/a.mp3\r", {"/a.mp3"}},
        ReadRow{"CrCrLfGivesAnEmptyLine", "/a\r\r\n/b", {"/a", "", "/b"}},
        ReadRow{"BlankLineGivesEmptyPath", "/a.mp3\r\n\r\n/b.mp3\r\n", {"/a.mp3", "", "/b.mp3"}},
        ReadRow{"SingleCrLfIsOneEmptyLine", "\r\n", {""}},
        ReadRow{"ExtendedM3uLinesAreKept",
                "#EXTM3U\r\n#EXTINF:123,Artist - Title\r\n/m/a.mp3\r\n#EXTINF:-1,x\r\nb.mp3\r\n",
                {"#EXTM3U", "#EXTINF:123,Artist - Title", "/m/a.mp3", "#EXTINF:-1,x", "b.mp3"}},
        ReadRow{"SpacesAndRelativePathsStay",
                "  ./a b.mp3 \r\n..\\c.mp3",
                {"  ./a b.mp3 ", "..\\c.mp3"}},
        ReadRow{"JapaneseInTheSystemCodePage",
                text::ToSystemCodePage("/音楽/曲.mp3\r\n"),
                {"/音楽/曲.mp3"},
                false,
                true},
        ReadRow{"NulBytesStay", std::string("a\0b\r\n", 5), {std::string("a\0b", 3)}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReadLimit, NinetyEightLinesDoNotReachTheLimit) {
  const auto read = ReadPlayListBytes(NumberedLines(98));
  EXPECT_EQ(read.lines.size(), 98u);
  EXPECT_FALSE(read.stoppedAtLimit);
}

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

TEST(WriteLines, EveryPathThenCrLfAndNothingElse) {
  EXPECT_EQ(WritePlayListBytes({}), "");
  EXPECT_EQ(WritePlayListBytes({"/m/a.mp3", "", "#x", " b "}), "/m/a.mp3\r\n\r\n#x\r\n b \r\n");
}

TEST(WriteLines, RoundTripKeepsThePaths) {
  if (!CodePageHoldsJapanese()) GTEST_SKIP() << "no Japanese code page";
  const Lines paths = {"/m/a.mp3", "", "#EXTINF:1,x", "  rel/曲.mp3  ", "a\nb"};
  EXPECT_EQ(ReadPlayListBytes(WritePlayListBytes(paths)).lines, paths);
}

TEST(WriteLines, PlayListPathsDropTheTrackPrefixes) {
  PlayList list;
  list.AppendEntry("/m/a.mp3");
  list.AppendEntry("");
  list.AppendEntry("/m/c.mp3");
  EXPECT_EQ(PlayListPaths(list), (Lines{"/m/a.mp3", "", "/m/c.mp3"}));
}

}  // namespace
}  // namespace sorvel
