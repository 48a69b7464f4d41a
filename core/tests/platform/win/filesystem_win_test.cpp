/*
 * Runs the real Windows file system service, and the path, copy, delete, list and shell-open
 * helpers above it, against files in a temp folder. The fixture makes its files by direct Win32
 * calls, the code under test then works on them, and the tests read the outcome back either
 * through the service or straight from Windows. Messages and shell requests end in a fake desktop,
 * where they can be counted. The fixtures with rows build on the same temp folder fixture, so each
 * row starts with an empty folder and an empty desktop.
 */
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/filelist.h"
#include "core/fileops.h"
#include "core/inimente.h"
#include "core/paths.h"
#include "core/services/filesystem.h"
#include "core/tests/platform/win/winhelpers.h"
#include "tests/support/fakedesktop.h"
#include "tests/support/tempdir.h"

namespace sorvel {
namespace {

using testing::AttributesOf;
using testing::FakeDesktop;
using testing::SetAttributes;
using testing::TempDir;
using testing::W;

// `got` is worked out while the rows are built, so the path function has already run when the test
// body compares the two strings.
struct NativeRow {
  const char* name;
  std::string got;
  std::string expected;
  // GoogleTest finds this by argument lookup and prints the row's name in place of its raw bytes.
  friend void PrintTo(const NativeRow& r, std::ostream* os) { *os << r.name; }
};

class NativeForm : public ::testing::TestWithParam<NativeRow> {};

TEST_P(NativeForm, IsTheWindowsForm) {
  EXPECT_EQ(GetParam().got, GetParam().expected);
}

// "C:x.m3u" would mean a file in the drive's current folder, so joining to a bare drive spec has
// to add the backslash. The folder of "C:\a.mp3" comes back as "C:" without it, and joining "C:"
// and "a.mp3" gives the full path again.
INSTANTIATE_TEST_SUITE_P(
    Paths, NativeForm,
    ::testing::Values(
        NativeRow{"JoinTurnsADriveSpecIntoItsRoot", path::JoinPath("C:", "x.m3u"), "C:\\x.m3u"},
        NativeRow{"JoinPutsOneBackslash", path::JoinPath("C:\\Music", "a.mp3"), "C:\\Music\\a.mp3"},
        NativeRow{"FolderOfAFileInARoot", path::FolderPart("C:\\a.mp3"), "C:"},
        NativeRow{"DriveOfAPath", path::DrivePart("D:\\Music\\a.mp3"), "D:"},
        NativeRow{"NetworkPathHasNoDrive", path::DrivePart("\\\\nas\\m\\a.mp3"), ""},
        NativeRow{"SlashIsNoSeparator", path::FileNamePart("C:\\a/b.mp3"), "a/b.mp3"},
        NativeRow{"ExtensionKeepsItsCase", path::ExtensionPart("C:\\L.M3U"), "M3U"}),
    [](const auto& info) { return std::string(info.param.name); });

// A drive spec is accepted with or without its backslash, while the POSIX root "/" is no root
// here.
TEST(NativeForm, DriveSpecsAndRoots) {
  EXPECT_EQ(path::kSeparator, '\\');
  EXPECT_TRUE(path::IsDriveSpec("C:"));
  EXPECT_TRUE(path::IsDriveSpec("C:\\"));
  EXPECT_TRUE(path::IsRoot("C:\\"));
  EXPECT_FALSE(path::IsRoot("/"));
}

// A temp folder whose files may carry attributes; they are cleared before the
// folder is removed, since a read-only file cannot be deleted.
class WinFiles : public ::testing::Test {
 protected:
  // The destructor body runs before the members are destroyed, so `dir` still has its folder while
  // the attributes are cleared.
  ~WinFiles() override {
    std::error_code ec;
    // With `ec` given, a folder that cannot be opened yields an end iterator, and the loop runs
    // zero times instead of throwing.
    for (const auto& e : std::filesystem::recursive_directory_iterator(W(dir.path()), ec)) {
      ::SetFileAttributesW(e.path().c_str(), FILE_ATTRIBUTE_NORMAL);
    }
  }
  // A file made with the W calls, so that its name is exactly the UTF-8 given.
  std::string make(const std::string& name, std::string_view bytes, DWORD attributes = 0) {
    const std::string full = dir.path() + "\\" + name;
    // CREATE_ALWAYS empties a file that is already there, so a second call with the same name
    // replaces the content.
    HANDLE h = ::CreateFileW(W(full).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(h, INVALID_HANDLE_VALUE) << full;
    DWORD done = 0;
    ::WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr);
    ::CloseHandle(h);
    // Attributes go on after the content is written and the handle closed; 0 leaves the file as it
    // was created.
    if (attributes) {
      EXPECT_TRUE(SetAttributes(full, attributes));
    }
    // The full path is returned as UTF-8, ready to be passed to the service.
    return full;
  }
  std::string in(const std::string& name) const { return dir.path() + "\\" + name; }

