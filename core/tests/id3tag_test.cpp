/*
 * Checks how the 128-byte ID3v1 block at the end of a file becomes text fields. A small builder
 * puts bytes at the fields' offsets, and the block goes either straight to the parser or through a
 * temporary file to the reader that fetches the file's tail. The parameterized suites cover
 * trimming, the comment field and the choice between UTF-8 and Shift-JIS; the file tests cover
 * where the block must stand and that a failed read empties the fields. Rows that depend on
 * Shift-JIS are skipped where the system decodes tags otherwise.
 */
#include "core/id3tag.h"

#include <gtest/gtest.h>

#include "core/text.h"

#include "tests/support/faultyfs.h"
#include "tests/support/tempdir.h"

namespace sorvel {
namespace {

using testing::FaultyFileSystem;
using testing::TempDir;

// Tags are read as Shift-JIS: always on Linux, on Windows under a Japanese
// code page.
bool TagsAreShiftJis() {
  // The bytes 93 FA are 日 in Shift-JIS, so any other result shows that tags are decoded with
  // another code page.
  return text::FromTagCodePage("\x93\xfa") == "日";
}

// A 128-byte block starting with "TAG", all fields NUL unless set.
class Block {
 public:
  Block() : m_bytes(128, '\0') { m_bytes.replace(0, 3, "TAG"); }
  // Overwrites as many bytes as it is given, so the block stays 128 bytes long only while offset
  // plus size is at most 128. Field widths are not checked: a title over 30 bytes would run into
  // the artist.
  Block& at(std::size_t offset, std::string_view bytes) {
    m_bytes.replace(offset, bytes.size(), bytes);
    return *this;
  }
  // The offsets follow from the widths: 3 + 30 = 33, 33 + 30 = 63, 63 + 30 = 93, 93 + 4 = 97, and
  // 97 + 30 = 127, the genre byte.
  Block& title(std::string_view b) { return at(3, b); }
  Block& artist(std::string_view b) { return at(33, b); }
  Block& album(std::string_view b) { return at(63, b); }
  Block& year(std::string_view b) { return at(93, b); }
  Block& comment(std::string_view b) { return at(97, b); }
  // Returns a reference into the block. With a temporary Block it is valid only until the end of
  // the full expression, so a caller that needs the bytes longer must copy them.
  const std::string& bytes() const { return m_bytes; }

