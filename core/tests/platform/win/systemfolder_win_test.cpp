/*
 * Checks the system folder class against the running Windows: the temp folder, the Windows and
 * System folders, the shell folders and six values in the registry. The temp and registry tests
 * change state that outlives a test, the process environment and a machine-wide key, so their
 * fixtures save it in SetUp and put it back in TearDown. Between the two, a test writes a value
 * and reads it through the class, which has to ask Windows anew each time. The registry tests need
 * the right to write below HKEY_LOCAL_MACHINE.
 */
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/services/systemfolder.h"
#include "core/tests/platform/win/winhelpers.h"
#include "tests/support/tempdir.h"

namespace sorvel {
namespace {

using testing::JapaneseCodePage;
using testing::W;

// GetTempPathA reads TMP first; each test sets it and puts the old value back.
class TempFolder : public ::testing::Test {
 protected:
  // An environment variable holds at most 32767 characters, so this buffer has room for the
  // longest one with its NUL.
  void SetUp() override {
    wchar_t old[32768];
    DWORD n = ::GetEnvironmentVariableW(L"TMP", old, 32768);
    // On success `n` is the length without the NUL; a buffer too small would give the size needed
    // instead, and 0 means there was nothing to save.
    if (n > 0 && n < 32768) saved = std::wstring(old, n);
  }
  // A null value deletes the variable, so a TMP that was not there before is gone again
  // afterwards.
  void TearDown() override { ::SetEnvironmentVariableW(L"TMP", saved ? saved->c_str() : nullptr); }
  static void SetTmp(const std::string& utf8) {
    ::SetEnvironmentVariableW(L"TMP", W(utf8).c_str());
  }

  std::optional<std::wstring> saved;
  clsSystemFolder folders;
};

// "C:\aaa...\": exactly `length` characters, the trailing "\" included.
std::string TempPathOfLength(std::size_t length) {
  // 3 characters of "C:\", length - 4 times "a" and the last backslash: for 255 that is 3 + 251 +
  // 1. `length` must be at least 4, or the unsigned subtraction wraps.
  return "C:\\" + std::string(length - 4, 'a') + "\\";
}

struct TempRow {
  const char* name;
  std::string tmp;       // TMP as set
  std::string expected;  // Temp()
  friend void PrintTo(const TempRow& r, std::ostream* os) { *os << r.name; }
};

class TempRule : public TempFolder, public ::testing::WithParamInterface<TempRow> {};

TEST_P(TempRule, FollowsTheBufferRules) {
  // The variable is set for this process only, and GetTempPathA does not check that the folder
  // exists, so the rows can name made-up ones.
  SetTmp(GetParam().tmp);
  EXPECT_EQ(folders.Temp(), GetParam().expected);
}

// 255 characters and the NUL just fill a buffer of 256. A path of 256 would need 257, and the
// answer is then empty, not a path cut short.
INSTANTIATE_TEST_SUITE_P(
    Tmp, TempRule,
    ::testing::Values(TempRow{"OrdinaryFolderGetsItsSeparator", "C:\\Temp\\sorvel",
                              "C:\\Temp\\sorvel\\"},
                      TempRow{"SeparatorNotDoubled", "C:\\Temp\\", "C:\\Temp\\"},
                      TempRow{"DriveRootKeepsItsSeparator", "C:\\", "C:\\"},
                      TempRow{"FitsIn255Characters", TempPathOfLength(255), TempPathOfLength(255)},
                      TempRow{"TooLongFor256Buffer", TempPathOfLength(256), ""},
                      TempRow{"FarTooLong", TempPathOfLength(300), ""}),
    [](const auto& info) { return std::string(info.param.name); });

// One object is asked twice, so an answer kept from the first call would show up in the second.
TEST_F(TempFolder, EveryReadAsksAfresh) {
  SetTmp("C:\\one");
  EXPECT_EQ(folders.Temp(), "C:\\one\\");
  SetTmp("C:\\two");
  EXPECT_EQ(folders.Temp(), "C:\\two\\");
}

TEST_F(TempFolder, AnsiAnswerComesBackAsUtf8) {
  if (!JapaneseCodePage()) GTEST_SKIP() << "needs the Japanese code page";
  SetTmp("C:\\一時フォルダ");
  EXPECT_EQ(folders.Temp(), "C:\\一時フォルダ\\");
}

TEST(SystemFolderPaths, WindowsAndSystemFolders) {
  clsSystemFolder folders;
  const std::string windows = folders.Windows();
  const std::string system = folders.System();
  // Must stop the test if it fails, since the next lines index into the string.
  ASSERT_GE(windows.size(), 3u);
  EXPECT_EQ(windows[1], ':');
  EXPECT_NE(windows.back(), '\\');
  // Finding the prefix at position 0 proves that System lies below Windows; the added backslash
  // keeps a sibling such as "C:\Windows2" from matching.
  EXPECT_EQ(system.rfind(windows + "\\", 0), 0u) << system;
  EXPECT_NE(system.back(), '\\');
}

using Getter = std::string (clsSystemFolder::*)() const;

struct ShellRow {
  const char* name;
  Getter get;
  friend void PrintTo(const ShellRow& r, std::ostream* os) { *os << r.name; }
};

class ShellFolder : public ::testing::TestWithParam<ShellRow> {};

// Desktop and Personal are what the programs read; every shell folder is a
// drive path without a trailing separator.
TEST_P(ShellFolder, IsAnExistingFolderWithoutTrailingSeparator) {
  clsSystemFolder folders;
  // Calls the getter that the row names by member pointer, so one test body serves all rows.
  const std::string folder = (folders.*GetParam().get)();
  // Fatal on purpose: folder[1] and back() need a string that is not empty.
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder[1], ':') << folder;
  EXPECT_NE(folder.back(), '\\') << folder;
  const DWORD a = testing::AttributesOf(folder);
  // INVALID_FILE_ATTRIBUTES has all bits set, the directory bit among them, so a missing folder
  // would pass if the bit alone were tested.
  EXPECT_TRUE(a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY)) << folder;
}