  TempDir dir;
  FileSystem& files = RealFileSystem();
  FakeDesktop desktop;
};

struct AttributeRow {
  const char* name;
  DWORD attributes;
  bool ordinary;
  friend void PrintTo(const AttributeRow& r, std::ostream* os) { *os << r.name; }
};

// WithParamInterface adds only the row; TestWithParam would bring in a second ::testing::Test base
// beside the one from WinFiles.
class FileAttributes : public WinFiles, public ::testing::WithParamInterface<AttributeRow> {};

// Hidden and system files count as missing wherever the program tests for a
// file: the file test itself, the shell open, the settings file and play list
// file loads, and the file lists.
TEST_P(FileAttributes, DecideWhetherAFileCounts) {
  const auto& row = GetParam();
  const std::string file = make("Sorvel.m3u", "a.mp3\r\n", row.attributes);
  // True for every row, hidden ones included. The false results that follow therefore come from
  // the attributes and not from a file that failed to appear.
  EXPECT_TRUE(files.exists(file));
  EXPECT_EQ(files.isOrdinaryFile(file), row.ordinary);
  EXPECT_EQ(ShellOpen(file, desktop, files), row.ordinary);
  // A refused open must stop before the desktop: the count stays 0, not just the return value
  // false.
  EXPECT_EQ(desktop.shellRequests.size(), row.ordinary ? 1u : 0u);
  iniMente store(files);
  EXPECT_EQ(store.iniLoader(file), row.ordinary);
  const std::vector<std::string> listed = ListFiles(RealFileSystem(), dir.path(), "*.m3u");
  EXPECT_EQ(listed.size(), row.ordinary ? 1u : 0u);
}

// Either bit alone, hidden or system, is enough to rule a file out; read-only and archive are not.
INSTANTIATE_TEST_SUITE_P(
    Kinds, FileAttributes,
    ::testing::Values(AttributeRow{"Normal", 0, true},
                      AttributeRow{"ReadOnly", FILE_ATTRIBUTE_READONLY, true},
                      AttributeRow{"Archive", FILE_ATTRIBUTE_ARCHIVE, true},
                      AttributeRow{"Hidden", FILE_ATTRIBUTE_HIDDEN, false},
                      AttributeRow{"System", FILE_ATTRIBUTE_SYSTEM, false},
                      AttributeRow{"HiddenSystem", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM,
                                   false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WinFiles, HiddenFoldersAreLeftOutOfFolderLists) {
  std::filesystem::create_directory(W(in("shown")));
  std::filesystem::create_directory(W(in("secret")));
  ASSERT_TRUE(SetAttributes(in("secret"), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_DIRECTORY));
  // The list holds bare folder names, not full paths.
  EXPECT_EQ(ListSubfolders(RealFileSystem(), dir.path()), std::vector<std::string>{"shown"});
}

// Names go to the file system as UTF-16, never through the ANSI code page:
// Japanese names work under any code page.
TEST_F(WinFiles, JapaneseNamesWorkWhateverTheCodePage) {
  const std::string list = in("曲リスト.m3u");
  ASSERT_TRUE(files.writeFileAtomic(list, "x\r\n"));
  // Asks Windows directly under the UTF-16 name, so a name garbled the same way on writing and
  // reading would still be noticed.
  EXPECT_NE(AttributesOf(list), INVALID_FILE_ATTRIBUTES);
  EXPECT_TRUE(files.isOrdinaryFile(list));
  EXPECT_EQ(files.readFile(list), "x\r\n");

  const std::string song = make("日本語の歌.mp3", "song");
  const std::string copy = in("コピー.mp3");
  EXPECT_EQ(CopyFileWithReport(song, copy, desktop, files), 0);
  EXPECT_EQ(files.readFile(copy), "song");
  // The order counts in this comparison: コ (U+30B3) comes before 日 (U+65E5).
  EXPECT_EQ(ListFiles(RealFileSystem(), dir.path(), "*.mp3"),
            (std::vector<std::string>{"コピー.mp3", "日本語の歌.mp3"}));
  EXPECT_EQ(DeleteOneFile(copy, files), 0);
  EXPECT_EQ(AttributesOf(copy), INVALID_FILE_ATTRIBUTES);
}

TEST_F(WinFiles, NamesThatAreNotTextNameNoFile) {
  make("a.m3u", "old");
  // The length 10 is needed: 5 characters of "a.m3u", the NUL and 4 of ".txt". Without it the
  // string would end at the NUL. A C-style call given this name would also stop there and hit the
  // existing a.m3u.
  const std::string withNul = in(std::string("a.m3u\0.txt", 10));
  EXPECT_FALSE(files.writeFileAtomic(withNul, "new"));
  EXPECT_FALSE(files.isOrdinaryFile(withNul));
  EXPECT_FALSE(files.readFile(withNul));
  // Here true goes with a file that was not removed, as the next line shows; the calls above
  // report their refusal as false.
  EXPECT_TRUE(files.removeFile(withNul));
  EXPECT_EQ(files.readFile(in("a.m3u")), "old");
  // The byte 0xFF cannot occur in UTF-8, so this name has no UTF-16 form.
  EXPECT_FALSE(files.writeFileAtomic(in("bad\xff.m3u"), "new"));
  EXPECT_EQ(ListFiles(RealFileSystem(), dir.path(), ""), std::vector<std::string>{"a.m3u"});
}

// NUL can be opened from any folder and reads as empty, so a successful open alone does not prove
// that there is a file.
TEST_F(WinFiles, DevicesAreNoFiles) {
  EXPECT_FALSE(files.isOrdinaryFile("NUL"));
  EXPECT_FALSE(files.readFile("NUL"));
  EXPECT_FALSE(files.readTail("NUL", 128));
}

struct SameFileRow {
  const char* name;
  bool hardLink;  // otherwise the same name in another letter case
  friend void PrintTo(const SameFileRow& r, std::ostream* os) { *os << r.name; }
};

class CopyOntoItself : public WinFiles, public ::testing::WithParamInterface<SameFileRow> {};

// The texts differ, so a copy is tried; it must fail without harming the file.
TEST_P(CopyOntoItself, FailsAndNeverTruncatesTheFile) {
  const std::string source = make("a.mp3", "the only copy of a song");
  // Windows compares names without regard to case by default, so this path leads to a.mp3 although
  // the text differs.
  std::string target = in("A.MP3");
  if (GetParam().hardLink) {
    target = in("link.mp3");
    // The link has to exist before the copy. From then on both names lead to the same data.
    ASSERT_TRUE(::CreateHardLinkW(W(target).c_str(), W(source).c_str(), nullptr));
  }
  EXPECT_EQ(CopyFileWithReport(source, target, desktop, files), 1);
  // Opening the target for overwriting before comparing the two files would already have emptied
  // the source.
  EXPECT_EQ(files.readFile(source), "the only copy of a song");
  EXPECT_EQ(desktop.messages.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(OtherNames, CopyOntoItself,
                         ::testing::Values(SameFileRow{"LetterCase", false},
                                           SameFileRow{"HardLink", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WinFiles, CopyOfAReadOnlyHiddenSongIsAnOrdinaryDeletableFile) {
  const std::string song = make("cd.mp3", "song", FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
  const std::string copy = in("work.mp3");
  ASSERT_EQ(CopyFileWithReport(song, copy, desktop, files), 0);
  EXPECT_TRUE(files.isOrdinaryFile(copy));
  // Had the copy taken over the read-only and hidden attributes, this second copy and the delete
  // after it would meet a protected file.
  ASSERT_EQ(CopyFileWithReport(song, copy, desktop, files), 0);  // replaced again
  EXPECT_EQ(DeleteOneFile(copy, files), 0);
  EXPECT_EQ(AttributesOf(copy), INVALID_FILE_ATTRIBUTES);
  EXPECT_TRUE(desktop.messages.empty());
}

TEST_F(WinFiles, CopyKeepingTheTargetTakesOnlyAFreeName) {
  const std::string song = make("曲.mp3", "new song");
  const std::string taken = make("taken.mp3", "the user's song");
  // Keep reports the taken name as an error code; in the free case below, false means no error.
  EXPECT_EQ(files.copyFile(song, taken, FileSystem::AtTarget::Keep), std::errc::file_exists);
  EXPECT_EQ(files.readFile(taken), "the user's song");
  EXPECT_FALSE(files.copyFile(song, in("free.mp3"), FileSystem::AtTarget::Keep));
  EXPECT_EQ(files.readFile(in("free.mp3")), "new song");
  EXPECT_EQ(dir.listing(), "free.mp3\ntaken.mp3\n曲.mp3\n");  // no temporary file left
}

TEST_F(WinFiles, InfoKnowsOneFileByTwoNames) {
  const std::string song = make("a.mp3", "12345");
  ASSERT_TRUE(::CreateHardLinkW(W(in("b.mp3")).c_str(), W(song).c_str(), nullptr));
  const auto a = files.info(song);
  // The hard link is looked up in another letter case, so both kinds of second name are tested at
  // once.
  const auto b = files.info(in("B.MP3"));
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->size, 5u);
  EXPECT_TRUE(a->ordinary);
  EXPECT_EQ(a->device, b->device);
  EXPECT_EQ(a->inode, b->inode);
  // Same size and content but another inode: identity does not come from the bytes. The call also
  // creates c.mp3, which the listing below counts.
  EXPECT_NE(a->inode, files.info(make("c.mp3", "12345"))->inode);
  auto names = files.listFolder(dir.path());
  // Sorted first, so that the test does not depend on the order in which the folder is read.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"a.mp3", "b.mp3", "c.mp3"}));
}

// Both leftovers bear names from TempFileName and differ in age, so it is the age that decides
// which one goes.
TEST_F(WinFiles, ASaveRemovesStaleTemporaryFilesOfOurs) {
  const std::string stale = make(TempFileName(7), "left by a killed save");
  const std::string fresh = make(TempFileName(8), "a save running elsewhere");
  // FILE_WRITE_ATTRIBUTES is all that SetFileTime needs.
  HANDLE h = ::CreateFileW(W(stale).c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  // 11,644,473,600 s from 1601 to 1970 plus 946,684,800 s to 2000 make 12,591,158,400 s, times
  // 10,000,000 ticks.
  const ULONGLONG y2000 = 125911584000000000ULL;  // in 100 ns ticks since 1601: long stale
  // FILETIME takes the low 32 bits first, then the high ones. It is passed below as the last-write
  // time; the two null arguments leave the other times alone.
  FILETIME old{static_cast<DWORD>(y2000), static_cast<DWORD>(y2000 >> 32)};
  ::SetFileTime(h, nullptr, nullptr, &old);
  ::CloseHandle(h);
  // The save goes to another name in the same folder, so the cleanup is not tied to the file being
  // saved.
  ASSERT_TRUE(files.writeFileAtomic(in("list.m3u"), "x"));
  EXPECT_EQ(AttributesOf(stale), INVALID_FILE_ATTRIBUTES);
  EXPECT_NE(AttributesOf(fresh), INVALID_FILE_ATTRIBUTES);
}

TEST_F(WinFiles, DeleteOfAReadOnlyFileOrAFolderFailsQuietly) {
  const std::string locked = make("ro.mp3", "x", FILE_ATTRIBUTE_READONLY);
  EXPECT_EQ(DeleteOneFile(locked, files), 5);
  EXPECT_NE(AttributesOf(locked), INVALID_FILE_ATTRIBUTES);
  std::filesystem::create_directory(W(in("folder.mp3")));
  // The folder is named like a song, so its extension cannot be what saves it; it gives the same
  // code as the read-only file.
  EXPECT_EQ(DeleteOneFile(in("folder.mp3"), files), 5);
  EXPECT_NE(AttributesOf(in("folder.mp3")), INVALID_FILE_ATTRIBUTES);
}

TEST_F(WinFiles, ReplacingKeepsHiddenAndLeavesNoTempFile) {
  const std::string ini = make("Sorvel2.ini", "old", FILE_ATTRIBUTE_HIDDEN);
  ASSERT_TRUE(files.writeFileAtomic(ini, "new"));
  EXPECT_EQ(files.readFile(ini), "new");
  EXPECT_TRUE(AttributesOf(ini) & FILE_ATTRIBUTE_HIDDEN);
  // The listing shows hidden files too, as the ini itself proves, so a leftover temporary file
  // would appear here even if hidden.
  EXPECT_EQ(dir.listing(), "Sorvel2.ini\n");
}

TEST_F(WinFiles, AReadOnlyFileIsNotReplaced) {
  const std::string list = make("list.m3u", "old", FILE_ATTRIBUTE_READONLY);
  // The refusal has to leave the old content whole and take its own temporary file away again.
  EXPECT_FALSE(files.writeFileAtomic(list, "new"));
  EXPECT_EQ(files.readFile(list), "old");
  EXPECT_EQ(dir.listing(), "list.m3u\n");
}

TEST_F(WinFiles, ReadTailOfALargeFile) {
  std::string bytes(300000, 'x');
  // Puts "TAG" at offset 299872, 128 bytes before the end, where an ID3v1 tag begins. Three bytes
  // replace three, so the length stays 300000.
  bytes.replace(bytes.size() - 128, 3, "TAG");
  const std::string song = make("big.mp3", bytes);
  auto tail = files.readTail(song, 128);
  ASSERT_TRUE(tail);
  // `size` is that of the whole file, while `bytes` starts at the tail's first byte.
  EXPECT_EQ(tail->size, 300000u);
  EXPECT_EQ(tail->bytes.substr(0, 3), "TAG");
}

}  // namespace
}  // namespace sorvel