 private:
  std::string m_bytes;
};

struct FieldRow {
  const char* name;
  std::string raw;  // the field's bytes as they stand in the tag
  std::string text;
  bool shiftJis = false;
  friend void PrintTo(const FieldRow& r, std::ostream* os) { *os << r.name; }
};

class TitleField : public ::testing::TestWithParam<FieldRow> {};

TEST_P(TitleField, IsTrimmedThenDecoded) {
  // Only rows that need Shift-JIS are skipped; the ASCII rows hold under other code pages too.
  if (GetParam().shiftJis && !TagsAreShiftJis()) GTEST_SKIP() << "tags are not Shift-JIS here";
  ID3Tag tag;
  std::string raw = GetParam().raw;
  // Fills the field to its full width with NULs, as a tag does: "Song" gets 26 of them, while the
  // 30-byte rows stay as they are.
  raw.resize(30, '\0');
  ASSERT_TRUE(tag.ParseBlock(Block().title(raw).bytes()));
  EXPECT_EQ(tag.Title, GetParam().text);
}

// Trimming works on bytes up to 0x20 at the end of the field and leaves those at the start or in
// the middle. The row with an inner NUL gives its length of 5, because a string built from the
// bare literal would stop at the NUL. In the last row, 29 letters and the lead byte 93 fill all 30
// bytes, so its trail byte has no room and U+FFFD (EF BF BD) stands in its place.
INSTANTIATE_TEST_SUITE_P(
    Trimming, TitleField,
    ::testing::Values(
        FieldRow{"NulPaddingDropped", "Song", "Song"},
        FieldRow{"SpacePaddingDropped", std::string("Song") + std::string(26, ' '), "Song"},
        FieldRow{"ControlBytesAtTheEndDropped", "Song \t\x01\x1f \x20", "Song"},
        FieldRow{"LeadingSpacesKept", "  Song", "  Song"},
        FieldRow{"NulInTheMiddleKept", std::string("Ab\0cd", 5), std::string("Ab\0cd", 5)},
        FieldRow{"OnlyPaddingIsEmpty", std::string(30, ' '), ""},
        FieldRow{"FullFieldKeptWhole", std::string(30, 'x'), std::string(30, 'x')},
        FieldRow{"ShiftJisTitle", "\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x89\xcc", "日本語の歌", true},
        FieldRow{"TrailByteOfLastCharacterNotCut", "\x83\x5c", "ソ", true},
        FieldRow{"HalfCharacterAtTheEndBecomesReplacement", std::string(29, 'a') + "\x93",
                 std::string(29, 'a') + "\xEF\xBF\xBD", true}),
    [](const auto& info) { return std::string(info.param.name); });

struct CommentRow {
  const char* name;
  unsigned char track;
  std::string comment;
  friend void PrintTo(const CommentRow& r, std::ostream* os) { *os << r.name; }
};

class Id3v11Comment : public ::testing::TestWithParam<CommentRow> {};

// The v1.1 layout is not recognised: the comment is 30 bytes like any field.
TEST_P(Id3v11Comment, IsReadAsThirtyBytes) {
  std::string raw = "Nice";
  // The NULs up to index 27, the zero at index 28 and the track at index 29 make the 30 bytes of
  // an ID3v1.1 comment with a track number.
  raw.resize(28, '\0');
  raw += '\0';
  raw += static_cast<char>(GetParam().track);
  ID3Tag tag;
  ASSERT_TRUE(tag.ParseBlock(Block().comment(raw).bytes()));
  EXPECT_EQ(tag.Comment, GetParam().comment);
}

// The track number is trimmed or kept like any last byte. 5 and 32 are at most 0x20 and go with
// the NULs before them; 33 is "!" and 65 is "A", which end the trimming at once, so the 25 NULs in
// front of them stay in the text.
INSTANTIATE_TEST_SUITE_P(TrackNumber, Id3v11Comment,
                         ::testing::Values(CommentRow{"Track5Dropped", 5, "Nice"},
                                           CommentRow{"Track32Dropped", 32, "Nice"},
                                           CommentRow{"Track33Stays", 33,
                                                      "Nice" + std::string(24, '\0') + '\0' + "!"},
                                           CommentRow{"Track65StaysAsLetter", 65,
                                                      "Nice" + std::string(24, '\0') + '\0' + "A"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct EncodingRow {
  const char* name;
  std::string artist;  // the fields' bytes
  std::string title;
  std::string artistText;  // what they read as
  std::string titleText;
  friend void PrintTo(const EncodingRow& r, std::ostream* os) { *os << r.name; }
};

// Each row sets the artist and title together, because the bytes of one field can decide how the
// other is read.
class TagEncoding : public ::testing::TestWithParam<EncodingRow> {};

// The tag's fields are read in one encoding: an artist that is plausible
// CP932 on its own is still UTF-8 when the title gives the tag away.
TEST_P(TagEncoding, IsChosenForTheWholeTag) {
  if (!TagsAreShiftJis()) GTEST_SKIP() << "tags are not Shift-JIS here";
  ID3Tag tag;
  ASSERT_TRUE(tag.ParseBlock(Block().artist(GetParam().artist).title(GetParam().title).bytes()));
  EXPECT_EQ(tag.Artist, GetParam().artistText);
  EXPECT_EQ(tag.Title, GetParam().titleText);
}

// In the row cut at the field's end, 5 ASCII bytes, four times の歌 at 6 bytes and a lone E3 make
// 30; the E3 is dropped and the tag stays UTF-8. In the last row E3 81 is followed by NULs, so the
// field's end does not explain the missing byte. Its expected text comes from the CP932 decoder
// itself.
INSTANTIATE_TEST_SUITE_P(
    Encodings, TagEncoding,
    ::testing::Values(
        EncodingRow{"Utf8Tag", "\xe6\xad\x8c\xe6\x89\x8b", "UTF-8\xe3\x81\xae\xe6\xad\x8c", "歌手",
                    "UTF-8の歌"},
        EncodingRow{"ShiftJisTag", "\x89\xcc\x8e\xe8", "\x90\xc3\x82\xa9\x82\xc8\x96\xe9", "歌手",
                    "静かな夜"},
        // C3 BD C3 BD is also well-formed UTF-8 ("ýý"), but plausible CP932.
        EncodingRow{"HalfWidthKatakanaStaysShiftJis", "\xc3\xbd\xc3\xbd", "", "ﾃｽﾃｽ", ""},
        EncodingRow{"AsciiIsAscii", "Singer", "Song", "Singer", "Song"},
        EncodingRow{"Utf8CutAtTheFieldsEnd", "\xe6\xad\x8c\xe6\x89\x8b",
                    // 30 bytes: the last "の" keeps one of its three.
                    std::string("UTF-8") + "\xe3\x81\xae\xe6\xad\x8c\xe3\x81\xae\xe6\xad\x8c"
                                           "\xe3\x81\xae\xe6\xad\x8c\xe3\x81\xae\xe6\xad\x8c\xe3",
                    "歌手", "UTF-8の歌の歌の歌の歌"},
        // Cut short of the field's end, the sequence is not UTF-8.
        EncodingRow{"CutBeforeTheEndIsShiftJis", "\xe3\x81", "", text::DecodeCp932("\xe3\x81"),
                    ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ID3Block, EveryFieldFromItsPlace) {
  ID3Tag tag;
  Block b;
  // Every field gets a different value, so a wrong offset or two swapped fields would show.
  b.title("T").artist("Artist").album("Album").year("1999").comment("C").at(127, "\x0c");
  ASSERT_TRUE(tag.ParseBlock(b.bytes()));
  EXPECT_EQ(tag.Title, "T");
  EXPECT_EQ(tag.Artist, "Artist");
  EXPECT_EQ(tag.Album, "Album");
  EXPECT_EQ(tag.AD, "1999");
  EXPECT_EQ(tag.Comment, "C");
}

TEST(ID3Block, YearOfSpacesOrNulsIsEmpty) {
  for (const std::string& year : {std::string("    "), std::string(4, '\0')}) {
    ID3Tag tag;
    ASSERT_TRUE(tag.ParseBlock(Block().year(year).bytes()));
    EXPECT_EQ(tag.AD, "");
  }
}

TEST(ID3Block, OnlyUpperCaseTagCounts) {
  ID3Tag tag;
  std::string lower = Block().title("x").bytes();
  // Changes only the signature. The length stays 128, so the refusal must come from the letter
  // case.
  lower.replace(0, 3, "tag");
  EXPECT_FALSE(tag.ParseBlock(lower));
  // Here the signature is right and one byte is missing, so the length alone decides.
  EXPECT_FALSE(tag.ParseBlock(Block().bytes().substr(0, 127)));
}

// One tag object serves several reads within a test, so a failed read has earlier values to clear.
class ID3File : public ::testing::Test {
 protected:
  TempDir dir;
  ID3Tag tag;
  void expectEmpty() const {
    EXPECT_EQ(tag.Title, "");
    EXPECT_EQ(tag.Artist, "");
    EXPECT_EQ(tag.Album, "");
    EXPECT_EQ(tag.AD, "");
    EXPECT_EQ(tag.Comment, "");
  }
};

TEST_F(ID3File, TagAtTheEndOfAnAudioFile) {
  std::string audio(5000, '\xff');
  audio.replace(100, 3, "TAG");  // "TAG" inside the audio does not count
  // The file has 5128 bytes and the block starts at 5000. The "TAG" at offset 100 must neither be
  // taken for the tag nor hide the real one.
  const std::string file = dir.write("a.mp3", audio + Block().title("Song").artist("Band").bytes());
  EXPECT_TRUE(tag.GetID3Tag(file, RealFileSystem()));
  EXPECT_EQ(tag.Title, "Song");
  EXPECT_EQ(tag.Artist, "Band");
}

TEST_F(ID3File, ExactlyOneBlockIsATagOneByteLessIsNot) {
  const std::string block = Block().title("Song").bytes();
  EXPECT_TRUE(tag.GetID3Tag(dir.write("128.mp3", block), RealFileSystem()));
  EXPECT_EQ(tag.Title, "Song");
  // The tag still holds "Song" from the read above, so the check that follows shows the failed
  // read clearing it.
  EXPECT_FALSE(tag.GetID3Tag(dir.write("127.mp3", block.substr(0, 127)), RealFileSystem()));
  expectEmpty();
}

TEST_F(ID3File, TaggedThenUntaggedLeavesEveryFieldEmpty) {
  Block b;
  b.title("T").artist("A").album("B").year("2001").comment("C");
  ASSERT_TRUE(
      tag.GetID3Tag(dir.write("tagged.mp3", std::string(300, 'x') + b.bytes()), RealFileSystem()));
  EXPECT_FALSE(tag.GetID3Tag(dir.write("untagged.mp3", std::string(300, 'x')), RealFileSystem()));
  expectEmpty();
}

TEST_F(ID3File, EveryFailureIsNoTag) {
  // Puts an old title into the tag first; otherwise the empty fields below would prove nothing.
  ASSERT_TRUE(tag.ParseBlock(Block().title("old").bytes()));
  EXPECT_FALSE(tag.GetID3Tag(dir / "missing.mp3", RealFileSystem()));
  expectEmpty();
  EXPECT_FALSE(tag.GetID3Tag(dir.path(), RealFileSystem()));
  EXPECT_FALSE(tag.GetID3Tag("", RealFileSystem()));

  FaultyFileSystem files;
  // The file written next holds a valid tag, so the armed failure is the only reason for finding
  // none.
  files.failNext(FaultyFileSystem::Op::ReadTail);
  const std::string file = dir.write("t.mp3", Block().title("x").bytes());
  // The failures above have emptied the tag, so it is filled again before the next one.
  ASSERT_TRUE(tag.ParseBlock(Block().title("old").bytes()));
  EXPECT_FALSE(tag.GetID3Tag(file, files));
  expectEmpty();
  EXPECT_EQ(files.count(FaultyFileSystem::Op::ReadFile), 0);  // never the whole file
  // Looking for a tag must not create the file it asks for.
  EXPECT_FALSE(std::filesystem::exists(dir / "missing.mp3"));
}

}  // namespace
}  // namespace sorvel
