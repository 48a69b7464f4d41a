/*
 * Tests iniMente, which keeps settings text as an ordered list of key and value pairs, from single
 * lines up to whole files. Lines that are no settings are kept under a remark key, so a save can
 * write them back in their old places. A deletion only sets the value to "*DEL*"; lookups still
 * find the entry and a save leaves it out. Later tests walk numbered groups and prefixes over the
 * same list, and the last ones load and save through a file system that can be told to fail.
 */
#include "core/inimente.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "tests/support/faultyfs.h"
#include "tests/support/tempdir.h"

namespace sorvel {
namespace {

using testing::FaultyFileSystem;
using testing::TempDir;
using Op = FaultyFileSystem::Op;

struct LineRow {
  const char* name;
  std::string line;
  std::string key;
  std::string value;
  std::string written;  // the line as a save writes it
  friend void PrintTo(const LineRow& r, std::ostream* os) { *os << r.name; }
};

class IniLine : public ::testing::TestWithParam<LineRow> {};

TEST_P(IniLine, IsReadAndWrittenBack) {
  const auto& row = GetParam();
  const auto entry = ParseIniLine(row.line);
  EXPECT_EQ(entry.key, row.key);
  EXPECT_EQ(entry.value, row.value);
  // The same line goes through a whole store as well, because the spacing around the equals sign
  // is set on saving and not by ParseIniLine.
  iniMente store{RealFileSystem()};
  store.loadText(row.line + "\r\n");
  EXPECT_EQ(store.iniSavertoVariable(), row.written + "\r\n");
}

// The key that comments, headings, empty lines and lines without an equals sign are stored under.
const std::string R = iniMente::kRemark;

// A setting is split at its first equals sign, so "a=b=c" gives "a" and "b=c". Only plain spaces
// are trimmed, around the key and before the value; tabs, full-width spaces and spaces after the
// value are text. A comment mark or bracket counts only as the very first character, which makes "
// ;k=v" a setting with the key ";k". A line that already starts with the remark key is kept whole,
// so it cannot pass for a stored remark with another text.
INSTANTIATE_TEST_SUITE_P(
    Lines, IniLine,
    ::testing::Values(
        LineRow{"BareEqualsGetsSpaces", "tempfolder=/w", "tempfolder", "/w", "tempfolder = /w"},
        LineRow{"SpacesTrimmedAroundKeyTrailingValueSpacesKept", "  Key   =   v a l  ", "Key",
                "v a l  ", "Key = v a l  "},
        LineRow{"NothingAfterEqualsIsEmptyValue", "SelectExt=", "SelectExt", "", "SelectExt = "},
        LineRow{"OnlySpacesAfterEqualsIsEmptyValue", "SelectExt =   ", "SelectExt", "",
                "SelectExt = "},
        LineRow{"SplitAtFirstEquals", "a=b=c", "a", "b=c", "a = b=c"},
        LineRow{"TabsAreKept", "\tk\t=\tv", "\tk\t", "\tv", "\tk\t = \tv"},
        LineRow{"FullWidthSpaceIsText", "　k　=　v", "　k　", "　v", "　k　 = 　v"},
        LineRow{"SectionHeading", "[Sorvel]", R, "[Sorvel]", "[Sorvel]"},
        LineRow{"SectionHeadingWithEquals", "[a=b]", R, "[a=b]", "[a=b]"},
        LineRow{"SemicolonComment", ";x = y", R, ";x = y", ";x = y"},
        LineRow{"HashComment", "#x=y", R, "#x=y", "#x=y"},
        LineRow{"SlashComment", "//x=y", R, "//x=y", "//x=y"},
        LineRow{"SpaceBeforeSemicolonIsASetting", " ;k=v", ";k", "v", ";k = v"},
        LineRow{"LineWithoutEquals", "  just text  ", R, "  just text  ", "  just text  "},
        LineRow{"EmptyLine", "", R, "", ""},
        LineRow{"KeyLikeRemarkMarkerKeptWhole", "*REM* = a=b", R, "*REM* = a=b", "*REM* = a=b"}),
    [](const auto& info) { return std::string(info.param.name); });

// The deleted row writes nothing at all, not even its line end.
TEST(IniLine, DeletedLineLeavesNoEmptyLine) {
  iniMente store{RealFileSystem()};
  store.loadText("a=1\r\ngone = *DEL*\r\nb=2\r\n");
  EXPECT_EQ(store.iniSavertoVariable(), "a = 1\r\nb = 2\r\n");
}

// Seven lines with the awkward cases in one place: a bare equals sign, an empty line, spaces at
// the end of a value and one key twice in different letter case.
const char* const kFile =
    "; Sorvel settings\r\n"
    "[Sorvel]\r\n"
    "tempfolder=/home/u/work\r\n"
    "\r\n"
    "SelectExt = *.mp3;*.wav  \r\n"
    "Tempfolder = second\r\n"
    "# end\r\n";

class IniStore : public ::testing::Test {
 protected:
  void SetUp() override { store.loadText(kFile); }
  iniMente store{RealFileSystem()};
};

TEST_F(IniStore, LoadAndSaveKeepsEveryLineInPlace) {
  // The empty line, the heading and the comments count as entries too.
  EXPECT_EQ(store.entries().size(), 7u);
  EXPECT_EQ(store.iniSavertoVariable(),
            "; Sorvel settings\r\n[Sorvel]\r\ntempfolder = /home/u/work\r\n\r\n"
            "SelectExt = *.mp3;*.wav  \r\nTempfolder = second\r\n# end\r\n");
}

TEST_F(IniStore, KeysIgnoreLetterCaseAndSectionsAndTheFirstWins) {
  EXPECT_EQ(store.GetiniValue("TempFolder", "def"), "/home/u/work");
  EXPECT_EQ(store.GetiniValue("selectext"), "*.mp3;*.wav  ");
  EXPECT_EQ(store.GetiniValue("missing", "def"), "def");
  // The heading is stored as a value under the remark key, so it cannot be looked up as a key.
  EXPECT_EQ(store.GetiniValue("[Sorvel]", "def"), "def");
  // Changes the first match where it stands and keeps the key's spelling from the file; the second
  // Tempfolder stays as it was.
  EXPECT_TRUE(store.SetiniValue("TEMPFOLDER", "/new"));
  EXPECT_EQ(store.iniSavertoVariable(),
            "; Sorvel settings\r\n[Sorvel]\r\ntempfolder = /new\r\n\r\n"
            "SelectExt = *.mp3;*.wav  \r\nTempfolder = second\r\n# end\r\n");
}

TEST_F(IniStore, EmptyValueIsNotTheDefault) {
  // Loading replaces the entries from SetUp and does not add to them.
  store.loadText("SelectExt=\r\n");
  EXPECT_EQ(store.GetiniValue("SelectExt", "*.*"), "");
}

TEST_F(IniStore, NewKeysGoAfterTheLastLoadedLine) {
  store.SetiniValue("NewKey", "1");
  // The remark key never matches an existing entry, so setting it twice adds two lines, even with
  // the same text. They are written without the key.
  store.SetiniValue(iniMente::kRemark, "; added");
  store.SetiniValue(iniMente::kRemark, "; added");
  const std::string text = store.iniSavertoVariable();
  EXPECT_TRUE(text.ends_with("# end\r\nNewKey = 1\r\n; added\r\n; added\r\n")) << text;
}

TEST_F(IniStore, DeletedKeyIsFoundUntilReloadAndNotWritten) {
  EXPECT_TRUE(store.DeliniValue("SELECTEXT"));
  // The entry is still there, so a caller gets the marker and not its default.
  EXPECT_EQ(store.GetiniValue("SelectExt", "def"), "*DEL*");
  EXPECT_EQ(store.entries().size(), 7u);
  EXPECT_EQ(store.iniSavertoVariable().find("SelectExt"), std::string::npos);
  // Setting the marker by hand has the same effect as DeliniValue.
  store.SetiniValue("tempfolder", "*DEL*");
  EXPECT_EQ(store.GetiniValue("tempfolder"), "*DEL*");
  // Now the second spelling is the first live one, but lookups still stop at the deleted one.
  EXPECT_NE(store.iniSavertoVariable().find("Tempfolder = second"), std::string::npos);
  // Deleting an unknown key succeeds too and adds a marked entry, which takes the count from 7 to
  // 8 but is not written.
  EXPECT_TRUE(store.DeliniValue("neverThere"));
  EXPECT_EQ(store.entries().size(), 8u);
  EXPECT_EQ(store.iniSavertoVariable().find("neverThere"), std::string::npos);
}

TEST_F(IniStore, MakeItemOnlyFillsMissingOrEmpty) {
  store.loadText("a=1\r\nb=\r\n");
  // "a" has a value and keeps it, "b" is there but empty and gets "y", "c" is missing and is added
  // at the end.
  store.MakeiniItem("A", "x");
  store.MakeiniItem("b", "y");
  store.MakeiniItem("c", "z");
  EXPECT_EQ(store.iniSavertoVariable(), "a = 1\r\nb = y\r\nc = z\r\n");
}

TEST(IniLineEnds, CrLfLoneLfAndLoneCrEachEndOneLine) {
  iniMente store{RealFileSystem()};
  // The last line has no line end in the text and still counts; the save gives it one.
  store.loadText("a=1\r\nb=2\nc=3\rd=4");
  EXPECT_EQ(store.iniSavertoVariable(), "a = 1\r\nb = 2\r\nc = 3\r\nd = 4\r\n");
  // "\r\r\n" is a lone CR followed by a CRLF, so it ends "b=2" and then an empty line: four lines
  // in all.
  store.loadText("a=1\n\nb=2\r\r\n");
  EXPECT_EQ(store.entries().size(), 4u);
  EXPECT_EQ(store.iniSavertoVariable(), "a = 1\r\n\r\nb = 2\r\n\r\n");
  // Empty text gives no entries, not one empty line.
  store.loadText("");
  EXPECT_TRUE(store.entries().empty());
}

class IniGroups : public ::testing::Test {
 protected:
  // Another key stands between Song0 and Song1: members belong together by name and number, not by
  // being neighbours.
  void SetUp() override { store.loadText("[x]\r\nSong0=a\r\nother=q\r\nSong1=B\r\nSong2=c\r\n"); }
  iniMente store{RealFileSystem()};
};

TEST_F(IniGroups, SearchFindsTheFirstMemberWithTheValue) {
  // Members are numbered from 0 and the result is that number, or -1 when none matches. The last
  // argument makes values match without regard to letter case.
  EXPECT_EQ(store.SearchinGroup("Song", "B", false), 1);
  EXPECT_EQ(store.SearchinGroup("Song", "b", false), -1);
  EXPECT_EQ(store.SearchinGroup("song", "b", true), 1);
  EXPECT_EQ(store.SearchinGroup("Song", "zzz", true), -1);
}

TEST_F(IniGroups, AnEmptyMemberEndsTheGroup) {
  // Counting stops at the empty Song1, so Song2 is neither found by the search nor marked by the
  // deletion.
  store.SetiniValue("Song1", "");
  EXPECT_EQ(store.SearchinGroup("Song", "c", false), -1);
  store.DeliniGroup("Song");
  EXPECT_EQ(store.GetiniValue("Song0"), "*DEL*");
  EXPECT_EQ(store.GetiniValue("Song2"), "c");
}

TEST_F(IniGroups, DeleteGroupMarksEveryMemberAndSaveDropsThem) {
  store.DeliniValue("Song1");  // an already deleted member does not end the group
  EXPECT_TRUE(store.DeliniGroup("Song"));
  EXPECT_EQ(store.iniSavertoVariable(), "[x]\r\nother = q\r\n");
  // All members now hold the marker as their value, so a search for that text stops at Song0.
  EXPECT_EQ(store.SearchinGroup("Song", "*DEL*", false), 0);
}

TEST_F(IniGroups, PrefixWalkVisitsMembersThenGivesEmptyPairs) {
  using P = std::pair<std::string, std::string>;
  // A prefix starts the walk at the top of the list, and an empty one goes on with the same prefix
  // behind the last hit.
  EXPECT_EQ(store.GetiniGroup2("song"), (P{"Song0", "a"}));
  EXPECT_EQ(store.GetiniGroup2(""), (P{"Song1", "B"}));
  EXPECT_EQ(store.GetiniGroup2(""), (P{"Song2", "c"}));
  EXPECT_EQ(store.GetiniGroup2(""), P{});
  // The end is stable: asking again neither starts over nor fails.
  EXPECT_EQ(store.GetiniGroup2(""), P{});
  // A new name starts again; loading does not reset the cursor.
  EXPECT_EQ(store.GetiniGroup2("oth"), (P{"other", "q"}));
  // "other" was entry 2 of the old text, so the walk goes on at entry 3 of the new one. That is
  // other3; other2 at entry 0 is passed over.
  store.loadText("other2=z\r\nx=1\r\ny=2\r\nother3=y\r\n");
  EXPECT_EQ(store.GetiniGroup2(""), (P{"other3", "y"}));
}

TEST(IniGroupWalk, EmptyPrefixOnANewStoreVisitsEveryEntry) {
  iniMente store{RealFileSystem()};
  store.loadText("; c\r\na=1\r\nb=*DEL*\r\n");
  std::vector<std::string> keys;
  // Three entries need four calls, the last giving the empty key. The bound keeps a walk without
  // an end from hanging the test.
  for (int i = 0; i < 5; ++i) {
    auto [key, value] = store.GetiniGroup2("");
    if (key.empty()) break;
    keys.push_back(key);
  }
  // Remarks and deleted entries are visited as well, so a caller has to sort them out itself.
  EXPECT_EQ(keys, (std::vector<std::string>{"*REM*", "a", "b"}));
}

// Members are built in the order they are declared, and store is built from files, so files has to
// come first.
class IniFiles : public ::testing::Test {
 protected:
  TempDir dir;
  FaultyFileSystem files;
  iniMente store{files};
};

TEST_F(IniFiles, LoadSaveRoundTripKeepsTheFile) {
  const std::string name = dir.write("Sorvel2.ini", kFile);
  ASSERT_TRUE(store.iniLoader(name));
  EXPECT_EQ(store.GetiniFilename(), name);
  ASSERT_TRUE(store.iniSaverSameFilename());
  EXPECT_EQ(TempDir::read(name),
            "; Sorvel settings\r\n[Sorvel]\r\ntempfolder = /home/u/work\r\n\r\n"
            "SelectExt = *.mp3;*.wav  \r\nTempfolder = second\r\n# end\r\n");
  EXPECT_EQ(dir.listing(), "Sorvel2.ini\n");
}

TEST_F(IniFiles, MissingFileThenSaveCreatesItWithTheOneLine) {
  const std::string name = dir / "Sorvel2.ini";
  store.SetiniValue("keep", "me");
  // A failed load keeps the entries but already takes over the file name, so a first save can
  // create the file under it.
  EXPECT_FALSE(store.iniLoader(name));
  EXPECT_EQ(store.GetiniValue("keep"), "me");  // entries untouched
  EXPECT_EQ(store.GetiniFilename(), name);
  EXPECT_FALSE(store.iniLoader(dir.mkdir("folder.ini")));
  // Drops "keep", so that the saved file holds only the line set next.
  store.loadText("");
  store.SetiniValue("tempfolder", "/w");
  ASSERT_TRUE(store.iniSaver(name));
  EXPECT_EQ(TempDir::read(name), "tempfolder = /w\r\n");
}

TEST_F(IniFiles, SavingNoEntriesTouchesNoFile) {
  const std::string name = dir.write("Sorvel2.ini", "old=1\r\n");
  // With no entries a save reports success without writing, so an empty store cannot wipe an
  // existing file.
  EXPECT_TRUE(store.iniSaver(name));
  EXPECT_TRUE(store.iniSaver(dir / "never.ini"));
  EXPECT_EQ(files.count(Op::WriteFileAtomic), 0);
  EXPECT_EQ(TempDir::read(name), "old=1\r\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "never.ini"));
}

TEST_F(IniFiles, FailedSaveIsFalseAndKeepsFileAndEntries) {
  const std::string name = dir.write("Sorvel2.ini", "old=1\r\n");
  store.SetiniValue("a", "1");
  store.DeliniValue("b");
  files.failNext(Op::WriteFileAtomic);
  EXPECT_FALSE(store.iniSaver(name));
  EXPECT_EQ(TempDir::read(name), "old=1\r\n");
  // The deleted "b" is still counted: a failed save does not clear out marked entries.
  EXPECT_EQ(store.entries().size(), 2u);
  EXPECT_FALSE(store.iniSaver(dir / "missing/folder.ini"));
  EXPECT_EQ(dir.listing(), "Sorvel2.ini\n");
}

TEST_F(IniFiles, ReadOnlySettingsFileIsNotReplaced) {
  namespace fs = std::filesystem;
  const std::string name = dir.write("Sorvel2.ini", "tempfolder = /old\r\n");
  ASSERT_TRUE(store.iniLoader(name));
  store.SetiniValue("tempfolder", "/new");
  // Takes away all three write bits, so it makes no difference which of them applies to the user
  // running the test.
  fs::permissions(name, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  EXPECT_FALSE(store.iniSaver(name));
  fs::permissions(name, fs::perms::owner_write, fs::perm_options::add);
  EXPECT_EQ(TempDir::read(name), "tempfolder = /old\r\n");
  // The refused save leaves the new value in the store, where a later save can still write it.
  EXPECT_EQ(store.GetiniValue("tempfolder"), "/new");
}

TEST_F(IniFiles, ValueWithALineBreakIsNotSavedHalfway) {
  const std::string name = dir.write("Sorvel2.ini", "tempfolder = /old\r\n");
  ASSERT_TRUE(store.iniLoader(name));
  // Written out, this value would come back as two lines, "tempfolder = /tmp/a" and a stray "b",
  // so the whole save is refused.
  store.SetiniValue("tempfolder", "/tmp/a\nb");
  EXPECT_FALSE(store.iniSaver(name));
  EXPECT_EQ(TempDir::read(name), "tempfolder = /old\r\n");
  store.DeliniValue("tempfolder");  // a deleted entry is never written, so it may hold anything
  store.SetiniValue("x", "1");
  EXPECT_TRUE(store.iniSaver(name));
}

TEST_F(IniFiles, UnreadableFileIsFalse) {
  const std::string name = dir.write("Sorvel2.ini", "a=1\r\n");
  store.SetiniValue("old", "1");
  // The file is there and readable, so the false result comes from the armed fault alone.
  files.failNext(Op::ReadFile);
  EXPECT_FALSE(store.iniLoader(name));
  EXPECT_EQ(store.GetiniValue("a", "def"), "def");
}

TEST_F(IniFiles, SetFilenameOnlyRemembers) {
  // Neither reads nor creates a file; the name is used only when iniSaverSameFilename writes to it
  // below.
  store.SetiniFilename(dir / "x.ini");
  EXPECT_EQ(store.GetiniFilename(), dir / "x.ini");
  store.SetiniValue("k", "v");
  ASSERT_TRUE(store.iniSaverSameFilename());
  EXPECT_EQ(TempDir::read(dir / "x.ini"), "k = v\r\n");
}

}  // namespace
}  // namespace sorvel
