/*
 * Checks three file helpers: a copy that reports failure through one message box, a delete that
 * answers with a code, and an open request passed to the desktop's shell. The tests hand the
 * helpers a fake desktop and a file system that counts operations and can be told to fail the next
 * one, then compare the return value with what is left on disk and what the desktop recorded. Real
 * faults such as links and size limits are used where the state of the disk after a failure
 * matters; these tests are not built on Windows.
 */
#include "core/fileops.h"

#ifndef _WIN32
#include <sys/resource.h>
#endif

#include <csignal>
#include <filesystem>

#include <gtest/gtest.h>

#include "tests/support/fakedesktop.h"
#include "tests/support/faultyfs.h"
#include "tests/support/tempdir.h"

namespace sorvel {
namespace {

using testing::FakeDesktop;
using testing::FaultyFileSystem;
using testing::TempDir;
using Op = FaultyFileSystem::Op;

// GoogleTest builds a new fixture object for each test, so recorded messages, operation counts and
// armed failures never carry over from one test to the next.
class FileOps : public ::testing::Test {
 protected:
  TempDir dir;
  FakeDesktop desktop;
  FaultyFileSystem files;
};

TEST_F(FileOps, CopySucceedsSilentlyAndReplacesTarget) {
  const std::string source = dir.write("a.mp3", "song");
  // The old target is longer than the source, so bytes left over from it would show in the
  // comparison below.
  const std::string target = dir.write("work/a.mp3", "older copy of a song");
  EXPECT_EQ(CopyFileWithReport(source, target, desktop, files), 0);
  EXPECT_EQ(TempDir::read(target), "song");
  EXPECT_TRUE(desktop.messages.empty());
}

TEST_F(FileOps, CopyOntoTheSameTextCopiesNothingEvenWithoutAFile) {
  // Neither path exists, so the 0 can only come from comparing the two texts, not from a copy that
  // worked.
  EXPECT_EQ(CopyFileWithReport(dir / "none.mp3", dir / "none.mp3", desktop, files), 0);
  EXPECT_EQ(files.count(Op::CopyFile), 0);
  EXPECT_TRUE(desktop.messages.empty());
}

TEST_F(FileOps, CopyComparesTextsExactly) {
  // Another letter case is another text: a copy is tried, and fails here.
  EXPECT_EQ(CopyFileWithReport(dir / "A.mp3", dir / "a.mp3", desktop, files), 1);
  // The count tells a copy that was tried and failed from one refused before it began.
  EXPECT_EQ(files.count(Op::CopyFile), 1);
}

// Symbolic links need a privilege on Windows; the Windows tests use other names
// of one file there (letter case, hard links).
#ifndef _WIN32
TEST_F(FileOps, CopyOntoTheSameFileByAnotherNameNeverTruncatesIt) {
  const std::string source = dir.write("a.mp3", "the only copy of a song");
  const std::string link = dir / "link.mp3";
  // The two paths differ as texts but lead to one file. Opening the link for writing with
  // truncation would empty the source before a byte of it was read.
  std::filesystem::create_symlink(source, link);
  EXPECT_EQ(CopyFileWithReport(source, link, desktop, files), 1);
  EXPECT_EQ(TempDir::read(source), "the only copy of a song");
  EXPECT_EQ(desktop.messages.size(), 1u);
}
#endif

// Each row sets exactly one flag, so a failure of the test points to a single cause.
struct CopyFailure {
  const char* name;
  bool missingSource;
  bool missingFolder;
  bool diskFull;
  friend void PrintTo(const CopyFailure& r, std::ostream* os) { *os << r.name; }
};

// FileOps already derives from ::testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class CopyFails : public FileOps, public ::testing::WithParamInterface<CopyFailure> {};

TEST_P(CopyFails, ShowsTheMessageAndReturnsOne) {
  const auto& row = GetParam();
  std::string source = row.missingSource ? dir / "none.mp3" : dir.write("a.mp3", "song");
  std::string target = row.missingFolder ? dir / "gone/a.mp3" : dir / "copy.mp3";
  // In this row the source and the target's folder both exist, so the armed failure is the only
  // thing that can stop the copy.
  if (row.diskFull) files.failNext(Op::CopyFile);
  EXPECT_EQ(CopyFileWithReport(source, target, desktop, files), 1);
  // This must be an ASSERT: the lines below look at the last message, which has to exist.
  ASSERT_EQ(desktop.messages.size(), 1u);
  const auto& m = desktop.lastMessage();
  EXPECT_EQ(m.text, "ファイルコピー時に何らかのエラーが発生。");
  EXPECT_EQ(m.title, "エラートラップルーチン");
  EXPECT_EQ(m.icon, MsgIcon::Information);
  EXPECT_EQ(m.buttons, MsgButtons::Ok);
}

// The last argument turns each row's name into the test's suffix, so names must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Causes, CopyFails,
                         ::testing::Values(CopyFailure{"SourceMissing", true, false, false},
                                           CopyFailure{"TargetFolderMissing", false, true, false},
                                           CopyFailure{"DiskFull", false, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

#ifndef _WIN32
// A file size limit makes the kernel refuse the copy's writes part-way, as a
// full disk would; it works for root too.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    // By default SIGXFSZ ends the process. Ignored, it lets the write fail with an error the copy
    // can handle, so this has to come before the limit is lowered.
    m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &m_old);
    rlimit limit = m_old;
    // Only the soft limit goes down. The hard limit stays, since a process without privileges
    // could not raise it again in the destructor.
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    // The limit goes back up before the handler returns, so the signal's default action is never
    // in force under the low limit.
    setrlimit(RLIMIT_FSIZE, &m_old);
    std::signal(SIGXFSZ, m_oldHandler);
  }

