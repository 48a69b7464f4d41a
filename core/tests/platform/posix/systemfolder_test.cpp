/*
 * Checks which folders clsSystemFolder reports on a POSIX system, from environment variables, the
 * user-dirs.dirs file and the folders that exist. The fixture saves the variables, points HOME
 * into a temporary tree and unsets the others, so each test starts from the defaults and sets what
 * it needs. The values are put back afterwards, because the environment is shared by the whole
 * process.
 */
#include "core/services/systemfolder.h"

#include <cstdlib>
#include <optional>

#include <gtest/gtest.h>

#include "tests/support/tempdir.h"

namespace sorvel {
namespace {

using testing::TempDir;

// Points HOME, TMPDIR and the XDG variables at a temp tree for one test and
// puts the old values back afterwards.
class SystemFolders : public ::testing::Test {
 protected:
  void SetUp() override {
    // Saves before the first change, or TearDown would put back the test's own values.
    for (const char* v : kVariables) saved.emplace_back(v, Get(v));
    home = tree.mkdir("home/user");
    Set("HOME", home);
    Unset("TMPDIR");
    Unset("XDG_CONFIG_HOME");
    Unset("XDG_DATA_HOME");
  }
  void TearDown() override {
    // An empty optional means the variable was not set, so it is unset again; setting it to an
    // empty string would leave a different environment.
    for (const auto& [name, value] : saved) {
      if (value) {
        Set(name, *value);
      } else {
        Unset(name);
      }
    }
  }
  static std::optional<std::string> Get(const char* name) {
    const char* v = std::getenv(name);
    // Copies the text, since a later setenv may change or free what getenv pointed to.
    return v ? std::optional<std::string>(v) : std::nullopt;
  }
  static void Set(const char* name, const std::string& value) { ::setenv(name, value.c_str(), 1); }
  static void Unset(const char* name) { ::unsetenv(name); }
  void userDirs(const std::string& configHome, const std::string& text) {
    // TempDir::write is given a path relative to the tree, so the tree's path and the separator
    // after it are cut off. configHome must therefore lie inside the tree.
    tree.write(configHome.substr(tree.path().size() + 1) + "/user-dirs.dirs", text);
  }

