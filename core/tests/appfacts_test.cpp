/*
 * Checks how a program's full path is split into its folder and its name without extension. A flag
 * in each table row picks the Windows or the POSIX splitter, so both forms are tested on every
 * platform. The last test asks for the running test program's own place and confirms the answer
 * with the real file system.
 */
#include "core/appfacts.h"

#include <gtest/gtest.h>

#include "core/paths.h"
#include "core/services/filesystem.h"

namespace sorvel {
namespace {

struct SplitRow {
  const char* name;
  bool windowsForm;
  const char* fullPath;
  const char* folder;
  const char* fileName;
  // GoogleTest finds this by argument-dependent lookup and prints the row's name instead of its
  // raw bytes.
  friend void PrintTo(const SplitRow& r, std::ostream* os) { *os << r.name; }
};

class ProgramPath : public ::testing::TestWithParam<SplitRow> {};

TEST_P(ProgramPath, SplitsIntoFolderAndNameWithoutExtension) {
  const auto& r = GetParam();
  const ProgramPlace place =
      r.windowsForm ? SplitProgramPathWin(r.fullPath) : SplitProgramPathPosix(r.fullPath);
  EXPECT_EQ(place.folder, r.folder);
  EXPECT_EQ(place.fileName, r.fileName);
}

// The row names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    BothForms, ProgramPath,
    ::testing::Values(
        SplitRow{"WinProgramFolder", true, "C:\\Program Files\\Sorvel\\Sorvel3.exe",
                 "C:\\Program Files\\Sorvel", "Sorvel3"},
        SplitRow{"WinDriveRootKeepsItsSeparator", true, "C:\\Sorvel2.exe", "C:\\", "Sorvel2"},
        SplitRow{"WinNetworkShare", true, "\\\\nas\\apps\\Sorvel3.exe", "\\\\nas\\apps", "Sorvel3"},
        SplitRow{"WinOnlyTheLastExtensionGoes", true, "D:\\a.b\\Sorvel.v3.exe", "D:\\a.b",
                 "Sorvel.v3"},
        SplitRow{"WinJapaneseFolder", true, "C:\\ツール\\Sorvel3.exe", "C:\\ツール", "Sorvel3"},
        SplitRow{"PosixInstalledProgram", false, "/usr/lib/sorvel/Sorvel3", "/usr/lib/sorvel",
                 "Sorvel3"},
        SplitRow{"PosixRootKeepsItsSeparator", false, "/Sorvel2", "/", "Sorvel2"},
        SplitRow{"PosixDotInTheFolderOnly", false, "/opt/s.d/Sorvel3", "/opt/s.d", "Sorvel3"}),
    [](const auto& info) { return std::string(info.param.name); });

#ifdef _WIN32
constexpr const char* kProgramSuffix = ".exe";
#else
constexpr const char* kProgramSuffix = "";
#endif

TEST(ProgramLocation, NamesThisTestProgramAndTheFolderHoldingIt) {
  const ProgramPlace place = ProgramLocation();
  // Tied to the name of the test executable: renaming that program means changing this text too.
  EXPECT_EQ(place.fileName, "core_appfacts_test");
  // Fatal on failure, because back() on an empty folder text below would be undefined.
  ASSERT_FALSE(place.folder.empty());
  EXPECT_FALSE(path::DrivePart(place.folder).empty()) << place.folder << " is not absolute";
  EXPECT_TRUE(path::IsRoot(place.folder) || place.folder.back() != path::kSeparator);
  EXPECT_TRUE(RealFileSystem().isOrdinaryFile(
      path::JoinPath(place.folder, place.fileName + kProgramSuffix)))
      << place.folder;
}

}  // namespace
}  // namespace sorvel
