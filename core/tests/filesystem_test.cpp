/*
 * Runs the real file system behind the FileSystem interface on a temporary folder: atomic writes,
 * reads, copies, listings, temporary names and removal. Success reads differently by method:
 * writeFileAtomic returns true, while copyFile and removeFile return an error that is false when
 * all went well, so EXPECT_FALSE on a copy means it worked. Reads and info give an optional-like
 * result that is empty on failure. Many tests finish with the folder's listing, because a save or
 * copy goes through a temporary file that must be gone afterwards, whether the work succeeded or
 * not.
 */
#include "core/services/filesystem.h"

#ifndef _WIN32
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <vector>

#include <utility>

#include <gtest/gtest.h>

#include "tests/support/tempdir.h"

namespace sorvel {
namespace {

using testing::TempDir;
namespace fs = std::filesystem;
constexpr auto Replace = FileSystem::AtTarget::Replace;
constexpr auto Keep = FileSystem::AtTarget::Keep;

// RealFileSystem() hands out a reference, so the tests are kept apart by their own folders and not
// by separate file system objects.
class RealFs : public ::testing::Test {
 protected:
  TempDir dir;
  FileSystem& files = RealFileSystem();
};

TEST_F(RealFs, WriteAtomicCreatesAndReplacesWholeFile) {
  const std::string target = dir / "list.m3u";
  ASSERT_TRUE(files.writeFileAtomic(target, "first version, long\r\n"));
  EXPECT_EQ(TempDir::read(target), "first version, long\r\n");
  // The second text is shorter on purpose: written over the first in place it would leave "short
  // version, long".
  ASSERT_TRUE(files.writeFileAtomic(target, "short"));
  EXPECT_EQ(TempDir::read(target), "short");
  EXPECT_EQ(dir.listing(), "list.m3u\n");  // no temp file left behind
}

// Links, modes and FIFOs as POSIX has them; the Windows build tests its own
// attributes and device names instead.
#ifndef _WIN32
TEST_F(RealFs, WriteAtomicReplacesAPlantedLinkAndNeverWritesThroughIt) {
  const std::string victim = dir.write("victim.txt", "precious");
  const std::string target = dir / "Sorvel.m3u";
  fs::create_symlink(victim, target);
  // On POSIX a rename onto a link replaces the link itself, while opening the name for writing
  // would follow it to victim.txt.
  ASSERT_TRUE(files.writeFileAtomic(target, "new"));
  EXPECT_EQ(TempDir::read(victim), "precious");
  EXPECT_FALSE(fs::is_symlink(target));
  EXPECT_EQ(TempDir::read(target), "new");
}

TEST_F(RealFs, WriteAtomicReplacesADanglingLinkWithoutCreatingItsTarget) {
  const std::string target = dir / "Sorvel.m3u";
  fs::create_symlink(dir / "elsewhere.txt", target);
  // Opening the dangling name with permission to create would make elsewhere.txt, so its absence
  // below shows the link was not followed.
  ASSERT_TRUE(files.writeFileAtomic(target, "new"));
  EXPECT_FALSE(fs::exists(dir / "elsewhere.txt"));
  EXPECT_EQ(TempDir::read(target), "new");
}
#endif

TEST_F(RealFs, WriteAtomicFailureLeavesNoTempFileAndTheOldContent) {
  // A folder at the name cannot be replaced by a file: the rename fails after
  // the temp file was written.
  dir.mkdir("taken");
  EXPECT_FALSE(files.writeFileAtomic(dir / "taken", "bytes"));
  EXPECT_TRUE(fs::is_directory(dir / "taken"));
  EXPECT_EQ(dir.listing(), "taken\n");
  // Here the folder itself is missing; the unchanged listing shows that a failed write does not
  // create it on the way.
  EXPECT_FALSE(files.writeFileAtomic(dir / "missing-folder/x.ini", "bytes"));
  EXPECT_EQ(dir.listing(), "taken\n");
}

TEST_F(RealFs, WriteAtomicLeavesAReadOnlyFileAlone) {
  // The folder would allow the rename; the file's own mark must win, as a
  // read-only settings file or play list is one the user protected.
  const std::string target = dir.write("Sorvel2.ini", "old");
  fs::permissions(target, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_FALSE(files.writeFileAtomic(target, "new"));
  // With the write permission back, the same call succeeds below, which shows that the mark alone
  // caused the refusal.
  fs::permissions(target, fs::perms::owner_write, fs::perm_options::add);
  EXPECT_EQ(TempDir::read(target), "old");
  EXPECT_EQ(dir.listing(), "Sorvel2.ini\n");
  EXPECT_TRUE(files.writeFileAtomic(target, "new"));
  EXPECT_EQ(TempDir::read(target), "new");
}

#ifndef _WIN32
TEST_F(RealFs, WriteAtomicKeepsTheModeOfTheFileItReplaces) {
  const std::string target = dir.write("s.ini", "old");
  // 0640 is neither the 0644 a new file commonly gets nor the 0600 of a private temporary file, so
  // it has to be carried over from the old file. Setting it by chmod keeps the umask out of it.
  ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
  ASSERT_TRUE(files.writeFileAtomic(target, "new"));
  // The word struct is needed, because the function stat hides the type of the same name.
  struct stat st;
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  // The mask drops the file type bits and leaves the permissions.
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}
#endif

TEST_F(RealFs, ReadTailGivesTheLastBytesAndTheSize) {
  const std::string file = dir.write("a.mp3", "0123456789");
  auto tail = files.readTail(file, 4);
  ASSERT_TRUE(tail);
  // The size is that of the whole file, not the number of bytes returned: 10 here, with 4 bytes
  // read.
  EXPECT_EQ(tail->size, 10u);
  EXPECT_EQ(tail->bytes, "6789");
  // Asking for more than the file holds is no failure; all 10 bytes come back.
  auto whole = files.readTail(file, 128);
  ASSERT_TRUE(whole);
  EXPECT_EQ(whole->bytes, "0123456789");
  EXPECT_FALSE(files.readTail(dir / "none.mp3", 4));
  EXPECT_FALSE(files.readTail(dir.path(), 4));
}

#ifndef _WIN32
TEST_F(RealFs, ReadsRefuseFifosWithoutBlocking) {
  const std::string fifo = dir / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Opening a FIFO for reading waits for a writer, and none ever comes here, so a plain open would
  // show up as a test that hangs.
  EXPECT_FALSE(files.readFile(fifo));
  EXPECT_FALSE(files.readTail(fifo, 128));
  EXPECT_FALSE(files.isOrdinaryFile(fifo));
}
#endif

TEST_F(RealFs, ReadFileWholeOrNothing) {
  std::string big(200000, '\0');
  // As 7 is odd, i * 7 passes through all 256 byte values, NUL and line ends among them, so
  // stopping at a NUL or converting line ends would be noticed.
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7);
  const std::string file = dir.write("big.bin", big);
  EXPECT_EQ(files.readFile(file), big);
  // An empty file gives an empty string, which is a result; a missing file gives none.
  EXPECT_EQ(files.readFile(dir.write("empty", "")), std::string());
  EXPECT_FALSE(files.readFile(dir / "none"));
  EXPECT_FALSE(files.readFile(dir.path()));
}

TEST_F(RealFs, KindsOfThings) {
  const std::string file = dir.write("f.mp3", "x");
  EXPECT_TRUE(files.isOrdinaryFile(file));
  EXPECT_FALSE(files.isFolder(file));
  EXPECT_TRUE(files.isFolder(dir.path()));
  EXPECT_FALSE(files.isOrdinaryFile(dir.path()));
  EXPECT_TRUE(files.exists(dir.path()));
  EXPECT_FALSE(files.exists(dir / "none"));
}

TEST_F(RealFs, CopyReplacesTargetAndReportsMissingSource) {
  const std::string source = dir.write("a.mp3", "new song");
  const std::string target = dir.write("b.mp3", "an old and longer song");
  EXPECT_FALSE(files.copyFile(source, target, Replace));
  EXPECT_EQ(TempDir::read(target), "new song");
  EXPECT_TRUE(files.copyFile(dir / "none.mp3", dir / "c.mp3", Replace));
  // A copy without a source must not leave an empty target behind.
  EXPECT_FALSE(fs::exists(dir / "c.mp3"));
  EXPECT_TRUE(files.copyFile(source, dir / "no-folder/c.mp3", Replace));
}

TEST_F(RealFs, CopyKeepingTheTargetTakesOnlyAFreeName) {
  const std::string source = dir.write("a.mp3", "new song");
  const std::string taken = dir.write("b.mp3", "the user's song");
  // The exact error matters: it lets a caller tell a taken name, where another name may do, from a
  // copy that failed for other reasons.
  EXPECT_EQ(files.copyFile(source, taken, Keep), std::errc::file_exists);
  EXPECT_EQ(TempDir::read(taken), "the user's song");
  EXPECT_FALSE(files.copyFile(source, dir / "c.mp3", Keep));
  EXPECT_EQ(TempDir::read(dir / "c.mp3"), "new song");
  EXPECT_EQ(dir.listing(), "a.mp3\nb.mp3\nc.mp3\n");  // no temporary file left
}

#ifndef _WIN32  // the Windows file system copies whole and tells only of the end
// Three copying steps' worth (8 MiB each), so a stop can come between them.
std::string BigSong() {
  // 20 MiB makes steps of 8, 8 and 4 MiB.
  std::string bytes(20u << 20, '\0');
  // The first byte of each 4096-byte page gets the page number modulo 256, so neighbouring pages
  // differ and a shifted page would show in the comparison.
  for (std::size_t i = 0; i < bytes.size(); i += 4096) bytes[i] = static_cast<char>(i >> 12);
  return bytes;
}

TEST_F(RealFs, CopyWithProgressTellsHowFarUpToTheWhole) {
  const std::string song = BigSong();
  const std::string source = dir.write("a.mp3", song);
  std::vector<std::uint64_t> copied;
  const auto error = files.copyFileWithProgress(source, dir / "b.mp3", Keep,
                                                [&](std::uint64_t n, std::uint64_t total) {
                                                  EXPECT_EQ(total, song.size());
                                                  copied.push_back(n);
                                                  // True lets the copy go on; false would stop it.
                                                  return true;
                                                });
  EXPECT_FALSE(error);
  EXPECT_EQ(TempDir::read(dir / "b.mp3"), song);
  // A lower bound, so that smaller steps with more reports would pass as well. The sorted check
  // likewise allows the same number twice.
  ASSERT_GE(copied.size(), 3u);
  EXPECT_TRUE(std::is_sorted(copied.begin(), copied.end()));
  EXPECT_EQ(copied.back(), song.size());
}

// A stop leaves what a failed copy leaves: no half file, no temporary file,
// the old target as it was.
TEST_F(RealFs, CopyStoppedMidwayLeavesNoHalfFile) {
  const std::string source = dir.write("a.mp3", BigSong());
  const std::string old = dir.write("old.mp3", "the old copy");
  int calls = 0;
  // The first call gives 1 < 2 and goes on, the second gives 2 < 2 and stops, so some bytes are
  // already copied when the stop comes.
  const auto stopAtOnce = [&](std::uint64_t, std::uint64_t) { return ++calls < 2; };
  EXPECT_EQ(files.copyFileWithProgress(source, dir / "new.mp3", Keep, stopAtOnce),
            std::errc::operation_canceled);
  // The lambda holds calls by reference. Without the reset the next copy would count 3 and stop at
  // its first report.
  calls = 0;
  EXPECT_EQ(files.copyFileWithProgress(source, old, Replace, stopAtOnce),
            std::errc::operation_canceled);
  EXPECT_EQ(TempDir::read(old), "the old copy");
  EXPECT_EQ(dir.listing(), "a.mp3\nold.mp3\n");
}
#endif

TEST_F(RealFs, InfoTellsOneFileFromAnother) {
  const std::string a = dir.write("a.mp3", "12345");
  // Same size and same bytes as the first file, so only the inode can tell them apart.
  const std::string b = dir.write("b.mp3", "12345");
  const auto ia = files.info(a);
  const auto ib = files.info(b);
  ASSERT_TRUE(ia && ib);
  EXPECT_EQ(ia->size, 5u);
  EXPECT_TRUE(ia->ordinary);
  EXPECT_TRUE(ia->ours);
  EXPECT_NE(ia->inode, ib->inode);
  EXPECT_FALSE(files.info(dir / "none"));
  // Info answers for a folder too, where readFile and readTail refuse; it only does not call it
  // ordinary.
  EXPECT_FALSE(files.info(dir.path())->ordinary);
  std::vector<std::string> names = files.listFolder(dir.path());
  // The order in which a folder gives its entries is not specified, so names are sorted before
  // comparing.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"a.mp3", "b.mp3"}));
  // An empty result stands for a failure as well as for an empty folder here; list() has an error
  // field to tell them apart.
  EXPECT_TRUE(files.listFolder(dir / "none").empty());
}

TEST_F(RealFs, ListingTellsKindsAndAnEmptyFolderFromAFailure) {
  dir.mkdir("empty");
  const FileSystem::Listing empty = files.list(dir / "empty");
  EXPECT_FALSE(empty.error);
  EXPECT_TRUE(empty.entries.empty());
  EXPECT_TRUE(files.list(dir / "none").error);
  // A plain file is an error too, although it exists.
  EXPECT_TRUE(files.list(dir.write("plain", "")).error);

  dir.write("full/song.mp3", "x");
  dir.mkdir("full/sub");
  std::vector<std::pair<std::string, FileSystem::Kind>> expected{
      {"song.mp3", FileSystem::Kind::File}, {"sub", FileSystem::Kind::Folder}};
#ifndef _WIN32  // a symbolic link needs a privilege on Windows
  // A link is listed by the kind of what it points to: tosub as a folder, tosong as a file. The
  // target of broken does not exist, so it is neither.
  std::filesystem::create_directory_symlink(dir / "full/sub", dir / "full/tosub");
  std::filesystem::create_symlink(dir / "full/song.mp3", dir / "full/tosong");
  std::filesystem::create_symlink(dir / "full/gone", dir / "full/broken");
  expected.insert(expected.end(), {{"tosub", FileSystem::Kind::Folder},
                                   {"tosong", FileSystem::Kind::File},
                                   {"broken", FileSystem::Kind::Other}});
#endif
  const FileSystem::Listing full = files.list(dir / "full");
  EXPECT_FALSE(full.error);
  std::vector<std::pair<std::string, FileSystem::Kind>> got;
  for (const FileSystem::Entry& e : full.entries) got.emplace_back(e.name, e.kind);
  std::sort(got.begin(), got.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(got, expected);
}

TEST_F(RealFs, TemporaryNamesAreRecognisable) {
  EXPECT_TRUE(IsTempFileName(TempFileName(0)));
  // The largest 64-bit number fills all 16 hexadecimal digits, while 0 above must be padded to
  // that length to be recognised.
  EXPECT_TRUE(IsTempFileName(TempFileName(~std::uint64_t{0})));
  // Each name but the last is one change away from a good one: a letter that is no hexadecimal
  // digit, upper case, a cut ending, no leading dot, 15 digits instead of 16.
  for (const char* name : {".sorvel-0123456789abcdeg.tmp", ".sorvel-0123456789ABCDEF.tmp",
                           ".sorvel-0123456789abcdef.tm", "sorvel-0123456789abcdef.tmp",
                           ".sorvel-0123456789abcde.tmp", "a.mp3"}) {
    EXPECT_FALSE(IsTempFileName(name)) << name;
  }
}

TEST_F(RealFs, ASaveRemovesStaleTemporaryFilesOfOursOnly) {
  const std::string stale = dir.write(TempFileName(7), "left by a killed save");
  const std::string fresh = dir.write(TempFileName(8), "a save running elsewhere");
  const std::string alike = dir.write(".sorvel-mine.tmp", "the user's");
  // Moves the file's time back one hour. Age decides what is stale, because a fresh temporary file
  // may belong to a save that is still running in another process.
  fs::last_write_time(stale, fs::last_write_time(stale) - std::chrono::hours(1));
  ASSERT_TRUE(files.writeFileAtomic(dir / "list.m3u", "x"));
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_TRUE(fs::exists(fresh));
  EXPECT_TRUE(fs::exists(alike));
}

TEST_F(RealFs, RemoveDeletesFilesOnly) {
  const std::string file = dir.write("a.mp3", "x");
  EXPECT_FALSE(files.removeFile(file));
  EXPECT_FALSE(fs::exists(file));
  // Removing a missing file is an error, not a silent success.
  EXPECT_TRUE(files.removeFile(file));
  dir.mkdir("empty-folder");
  // std::filesystem::remove deletes an empty folder, so removeFile has to check the kind and
  // cannot rely on that call alone.
  EXPECT_TRUE(files.removeFile(dir / "empty-folder"));
  EXPECT_TRUE(fs::is_directory(dir / "empty-folder"));
}

}  // namespace
}  // namespace sorvel