INSTANTIATE_TEST_SUITE_P(Csidl, ShellFolder,
                         ::testing::Values(ShellRow{"Desktop", &clsSystemFolder::Desktop},
                                           ShellRow{"Personal", &clsSystemFolder::Personal},
                                           ShellRow{"Favorites", &clsSystemFolder::Favorites},
                                           ShellRow{"Programs", &clsSystemFolder::Programs},
                                           ShellRow{"StartMenu", &clsSystemFolder::StartMenu},
                                           ShellRow{"Fonts", &clsSystemFolder::Fonts}),
                         [](const auto& info) { return std::string(info.param.name); });

// The six registry values: each test writes the values it needs into the key
// and puts the key back as it was.
class RegistryFolders : public ::testing::Test {
 protected:
  static constexpr const wchar_t* kKey = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
  // Only these names are saved and restored. A test that writes another value under the key would
  // leave it changed on the machine.
  static constexpr const wchar_t* kNames[] = {L"DevicePath", L"CommonFilesDir",  L"ConfigPath",
                                              L"MediaPath",  L"ProgramFilesDir", L"OldWinDir"};
  // One value as found before the test. Type and raw bytes are kept, so it goes back exactly,
  // whatever its type; `present` false means that it has to be deleted again.
  struct Saved {
    const wchar_t* name;
    bool present = false;
    DWORD type = REG_NONE;
    std::vector<BYTE> data;
  };

  void SetUp() override {
    // Query access is for saving, set access for writing and deleting. If the open fails,
    // GoogleTest skips the test body but still calls TearDown, which then finds nothing saved to
    // put back.
    ASSERT_EQ(::RegOpenKeyExW(HKEY_LOCAL_MACHINE, kKey, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &key),
              ERROR_SUCCESS);
    for (const wchar_t* name : kNames) {
      Saved s;
      s.name = name;
      DWORD size = 0;
      // The first query, without a buffer, gives the type and the size in bytes; the second
      // fetches the data into a buffer of that size.
      if (::RegQueryValueExW(key, name, nullptr, &s.type, nullptr, &size) == ERROR_SUCCESS) {
        s.data.resize(size);
        s.present =
            ::RegQueryValueExW(key, name, nullptr, &s.type, s.data.data(), &size) == ERROR_SUCCESS;
      }
      saved.push_back(s);
    }
  }
  // Also undoes values that a test created: those not present before are deleted, not left empty.
  void TearDown() override {
    for (const auto& s : saved) {
      if (s.present) {
        ::RegSetValueExW(key, s.name, 0, s.type, s.data.data(), static_cast<DWORD>(s.data.size()));
      } else {
        ::RegDeleteValueW(key, s.name);
      }
    }
    ::RegCloseKey(key);
  }

