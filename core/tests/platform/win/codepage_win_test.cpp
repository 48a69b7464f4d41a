#include <windows.h>

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "core/id3tag.h"
#include "core/inimente.h"
#include "core/playlist/playlistcommands.h"
#include "core/tests/platform/win/winhelpers.h"
#include "core/text.h"
#include "tests/support/fakedesktop.h"
#include "tests/support/tempdir.h"

namespace sorvel {
namespace {

using testing::FakeDesktop;
using testing::TempDir;

// Each row holds under one ANSI code page; the script runs the tests under
// the Western one and under the Japanese one.
struct CodePageRow {
  const char* name;
  UINT codePage;
  std::string text;   // UTF-8
  std::string bytes;  // in that code page
  friend void PrintTo(const CodePageRow& r, std::ostream* os) { *os << r.name; }
};

#define SKIP_UNLESS_CODE_PAGE(codePage) \
  if (::GetACP() != (codePage)) GTEST_SKIP() << "needs code page " << (codePage)

// The script says which code page each run is meant for; without this check a
// run whose code page did not take effect would skip its cases and pass.
TEST(CodePageOfThisRun, IsTheOneAskedFor) {
  const char* expected = std::getenv("SORVEL_EXPECTED_ACP");
  if (!expected) GTEST_SKIP() << "SORVEL_EXPECTED_ACP not set";
  EXPECT_EQ(std::to_string(::GetACP()), expected);
}

class SystemCodePage : public ::testing::TestWithParam<CodePageRow> {
 protected:
  void SetUp() override { SKIP_UNLESS_CODE_PAGE(GetParam().codePage); }
};

TEST_P(SystemCodePage, EncodesAndDecodes) {
  EXPECT_EQ(text::ToSystemCodePage(GetParam().text), GetParam().bytes);
  EXPECT_EQ(text::FromSystemCodePage(GetParam().bytes), GetParam().text);
  EXPECT_EQ(text::FromTagCodePage(GetParam().bytes), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SystemCodePage,
    ::testing::Values(
        CodePageRow{"JapanesePath", 932, "C:\\音楽\\日本語の歌.mp3",
                    "C:\\\x89\xb9\x8a\x79\\\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x89\xcc.mp3"},
        CodePageRow{"SecondByteIsBackslashCode", 932, "ソ表", "\x83\x5c\x95\x5c"},
        CodePageRow{"HalfWidthKatakana", 932, "ｿﾙﾍﾞﾙ", "\xbf\xd9\xcd\xde\xd9"},
        CodePageRow{"WaveDash", 932, "～", "\x81\x60"},
        CodePageRow{"IdeographicSpace", 932, "　よろしいですか？",
                    "\x81\x40\x82\xe6\x82\xeb\x82\xb5\x82\xa2\x82\xc5\x82\xb7\x82\xa9\x81\x48"},
        CodePageRow{"WesternAccents", 1252, "C:\\Musik\\Café Müller.mp3",
                    "C:\\Musik\\Caf\xe9 M\xfcller.mp3"},
        CodePageRow{"EuroSign", 1252, "€", "\x80"}),
    [](const auto& info) { return std::string(info.param.name); });

class Unrepresentable : public ::testing::TestWithParam<CodePageRow> {
 protected:
  void SetUp() override { SKIP_UNLESS_CODE_PAGE(GetParam().codePage); }
};

// A character the code page lacks becomes "?", never a look-alike: "¥" as
// "\" or a full-width letter as its ASCII twin would name another file.
TEST_P(Unrepresentable, BecomesAQuestionMark) {
  EXPECT_EQ(text::ToSystemCodePage(GetParam().text), GetParam().bytes);
}

INSTANTIATE_TEST_SUITE_P(Texts, Unrepresentable,
                         ::testing::Values(CodePageRow{"YenSignIsNoBackslash", 932, "a¥b", "a?b"},
                                           CodePageRow{"AccentIsNotDropped", 932, "Café", "Caf?"},
                                           CodePageRow{"DivisionSlashIsNoSlash", 932, "a∕b", "a?b"},
                                           CodePageRow{"KanjiInTheWest", 1252, "曲.mp3", "?.mp3"},
                                           CodePageRow{"FullWidthLetterInTheWest", 1252, "Ａ.mp3",
                                                       "?.mp3"},
                                           CodePageRow{"BrokenUtf8", 1252,
                                                       "a\xff"
                                                       "b",
                                                       "a?b"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SystemCodePageBytes, UndecodableBytesBecomeReplacementsNeverAFailure) {
  SKIP_UNLESS_CODE_PAGE(932);
  EXPECT_EQ(text::FromSystemCodePage("\x81\x20Z"), "\xEF\xBF\xBD Z");
  EXPECT_EQ(text::FromSystemCodePage("AB\x93"), "AB\xEF\xBF\xBD");
  EXPECT_EQ(text::FromSystemCodePage("\x80\xa0\xfd"), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD");
}

// Long texts go to the system in windows of bytes; a double-byte character
// and an undecodable byte at a window's edge decode as anywhere else.
TEST(Cp932Windows, LongTextDecodesAcrossWindowEdges) {
  for (const char* prefix : {"", "a"}) {
    std::string bytes = prefix;
    std::string expected = prefix;
    for (int i = 0; i < 70000; ++i) {
      bytes += "\x93\xfa";
      expected += "日";
      if (i % 9000 == 8999) {
        bytes += "\xff";
        expected += "\xEF\xBF\xBD";
      }
    }
    EXPECT_EQ(text::DecodeCp932(bytes), expected);
  }
}

// The files of the programs, through the real file system, under the
// Japanese code page: what one writes the other reads back.
class JapaneseFiles : public ::testing::Test {
 protected:
  void SetUp() override { SKIP_UNLESS_CODE_PAGE(932); }
  TempDir dir;
  FakeDesktop desktop;
  PlayList list;
};

TEST_F(JapaneseFiles, PlayListFileIsShiftJisAndLoadsBack) {
  PlayListFiles ops{{list, desktop, [this] { return dir.path(); }, [] {}, RealFileSystem()}};
  list.AppendEntry("C:\\音楽\\日本語の歌.mp3");
  list.AppendEntry("D:\\ｿﾙﾍﾞﾙ\\ソ表.mp3");
  const std::string name = dir.path() + "\\リスト.m3u";
  ops.SavePlayList(name);
  ASSERT_TRUE(desktop.messages.empty());
  EXPECT_EQ(RealFileSystem().readFile(name),
            "C:\\\x89\xb9\x8a\x79\\\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x89\xcc.mp3\r\n"
            "D:\\\xbf\xd9\xcd\xde\xd9\\\x83\x5c\x95\x5c.mp3\r\n");
  list.ClearPlayList();
  ops.LoadThePlayList(name);
  EXPECT_EQ(list.entries(),
            (std::vector<std::string>{"01: C:\\音楽\\日本語の歌.mp3", "02: D:\\ｿﾙﾍﾞﾙ\\ソ表.mp3"}));
}

TEST_F(JapaneseFiles, TagFieldsDecodeAsShiftJis) {
  std::string block(128, '\0');
  block.replace(0, 3, "TAG");
  block.replace(3, 10, "\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x89\xcc");  // 日本語の歌
  block.replace(33, 4, "\x83\x5c\x95\x5c");                          // ソ表
  const std::string song = dir.write("a.mp3", std::string(1000, '\xff') + block);
  ID3Tag tag;
  ASSERT_TRUE(tag.GetID3Tag(song, RealFileSystem()));
  EXPECT_EQ(tag.Title, "日本語の歌");
  EXPECT_EQ(tag.Artist, "ソ表");
}

TEST_F(JapaneseFiles, SettingsFileIsShiftJis) {
  const std::string name = dir.path() + "\\Sorvel2.ini";
  iniMente store(RealFileSystem());
  store.SetiniValue("tempfolder", "C:\\作業");
  ASSERT_TRUE(store.iniSaver(name));
  EXPECT_EQ(RealFileSystem().readFile(name), "tempfolder = C:\\\x8d\xec\x8b\xc6\r\n");
  iniMente again(RealFileSystem());
  ASSERT_TRUE(again.iniLoader(name));
  EXPECT_EQ(again.GetiniValue("tempfolder"), "C:\\作業");
}

}  // namespace
}  // namespace sorvel
