/*
 * Checks how names are matched against wildcard patterns and how a folder's files and subfolders
 * are picked and sorted. The pattern rows go straight to MatchesAnyPattern. The listing tests run
 * first on real temporary folders, then on a scripted file system that returns entries and errors
 * a real folder cannot be made to give on demand. The listing calls report failure through an
 * optional bool, separately from the names they return.
 */
#include "core/filelist.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "tests/support/faultyfs.h"
#include "tests/support/tempdir.h"

namespace sorvel {
namespace {

using testing::TempDir;

struct WildRow {
  const char* name;
  const char* file;
  const char* patterns;
  bool matches;
  // GoogleTest finds this by argument lookup and prints the row's name in place of the struct's
  // raw bytes.
  friend void PrintTo(const WildRow& r, std::ostream* os) { *os << r.name; }
};

class Wildcards : public ::testing::TestWithParam<WildRow> {};

TEST_P(Wildcards, Match) {
  const auto& r = GetParam();
  EXPECT_EQ(MatchesAnyPattern(r.file, r.patterns), r.matches) << r.file << " ~ " << r.patterns;
}

// Each row's name becomes part of a test name, so it must be unique and made of ASCII letters and
// digits. In "StarFacingAStarInTheName" the pattern's star must act as a wildcard even though the
// name has a star there: taken as a plain character it would leave "x.mp3" against ".mp3" and
// fail. In "ShiftJisTrailByteIsNoLetter" the second byte, 0x41, is also ASCII "A", so a match byte
// by byte could wrongly find the letter. A hex escape swallows every hex digit after it, so the
// character following one must not be 0-9 or a-f.
INSTANTIATE_TEST_SUITE_P(
    Patterns, Wildcards,
    ::testing::Values(WildRow{"StarExtension", "song.mp3", "*.mp3", true},
                      WildRow{"LetterCaseIgnored", "SONG.MP3", "*.mp3", true},
                      WildRow{"OtherExtension", "song.wav", "*.mp3", false},
                      WildRow{"AnyOfSeveral", "song.wav", "*.mp3;*.wav", true},
                      WildRow{"SpacesAroundPatterns", "song.wav", "*.mp3 ; *.wav", true},
                      WildRow{"QuestionIsOneCharacter", "a1.mp3", "a?.mp3", true},
                      WildRow{"QuestionNeedsOne", "a.mp3", "a?.mp3", false},
                      WildRow{"QuestionIsOneJapaneseCharacter", "曲1.mp3", "?1.mp3", true},
                      WildRow{"StarMatchesEmpty", "mp3", "*mp3", true},
                      WildRow{"StarsBacktrack", "a.b.mp3.bak", "*.mp3", false},
                      WildRow{"StarInTheMiddle", "track01-live.mp3", "track*live*", true},
                      WildRow{"StarDotStarMatchesNamesWithoutDot", "README", "*.*", true},
                      WildRow{"EmptyPatternShowsEverything", "x.txt", "", true},
                      WildRow{"OnlySeparatorsShowEverything", "x.txt", " ; ", true},
                      WildRow{"ExactName", "Blank.mp3", "blank.MP3", true},
                      WildRow{"PrefixIsNotEnough", "Blank.mp3x", "blank.mp3", false},
                      WildRow{"StarFacingAStarInTheName", "*x.mp3", "*.mp3", true},
                      WildRow{"StarAloneMatchesAStarName", "*x", "*", true},
                      // Names that are not UTF-8 match as they show.
                      WildRow{"Latin1ByteBeforeTheExtension", "caf\xe9.wav", "*.wav", true},
                      WildRow{"Latin1ByteIsOneCharacter", "caf\xe9.wav", "caf?.wav", true},
                      WildRow{"BrokenSequenceKeepsItsExtension", "a\xe3\x81.mp3", "*.MP3", true},
                      WildRow{"ShiftJisKanjiIsOneCharacter", "\x8b\xc8.mp3", "?.mp3", true},
                      WildRow{"ShiftJisNameAsItShows", "\x8b\xc8.mp3", "曲*", true},
                      WildRow{"ShiftJisTrailByteIsNoLetter", "\x83\x41.mp3", "a*", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ListFiles, OrdinaryVisibleMatchingFilesSortedByName) {
  TempDir dir;
  dir.write("b.mp3", "");
  dir.write("A.MP3", "");
  dir.write("c.wav", "");
  dir.write(".hidden.mp3", "");
  // A folder whose name fits the pattern, and below it a file one level down: neither may appear,
  // since only the folder's own files count.
  dir.mkdir("folder.mp3");
  dir.write("sub/inner.mp3", "");
  // Starts as false, so that the true expected below must have been written by the call.
  bool ok = false;
  EXPECT_EQ(ListFiles(RealFileSystem(), dir.path(), "*.mp3", &ok),
            (std::vector<std::string>{"A.MP3", "b.mp3"}));
  EXPECT_TRUE(ok);
  // The flag may be left out. An empty pattern lets "c.wav" in but still not the dot file or the
  // folders.
  EXPECT_EQ(ListFiles(RealFileSystem(), dir.path(), ""),
            (std::vector<std::string>{"A.MP3", "b.mp3", "c.wav"}));
}

TEST(ListFiles, UnlistableFolderSaysSo) {
  TempDir dir;
  // Set to true before each of the three calls, so that every false comes from the call just made:
  // a missing folder, an empty path and an ordinary file given as a folder.
  bool ok = true;
  EXPECT_TRUE(ListFiles(RealFileSystem(), dir / "gone", "", &ok).empty());
  EXPECT_FALSE(ok);
  ok = true;
  EXPECT_TRUE(ListFiles(RealFileSystem(), "", "", &ok).empty());
  EXPECT_FALSE(ok);
  ok = true;
  EXPECT_TRUE(ListSubfolders(RealFileSystem(), dir.write("file", ""), &ok).empty());
  EXPECT_FALSE(ok);
}

TEST(ListSubfolders, VisibleFoldersSortedAndFollowingLinks) {
  TempDir dir;
  dir.mkdir("Zeta");
  dir.mkdir("alpha");
  dir.mkdir(".config");
  dir.write("file.txt", "");
  // This order shows that sorting ignores letter case: by byte value "Zeta" would come before
  // "alpha".
  std::vector<std::string> expected{"alpha", "Zeta"};
#ifndef _WIN32  // a symbolic link needs a privilege on Windows
  std::filesystem::create_directory_symlink(dir / "alpha", dir / "link");
  // Position 1 keeps the expected list sorted: "alpha", "link", "Zeta". The link is listed under
  // its own name, not its target's.
  expected.insert(expected.begin() + 1, "link");
#endif
  bool ok = false;
  EXPECT_EQ(ListSubfolders(RealFileSystem(), dir.path(), &ok), expected);
  EXPECT_TRUE(ok);
}

// What the file system reports, not what std::filesystem would: a listing that
// broke off keeps the names read so far but says it failed, and entries the
// system marks hidden stay out.
class ScriptedListing : public testing::FaultyFileSystem {
 public:
  Listing listing;
  // The folder asked for is ignored, so "/music" in the test below need not exist.
  Listing list(const std::string&) const override { return listing; }
};

TEST(ListFiles, GoesByTheFileSystemsListing) {
  ScriptedListing fs;
  // The entries are out of order on purpose, so the sorting has to be done by the caller of
  // list(). "secret.mp3" fits the pattern and is dropped only for its hidden mark; "dev.mp3" is
  // neither file nor folder and belongs in neither result.
  fs.listing.entries = {{"b.mp3", FileSystem::Kind::File, false},
                        {"secret.mp3", FileSystem::Kind::File, true},
                        {"dev.mp3", FileSystem::Kind::Other, false},
                        {"Sub", FileSystem::Kind::Folder, false},
                        {"a.mp3", FileSystem::Kind::File, false}};
  bool ok = false;
  EXPECT_EQ(ListFiles(fs, "/music", "*.mp3", &ok), (std::vector<std::string>{"a.mp3", "b.mp3"}));
  EXPECT_TRUE(ok);
  EXPECT_EQ(ListSubfolders(fs, "/music", &ok), std::vector<std::string>{"Sub"});
  EXPECT_TRUE(ok);

  // The entries stay as they were, as after a listing that broke off. The flag is still true from
  // the calls above, so the false below comes from this one.
  fs.listing.error = std::make_error_code(std::errc::io_error);
  EXPECT_EQ(ListFiles(fs, "/music", "", &ok), (std::vector<std::string>{"a.mp3", "b.mp3"}));
  EXPECT_FALSE(ok);
}

}  // namespace
}  // namespace sorvel