  static constexpr const char* kVariables[] = {"HOME", "TMPDIR", "XDG_CONFIG_HOME",
                                               "XDG_DATA_HOME"};
  std::vector<std::pair<const char*, std::optional<std::string>>> saved;
  TempDir tree;
  std::string home;
  clsSystemFolder folders;
};

// The result ends in exactly one separator, whether TMPDIR has none or two, and the root stays a
// single slash.
TEST_F(SystemFolders, TempIsTmpdirWithOneSeparatorWhenItNamesAFolder) {
  const std::string tmp = tree.mkdir("tmp");
  Set("TMPDIR", tmp);
  EXPECT_EQ(folders.Temp(), tmp + "/");
  Set("TMPDIR", tmp + "//");
  EXPECT_EQ(folders.Temp(), tmp + "/");
  Set("TMPDIR", "/");
  EXPECT_EQ(folders.Temp(), "/");
}

// TMPDIR is passed over when it is unset, missing on disk, empty, relative, or the name of a plain
// file.
TEST_F(SystemFolders, TempFallsBackToTmp) {
  EXPECT_EQ(folders.Temp(), "/tmp/");
  Set("TMPDIR", tree / "missing");
  EXPECT_EQ(folders.Temp(), "/tmp/");
  Set("TMPDIR", "");
  EXPECT_EQ(folders.Temp(), "/tmp/");
  Set("TMPDIR", "relative");
  EXPECT_EQ(folders.Temp(), "/tmp/");
  Set("TMPDIR", tree.write("a-file", ""));
  EXPECT_EQ(folders.Temp(), "/tmp/");
}

TEST_F(SystemFolders, DesktopDocumentsAndMusicDefaultInHome) {
  // Named also while they do not exist, so that the tree can say which is missing.
  EXPECT_EQ(folders.Desktop(), home + "/Desktop");
  EXPECT_EQ(folders.Personal(), home + "/Documents");
  EXPECT_EQ(folders.Favorites(), home + "/Music");
}

TEST_F(SystemFolders, UserDirsFileNamesThemWithHomeExpanded) {
  tree.mkdir("home/user/デスクトップ");
  tree.mkdir("home/user/My \"Docs\"");
  // In the file the inner quotes are escaped with backslashes, which must be gone from the result,
  // as must the closing slash. The music folder is not created, yet it is still named.
  userDirs(home + "/.config",
           "# written by xdg-user-dirs-update\n"
           "XDG_DESKTOP_DIR=\"$HOME/デスクトップ\"\n"
           "XDG_DOCUMENTS_DIR=\"$HOME/My \\\"Docs\\\"/\"\n"
           "XDG_MUSIC_DIR=\"$HOME/音楽/\"\n");
  EXPECT_EQ(folders.Desktop(), home + "/デスクトップ");
  EXPECT_EQ(folders.Personal(), home + "/My \"Docs\"");
  EXPECT_EQ(folders.Favorites(), home + "/音楽");
}

TEST_F(SystemFolders, AbsoluteEntryAndHomeItself) {
  const std::string elsewhere = tree.mkdir("data/desk");
  // An entry of $HOME/ alone gives the home folder without its slash.
  userDirs(home + "/.config",
           "XDG_DESKTOP_DIR=\"" + elsewhere + "\"\nXDG_DOCUMENTS_DIR=\"$HOME/\"\n");
  EXPECT_EQ(folders.Desktop(), elsewhere);
  EXPECT_EQ(folders.Personal(), home);
}

TEST_F(SystemFolders, XdgConfigHomeIsRespected) {
  const std::string config = tree.mkdir("cfg");
  Set("XDG_CONFIG_HOME", config);
  const std::string desk = tree.mkdir("home/user/Schreibtisch");
  userDirs(config, "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
  // A decoy in the default place: it must not be read while XDG_CONFIG_HOME names another folder.
  userDirs(home + "/.config", "XDG_DESKTOP_DIR=\"$HOME/Wrong\"\n");
  EXPECT_EQ(folders.Desktop(), desk);
}

// The same object must see a changed file and a changed TMPDIR, so a result kept from an earlier
// call would fail here.
TEST_F(SystemFolders, EveryReadAsksAfresh) {
  tree.mkdir("home/user/A");
  tree.mkdir("home/user/B");
  userDirs(home + "/.config", "XDG_DESKTOP_DIR=\"$HOME/A\"\n");
  EXPECT_EQ(folders.Desktop(), home + "/A");
  userDirs(home + "/.config", "XDG_DESKTOP_DIR=\"$HOME/B\"\n");
  EXPECT_EQ(folders.Desktop(), home + "/B");
  const std::string tmp = tree.mkdir("t2");
  EXPECT_EQ(folders.Temp(), "/tmp/");
  Set("TMPDIR", tmp);
  EXPECT_EQ(folders.Temp(), tmp + "/");
}

TEST_F(SystemFolders, OtherFoldersAreTheNearestXdgFolderOrEmpty) {
  // Empty while the applications folder does not exist; the same call finds it once it is made
  // below.
  EXPECT_EQ(folders.Programs(), "");
  const std::string apps = tree.mkdir("home/user/.local/share/applications");
  const std::string autostart = tree.mkdir("home/user/.config/autostart");
  const std::string fonts = tree.mkdir("home/user/.local/share/fonts");
  EXPECT_EQ(folders.Programs(), apps);
  EXPECT_EQ(folders.StartMenu(), apps);
  EXPECT_EQ(folders.Startup(), autostart);
  EXPECT_EQ(folders.Fonts(), fonts);
  const std::string data = tree.mkdir("xdgdata/applications");
  // The applications folder under XDG_DATA_HOME now wins over the one in .local/share, which still
  // exists.
  Set("XDG_DATA_HOME", tree / "xdgdata");
  EXPECT_EQ(folders.Programs(), data);
  // These have no counterpart here and stay empty, Config too, although .config exists by now.
  for (const std::string& none :
       {folders.Recent(), folders.SendTo(), folders.Windows(), folders.System(), folders.Device(),
        folders.CommonFiles(), folders.Config(), folders.Media(), folders.ProgramFiles(),
        folders.OldWindows()}) {
    EXPECT_EQ(none, "");
  }
}

}  // namespace
}  // namespace sorvel