  // The size is in bytes and includes the terminator: "C:\dev" has 6 characters, so (6 + 1) * 2 =
  // 14 bytes. A failed ASSERT leaves only this helper; the calling test goes on.
  void setText(const wchar_t* name, const std::string& utf8, DWORD type = REG_SZ) {
    const std::wstring w = W(utf8);
    ASSERT_EQ(::RegSetValueExW(key, name, 0, type, reinterpret_cast<const BYTE*>(w.c_str()),
                               static_cast<DWORD>((w.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
  }
  // The result is ignored, so removing a value that is not there is fine.
  void remove(const wchar_t* name) { ::RegDeleteValueW(key, name); }

  HKEY key = nullptr;
  std::vector<Saved> saved;
  clsSystemFolder folders;
};

// Six different texts, all written before the first read, so a getter that reads its neighbour's
// value is caught.
TEST_F(RegistryFolders, EachPropertyReadsItsOwnValue) {
  setText(L"DevicePath", "C:\\dev");
  setText(L"CommonFilesDir", "C:\\common");
  setText(L"ConfigPath", "C:\\config");
  setText(L"MediaPath", "C:\\media");
  setText(L"ProgramFilesDir", "C:\\programs");
  setText(L"OldWinDir", "C:\\old");
  EXPECT_EQ(folders.Device(), "C:\\dev");
  EXPECT_EQ(folders.CommonFiles(), "C:\\common");
  EXPECT_EQ(folders.Config(), "C:\\config");
  EXPECT_EQ(folders.Media(), "C:\\media");
  EXPECT_EQ(folders.ProgramFiles(), "C:\\programs");
  EXPECT_EQ(folders.OldWindows(), "C:\\old");
}

TEST_F(RegistryFolders, EnvironmentReferencesStayUnexpanded) {
  // REG_EXPAND_SZ invites expansion, yet the text has to come back with its percent signs, just
  // like the plain REG_SZ below.
  setText(L"MediaPath", "%SystemRoot%\\Media", REG_EXPAND_SZ);
  setText(L"DevicePath", "%SystemRoot%\\inf;C:\\drivers", REG_SZ);
  EXPECT_EQ(folders.Media(), "%SystemRoot%\\Media");
  EXPECT_EQ(folders.Device(), "%SystemRoot%\\inf;C:\\drivers");
}

TEST_F(RegistryFolders, MissingValueIsEmptyAndLeavesNoKeyOpen) {
  remove(L"ConfigPath");
  EXPECT_EQ(folders.Config(), "");
  // Counted after the first read, so a handle that is opened once and kept is already in `before`.
  DWORD before = 0, after = 0;
  ASSERT_TRUE(::GetProcessHandleCount(::GetCurrentProcess(), &before));
  // 400 reads in all, of a missing value and of ProgramFilesDir; one key left open per read would
  // raise the count by hundreds.
  for (int i = 0; i < 200; ++i) {
    folders.Config();
    folders.ProgramFiles();
  }
  ASSERT_TRUE(::GetProcessHandleCount(::GetCurrentProcess(), &after));
  EXPECT_EQ(after, before);
}

// The limit is 256 characters with the NUL: 3 + 252 = 255 fits, 3 + 253 = 256 does not and gives
// an empty answer.
TEST_F(RegistryFolders, ValueMustFitTheBufferWithItsTerminator) {
  setText(L"DevicePath", "C:\\" + std::string(252, 'd'));  // 255 characters
  EXPECT_EQ(folders.Device(), "C:\\" + std::string(252, 'd'));
  setText(L"DevicePath", "C:\\" + std::string(253, 'd'));  // 256: no room for the NUL
  EXPECT_EQ(folders.Device(), "");
}

TEST_F(RegistryFolders, ANumberIsNoFolder) {
  // In memory the number is the bytes 41 00 00 00, that is "A" and a terminator, so only the
  // value's type tells it from text.
  const DWORD number = 0x41;  // would read as "A"
  ASSERT_EQ(::RegSetValueExW(key, L"OldWinDir", 0, REG_DWORD,
                             reinterpret_cast<const BYTE*>(&number), sizeof number),
            ERROR_SUCCESS);
  EXPECT_EQ(folders.OldWindows(), "");
}

TEST_F(RegistryFolders, JapaneseValueThroughTheAnsiCall) {
  if (!JapaneseCodePage()) GTEST_SKIP() << "needs the Japanese code page";
  setText(L"CommonFilesDir", "C:\\共通ファイル");
  EXPECT_EQ(folders.CommonFiles(), "C:\\共通ファイル");
}

TEST_F(RegistryFolders, EveryReadAsksAfresh) {
  setText(L"MediaPath", "C:\\a");
  EXPECT_EQ(folders.Media(), "C:\\a");
  setText(L"MediaPath", "C:\\b");
  EXPECT_EQ(folders.Media(), "C:\\b");
}

}  // namespace
}  // namespace sorvel
