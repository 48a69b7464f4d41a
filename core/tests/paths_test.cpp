/*
 * Runs the path helpers over a table of texts, in their Windows and their POSIX form. A Row names
 * form, helper and input; Apply calls the matching function and turns the result into text, and
 * PathRule compares it with the expected text. Both forms are called by their namespace, so both
 * are tested whichever system runs the program. TrimAtNul has a table of its own, because its
 * inputs carry NUL characters.
 */
#include "core/paths.h"

#include <gtest/gtest.h>

namespace sorvel::path {
namespace {

// A new helper needs a case in both switches of Apply: a Win row without one would leave the first
// switch and run on into the POSIX one.
enum class Helper { Join, IsDrive, FileName, Extension, Folder, BaseName, Drive, Root };
enum class Form { Win, Posix };

struct Row {
  const char* name;
  Form form;
  Helper helper;
  std::string a;
  // Left empty by the rows of the other helpers, which take one argument.
  std::string b;         // the name for Join
  std::string expected;  // "true"/"false" for the truth-valued helpers
  friend void PrintTo(const Row& r, std::ostream* os) { *os << r.name; }
};

std::string Apply(const Row& r) {
  // Spelling truth values as text lets one string comparison serve all helpers.
  auto truth = [](bool v) { return std::string(v ? "true" : "false"); };
  if (r.form == Form::Win) {
    switch (r.helper) {
      // A bare drive gets a separator: "C:" and "a.mp3" give "C:\\a.mp3", since Windows would look
      // up "C:a.mp3" in the current folder of drive C. An empty folder gives the name alone.
      case Helper::Join:
        return win::JoinPath(r.a, r.b);
      // True for two or three characters with a colon second, so "C:x" passes and "C:\\a" does
      // not. Characters count, not bytes: "あ:" is four bytes in UTF-8 and still passes.
      case Helper::IsDrive:
        return truth(win::IsDriveSpec(r.a));
      case Helper::FileName:
        return win::FileNamePart(r.a);
      // The dot is looked for in the file name only, so "C:\\a.b\\readme" has no extension. The
      // result comes without the dot and in its own case.
      case Helper::Extension:
        return win::ExtensionPart(r.a);
      // The separator goes too, so a file in the root gives the bare drive "C:"; JoinPath puts the
      // separator back when a name is added.
      case Helper::Folder:
        return win::FolderPart(r.a);
      // Drops just the last extension: "a.b.mp3" gives "a.b", and ".mp3" gives an empty name.
      case Helper::BaseName:
        return win::BaseNamePart(r.a);
      case Helper::Drive:
        return win::DrivePart(r.a);
      // Only the drive with its separator is a root: "C:\\" is one, the bare "C:" is not.
      case Helper::Root:
        return truth(win::IsRoot(r.a));
    }
  }
  switch (r.helper) {
    case Helper::Join:
      return posix::JoinPath(r.a, r.b);
    // POSIX has no drives, so "C:" is an ordinary name here and even "/" is no drive spec.
    case Helper::IsDrive:
      return truth(posix::IsDriveSpec(r.a));
    case Helper::FileName:
      return posix::FileNamePart(r.a);
    case Helper::Extension:
      return posix::ExtensionPart(r.a);
    // Unlike the Windows form, the root keeps its separator: "/a.mp3" and "/" both give "/",
    // because dropping it would leave an empty text, the answer for a name without a folder.
    case Helper::Folder:
      return posix::FolderPart(r.a);
    case Helper::BaseName:
      return posix::BaseNamePart(r.a);
    // An absolute path gives "/" in place of a drive, a relative one gives an empty text.
    case Helper::Drive:
      return posix::DrivePart(r.a);
    case Helper::Root:
      return truth(posix::IsRoot(r.a));
  }
  // Reached only by a value outside the enumerators; running off the end of a function that
  // returns a string would be undefined.
  return {};
}

class PathRule : public ::testing::TestWithParam<Row> {};

TEST_P(PathRule, GivesExpectedText) {
  const Row& r = GetParam();
  EXPECT_EQ(Apply(r), r.expected) << "input \"" << r.a << "\", \"" << r.b << "\"";
}

constexpr Form W = Form::Win;
constexpr Form P = Form::Posix;
using H = Helper;

// Row names become test names, so they have to be unique and made of ASCII letters, digits or
// underscores. The separator of one form is an ordinary character in the rows of the other:
// "C:\\a/b" has the Windows file name "a/b", and "/a\\b" the POSIX file name "a\\b".
const Row kRows[] = {
    // Windows form: joining.
    {"WinJoinBareDriveBecomesRoot", W, H::Join, "C:", "a.mp3", "C:\\a.mp3"},
    {"WinJoinBareDriveNeverDriveRelative", W, H::Join, "C:", "x.m3u", "C:\\x.m3u"},
    {"WinJoinDriveRootKeepsOneSeparator", W, H::Join, "C:\\", "a.mp3", "C:\\a.mp3"},
    {"WinJoinFolderGetsSeparator", W, H::Join, "C:\\Music", "a.mp3", "C:\\Music\\a.mp3"},
    {"WinJoinFolderWithSeparator", W, H::Join, "C:\\Music\\", "a.mp3", "C:\\Music\\a.mp3"},
    {"WinJoinThreeCharDriveSpecNotRooted", W, H::Join, "C:x", "a.mp3", "C:x\\a.mp3"},
    {"WinJoinEmptyFolderGivesName", W, H::Join, "", "*.m3u", "*.m3u"},
    {"WinJoinNameTakenAsGiven", W, H::Join, "C:\\M", "..\\b c.mp3", "C:\\M\\..\\b c.mp3"},
    {"WinJoinJapaneseFolder", W, H::Join, "D:\\音楽", "曲.mp3", "D:\\音楽\\曲.mp3"},
    // Windows form: drive specs.
    {"WinDriveSpecBare", W, H::IsDrive, "C:", "", "true"},
    {"WinDriveSpecRoot", W, H::IsDrive, "C:\\", "", "true"},
    {"WinDriveSpecWithLetter", W, H::IsDrive, "C:x", "", "true"},
    {"WinDriveSpecLetterAlone", W, H::IsDrive, "C", "", "false"},
    {"WinDriveSpecLongerPath", W, H::IsDrive, "C:\\a", "", "false"},
    {"WinDriveSpecColonThird", W, H::IsDrive, "CC:", "", "false"},
    {"WinDriveSpecEmpty", W, H::IsDrive, "", "", "false"},
    {"WinDriveSpecCountsCharactersNotBytes", W, H::IsDrive, "あ:", "", "true"},
    // Windows form: file name, extension.
    {"WinFileNameWithoutSeparatorIsWhole", W, H::FileName, "song.mp3", "", "song.mp3"},
    {"WinFileNameOfDriveRootIsEmpty", W, H::FileName, "C:\\", "", ""},
    {"WinFileNameAfterLastSeparator", W, H::FileName, "C:\\Music\\Jazz", "", "Jazz"},
    {"WinFileNameSlashIsNoSeparator", W, H::FileName, "C:\\a/b", "", "a/b"},
    {"WinFileNameEmpty", W, H::FileName, "", "", ""},
    {"WinExtensionCaseKept", W, H::Extension, "C:\\Music\\Song.M3U", "", "M3U"},
    {"WinExtensionNone", W, H::Extension, "C:\\Music\\Song", "", ""},
    {"WinExtensionTrailingDot", W, H::Extension, "C:\\Music\\Song.", "", ""},
    {"WinExtensionDotInFolderIgnored", W, H::Extension, "C:\\a.b\\readme", "", ""},
    {"WinExtensionLastDotOnly", W, H::Extension, "a.b.mp3", "", "mp3"},
    // Windows form: folder, base name, drive.
    {"WinFolderDropsLastComponent", W, H::Folder, "C:\\Music\\a.mp3", "", "C:\\Music"},
    {"WinFolderOfRootFileIsBareDrive", W, H::Folder, "C:\\a.mp3", "", "C:"},
    {"WinFolderWithoutSeparatorIsEmpty", W, H::Folder, "a.mp3", "", ""},
    {"WinFolderOfTrailingSeparator", W, H::Folder, "C:\\Music\\", "", "C:\\Music"},
    {"WinBaseNameDropsLastExtensionOnly", W, H::BaseName, "C:\\Music\\a.b.mp3", "", "a.b"},
    {"WinBaseNameWithoutExtension", W, H::BaseName, "C:\\Music\\song", "", "song"},
    {"WinBaseNameOnlyDotGivesEmpty", W, H::BaseName, "C:\\Music\\.mp3", "", ""},
    {"WinBaseNameTrailingSeparatorEmpty", W, H::BaseName, "C:\\Music\\", "", ""},
    {"WinBaseNameDotInFolderIgnored", W, H::BaseName, "C:\\a.b\\song", "", "song"},
    {"WinDriveOfPath", W, H::Drive, "C:\\Music", "", "C:"},
    {"WinDriveOfNetworkPathEmpty", W, H::Drive, "\\\\server\\share", "", ""},
    {"WinDriveOfEmpty", W, H::Drive, "", "", ""},
    {"WinRootDrive", W, H::Root, "C:\\", "", "true"},
    {"WinRootBareDriveIsNot", W, H::Root, "C:", "", "false"},
    {"WinRootFolderIsNot", W, H::Root, "C:\\a", "", "false"},
    // POSIX form.
    {"PosixJoinRootKeepsOneSeparator", P, H::Join, "/", "a.mp3", "/a.mp3"},
    {"PosixJoinFolderGetsSeparator", P, H::Join, "/home/u/Music", "a.mp3", "/home/u/Music/a.mp3"},
    {"PosixJoinFolderWithSeparator", P, H::Join, "/home/u/", "a.mp3", "/home/u/a.mp3"},
    {"PosixJoinEmptyFolderGivesName", P, H::Join, "", "*.m3u", "*.m3u"},
    {"PosixJoinDriveLikeTextIsPlainFolder", P, H::Join, "C:", "a.mp3", "C:/a.mp3"},
    {"PosixNoDriveSpecs", P, H::IsDrive, "C:", "", "false"},
    {"PosixNoDriveSpecsRoot", P, H::IsDrive, "/", "", "false"},
    {"PosixFileNameAfterLastSlash", P, H::FileName, "/media/u/Jazz", "", "Jazz"},
    {"PosixFileNameOfRootIsEmpty", P, H::FileName, "/", "", ""},
    {"PosixFileNameBackslashIsNoSeparator", P, H::FileName, "/a\\b", "", "a\\b"},
    {"PosixExtensionCaseKept", P, H::Extension, "/m/List.M3U", "", "M3U"},
    {"PosixExtensionDotInFolderIgnored", P, H::Extension, "/a.b/readme", "", ""},
    {"PosixExtensionTrailingDot", P, H::Extension, "/m/Song.", "", ""},
    {"PosixFolderDropsLastComponent", P, H::Folder, "/m/a.mp3", "", "/m"},
    {"PosixFolderOfRootFileKeepsRoot", P, H::Folder, "/a.mp3", "", "/"},
    {"PosixFolderOfRootIsRoot", P, H::Folder, "/", "", "/"},
    {"PosixFolderWithoutSlashIsEmpty", P, H::Folder, "a.mp3", "", ""},
    {"PosixBaseNameDropsLastExtensionOnly", P, H::BaseName, "/m/a.b.mp3", "", "a.b"},
    {"PosixBaseNameHiddenFileIsEmpty", P, H::BaseName, "/m/.mp3", "", ""},
    {"PosixBaseNameJapanese", P, H::BaseName, "/m/曲名.mp3", "", "曲名"},
    {"PosixDriveOfAbsoluteIsRoot", P, H::Drive, "/m/a.mp3", "", "/"},
    {"PosixDriveOfRelativeIsEmpty", P, H::Drive, "m/a.mp3", "", ""},
    {"PosixRoot", P, H::Root, "/", "", "true"},
    {"PosixRootFolderIsNot", P, H::Root, "/home", "", "false"},
    {"PosixRootEmptyIsNot", P, H::Root, "", "", "false"},
};

INSTANTIATE_TEST_SUITE_P(BothForms, PathRule, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

struct NulRow {
  const char* name;
  // Rows with a NUL inside pass the length as well, since a string built from the bare literal
  // would end at the first NUL: "C:\\Temp", the NUL and "junk" are 7 + 1 + 4 = 12 characters.
  std::string input;
  std::string expected;
  friend void PrintTo(const NulRow& r, std::ostream* os) { *os << r.name; }
};

class TrimAtNulRule : public ::testing::TestWithParam<NulRow> {};

// The NUL marks a finished answer in a buffer. Text without one gives an empty result, not the
// whole text, so callers cannot tell it from a buffer that starts with NUL.
TEST_P(TrimAtNulRule, CutsAtFirstNul) {
  EXPECT_EQ(TrimAtNul(GetParam().input), GetParam().expected);
}

// A digit from 0 to 7 right after \0 in a literal would be read as part of the escape, so new
// inputs should go on with another character, as these do.
INSTANTIATE_TEST_SUITE_P(Buffers, TrimAtNulRule,
                         ::testing::Values(NulRow{"TextBeforeNul",
                                                  std::string("C:\\Temp\0junk", 12), "C:\\Temp"},
                                           NulRow{"FirstNulCounts", std::string("a\0b\0", 4), "a"},
                                           NulRow{"NoNulMeansNoAnswer", "C:\\Temp", ""},
                                           NulRow{"LeadingNulIsEmpty", std::string("\0abc", 4), ""},
                                           NulRow{"EmptyIsEmpty", "", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sorvel::path
