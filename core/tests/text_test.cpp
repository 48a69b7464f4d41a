/*
 * Checks the conversions between byte encodings and UTF-8, and the helpers that show, sort and
 * unescape file names. The larger sets are tables: a row struct is the parameter of a fixture, one
 * TEST_P body runs for each row, and the row's name becomes part of the test's name. Undecodable
 * bytes are expected as U+FFFD, written EF BF BD, so that bad input stays visible and the text
 * around it survives.
 */
#include "core/text.h"

#include <gtest/gtest.h>

namespace sorvel::text {
namespace {

struct DecodeRow {
  const char* name;
  std::string bytes;
  std::string utf8;
  // GoogleTest finds this by argument-dependent lookup and prints the row's name on failure
  // instead of a dump of the object's bytes.
  friend void PrintTo(const DecodeRow& r, std::ostream* os) { *os << r.name; }
};

class Cp932 : public ::testing::TestWithParam<DecodeRow> {};

TEST_P(Cp932, DecodesToUtf8) {
  EXPECT_EQ(DecodeCp932(GetParam().bytes), GetParam().utf8);
}

// Names must be unique, as they end up in the test names. 0x5C is a backslash in ASCII but also a
// valid trail byte, so 83 5C must stay one character. A bad trail byte costs only its lead byte:
// 81 20 5A gives U+FFFD, a space and "Z". The literal before "b" is split because "b" would be
// read as another hex digit, and the NUL row needs an explicit length.
INSTANTIATE_TEST_SUITE_P(
    Bytes, Cp932,
    ::testing::Values(DecodeRow{"Empty", "", ""}, DecodeRow{"Ascii", "Hello 123", "Hello 123"},
                      DecodeRow{"Kanji", "\x93\xfa\x96\x7b\x8c\xea", "日本語"},
                      DecodeRow{"TrailByteIsBackslashCode", "\x83\x5c\x95\x5c", "ソ表"},
                      DecodeRow{"HalfWidthKatakana", "\xb1\xb2\xb3", "ｱｲｳ"},
                      DecodeRow{"WaveDashAsWindowsMapsIt", "\x81\x60", "～"},
                      DecodeRow{"NecSpecialCharacter", "\x87\x40", "①"},
                      DecodeRow{"LeadByteCutOffAtTheEnd", "AB\x93", "AB\xEF\xBF\xBD"},
                      DecodeRow{"BadTrailByteKeepsTheNextCharacter", "\x81\x20Z", "\xEF\xBF\xBD Z"},
                      DecodeRow{"UndefinedSingleBytes",
                                "a\x80\xa0\xfd"
                                "b",
                                "a\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"
                                "b"},
                      DecodeRow{"NulIsKept", std::string("a\0b", 3), std::string("a\0b", 3)}),
    [](const auto& info) { return std::string(info.param.name); });

// 9,000 bytes go in and 18,000 come out: each round turns a two-byte character and one bad byte
// into three bytes of UTF-8 apiece.
TEST(Cp932, LongInputWithManyBadBytesDecodesWhole) {
  std::string bytes;
  std::string expected;
  for (int i = 0; i < 3000; ++i) {
    bytes += "\x93\xfa\xff";
    expected += "日\xEF\xBF\xBD";
  }
  EXPECT_EQ(DecodeCp932(bytes), expected);
}

#ifndef _WIN32  // the ANSI code page on Windows: tested with the Win32 layer
TEST(SystemCodePage, BytesPassUnchangedOnThisPlatform) {
  const std::string bytes = "/音楽/\xff\xfe.mp3";
  // FF FE is not valid UTF-8, so this also shows that nothing is checked or replaced on the way.
  EXPECT_EQ(FromSystemCodePage(bytes), bytes);
  EXPECT_EQ(ToSystemCodePage(bytes), bytes);
}
#endif

struct NameRow {
  const char* name;
  std::string bytes;
  std::string shown;
  bool utf8;
  friend void PrintTo(const NameRow& r, std::ostream* os) { *os << r.name; }
};

class NamesShown : public ::testing::TestWithParam<NameRow> {};

// UTF-8 is tried first, then CP932 for the whole name, and only then are bad bytes replaced.
// IsUtf8 stays false for a name that CP932 could show.
TEST_P(NamesShown, AsUtf8ElseCp932ElseReplaced) {
  EXPECT_EQ(NameForDisplay(GetParam().bytes), GetParam().shown);
  EXPECT_EQ(IsUtf8(GetParam().bytes), GetParam().utf8);
}

// C0 AF alone is valid CP932 and shows as two katakana; a following FF rules CP932 out, so all
// three bytes are replaced. In "caf\xe9.wav", E9 is a CP932 lead byte, but the dot cannot be its
// trail byte.
INSTANTIATE_TEST_SUITE_P(
    Names, NamesShown,
    ::testing::Values(
        NameRow{"Utf8", "曲 01.mp3", "曲 01.mp3", true},
        NameRow{"ShiftJis", "\x8b\xc8\x82\xa0.mp3", "曲あ.mp3", false},
        NameRow{"ShiftJisWithBackslashTrailByte", "\x95\x5c.wav", "表.wav", false},
        NameRow{"Latin1LeadByteBeforeADot", "caf\xe9.wav", "caf\xEF\xBF\xBD.wav", false},
        NameRow{"NeitherUtf8NorCp932", "bad\xff\xfename", "bad\xEF\xBF\xBD\xEF\xBF\xBDname", false},
        NameRow{"Utf8CutShort", "\xe6\x9b\xb2\xe6", "曲\xEF\xBF\xBD", false},
        NameRow{"OverlongSlash", "\xc0\xaf\xff", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", false},
        NameRow{"HalfWidthKatakanaInCp932", "\xc0\xaf", "ﾀｯ", false},
        NameRow{"Surrogate", "\xed\xa0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", false},
        NameRow{"PastTheLastCodePoint", "\xf4\x90\x80\x80",
                "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", false},
        NameRow{"FourByteCharacter", "\xf0\x9f\x8e\xb5", "\xf0\x9f\x8e\xb5", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PathForDisplay, EachNameOnItsOwn) {
  // Three encodings in one path: read as a whole it would not be UTF-8, and the valid first name
  // would be lost with the rest.
  EXPECT_EQ(PathForDisplay("/音楽/\x8b\xc8/caf\xe9.wav"), "/音楽/曲/caf\xEF\xBF\xBD.wav");
  EXPECT_EQ(PathForDisplay("/a/b/"), "/a/b/");
}

TEST(AsciiLower, LowersOnlyAsciiLetters) {
  EXPECT_EQ(AsciiLower("TempFolder.MP3"), "tempfolder.mp3");
  EXPECT_EQ(AsciiLower("ＡＢＣ曲"), "ＡＢＣ曲");
}

TEST(SortNamesCaseless, CaseAsideThenBytes) {
  std::vector<std::string> names{"b.mp3", "B.mp3", "a.MP3", "曲.mp3", "A.mp3", "_x", "ab", ""};
  SortNamesCaseless(names);
  // "_" (0x5F) lies between the upper- and the lower-case letters: before
  // every letter once they are lowered. Equal keys go by their bytes.
  EXPECT_EQ(names, (std::vector<std::string>{"", "_x", "A.mp3", "a.MP3", "ab", "B.mp3", "b.mp3",
                                             "曲.mp3"}));
}

// Hex digits count in either case. One malformed escape voids the whole text, so "100%" gives
// nullopt, whereas empty input is valid and gives an empty string.
TEST(PercentDecode, BytesBackOrNothing) {
  EXPECT_EQ(PercentDecode("My%20Song%2a%2A%E6%9B%B2"), "My Song**曲");
  EXPECT_EQ(PercentDecode("%00"), std::string(1, '\0'));
  EXPECT_EQ(PercentDecode(""), "");
  for (const char* bad : {"%", "a%2", "%zz", "%2g", "100%"}) {
    EXPECT_EQ(PercentDecode(bad), std::nullopt) << bad;
  }
}

}  // namespace
}  // namespace sorvel::text