 private:
  rlimit m_old{};
  void (*m_oldHandler)(int);
};

TEST_F(FileOps, CopyFailingPartWayLeavesNoHalfCopy) {
  const std::string source = dir.write("a.mp3", std::string(std::size_t{256} * 1024, 'x'));
  const std::string target = dir / "copy.mp3";
  {
    // The source has 262144 bytes, so the copy hits the limit after the first 4096. The inner
    // block lifts the limit before the checks, which leaves the test program's own output
    // unrestricted.
    FileSizeLimit limit(4096);
    EXPECT_EQ(CopyFileWithReport(source, target, desktop, files), 1);
  }
  EXPECT_FALSE(std::filesystem::exists(target));
  EXPECT_EQ(desktop.messages.size(), 1u);
}

TEST_F(FileOps, CopyFailingPartWayLeavesTheOldFileWholeAndNoTemporaryFile) {
  const std::string source = dir.write("a.mp3", std::string(std::size_t{256} * 1024, 'x'));
  const std::string target = dir.write("work/a.mp3", "the earlier, whole copy");
  {
    FileSizeLimit limit(4096);
    EXPECT_EQ(CopyFileWithReport(source, target, desktop, files), 1);
  }
  EXPECT_EQ(TempDir::read(target), "the earlier, whole copy");
  int entries = 0;
  // The source lies outside "work", so the old target is the one entry expected; a temporary file
  // left beside it would make two.
  for (const auto& e : std::filesystem::directory_iterator(dir / "work")) entries += e.exists();
  EXPECT_EQ(entries, 1);  // no temporary file left
}

TEST_F(FileOps, CopyReplacesAPlantedLinkWithoutWritingThroughIt) {
  const std::string victim = dir.write("victim.txt", "precious");
  const std::string source = dir.write("a.mp3", "song");
  const std::string target = dir / "work.mp3";
  // Unlike the link test above, the link leads to a third file, not to the source, so the copy
  // must succeed. It has to replace the link itself, as writing through it would overwrite the
  // victim.
  std::filesystem::create_symlink(victim, target);
  EXPECT_EQ(CopyFileWithReport(source, target, desktop, files), 0);
  EXPECT_EQ(TempDir::read(victim), "precious");
  EXPECT_EQ(TempDir::read(target), "song");
  EXPECT_FALSE(std::filesystem::is_symlink(target));
}
#endif

TEST_F(FileOps, DeleteGivesZeroOrFiveSilently) {
  const std::string file = dir.write("a.mp3", "x");
  EXPECT_EQ(DeleteOneFile(file, files), 0);
  EXPECT_FALSE(std::filesystem::exists(file));
  // The file is already gone: a missing file and a refused removal both give 5.
  EXPECT_EQ(DeleteOneFile(file, files), 5);
  const std::string locked = dir.write("b.mp3", "x");
  files.failNext(Op::RemoveFile);
  EXPECT_EQ(DeleteOneFile(locked, files), 5);
  EXPECT_TRUE(std::filesystem::exists(locked));
  EXPECT_TRUE(desktop.messages.empty());
}

TEST_F(FileOps, ShellOpenAsksTheDesktopInTheBackground) {
  const std::string list = dir.write("Sorvel.m3u", "a\r\n");
  EXPECT_TRUE(ShellOpen(list, desktop, files));
  ASSERT_EQ(desktop.shellRequests.size(), 1u);
  EXPECT_EQ(desktop.shellRequests[0].target, list);
  EXPECT_EQ(desktop.shellRequests[0].show, ShowCommand::NoActivate);
  // The file still exists, so the false below can only be the shell's own refusal passed on.
  desktop.shellAccepts = false;
  EXPECT_FALSE(ShellOpen(list, desktop, files));
}

TEST_F(FileOps, ShellOpenOfNoOrdinaryFileNeverCallsTheShell) {
  EXPECT_FALSE(ShellOpen(dir / "none.m3u", desktop, files));
  // A folder with a playlist's extension shows that the check looks at the kind of entry, not at
  // its name.
  EXPECT_FALSE(ShellOpen(dir.mkdir("folder.m3u"), desktop, files));
  EXPECT_TRUE(desktop.shellRequests.empty());
  EXPECT_TRUE(desktop.messages.empty());
}

}  // namespace
}  // namespace sorvel
