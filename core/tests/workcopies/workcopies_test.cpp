#include "core/workcopies/workcopies.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>

#include <gtest/gtest.h>

#include "core/paths.h"
#include "tests/support/faultyfs.h"
#include "tests/support/tempdir.h"

namespace sorvel {
namespace {

namespace fs = std::filesystem;
using testing::FaultyFileSystem;
using testing::TempDir;
using Op = FaultyFileSystem::Op;

// A temporary tree: work/ is the work folder, songs/ holds the user's songs,
// each file holding its own name.
class WorkCopiesTest : public ::testing::Test {
 protected:
  // The order of these members matters, as each one is built from those above it: work needs dir,
  // run needs files, and copies needs run. They are destroyed in reverse, so the tree goes last.
  TempDir dir;
  FaultyFileSystem files;
  std::string work = dir.mkdir("work");
  std::optional<WorkCopies> run{std::in_place, files};
  // Refers to the object inside run. restart() builds the next one in the same place, so this name
  // then means the new run.
  WorkCopies& copies = *run;

  void SetUp() override {
    // The names clash across folders on purpose. Since each file holds its own relative path, the
    // text of a copy tells which song it came from.
    for (const char* song : {"songs/a/曲.mp3", "songs/b/曲.mp3", "songs/a/s.mp3", "songs/b/s.mp3",
                             "songs/c/s.mp3", "songs/a/README"}) {
      dir.write(song, song);
    }
    // The folder has to be open before the first add.
    copies.open(work);
  }
  std::string add(const std::string& relative) {
    const auto added = copies.add(dir / relative);
    // Not an ASSERT, which can't be used in a function that returns a value. A failed add is
    // reported and the test goes on.
    EXPECT_FALSE(added.error) << relative << ": " << added.error.message();
    return added.path;
  }
  // A fresh run of the program on the same work folder.
  void restart() {
    // Nothing held in memory survives this, so what the new run knows has been read back from the
    // work folder.
    run.emplace(files);
    run->open(work);
  }
};

struct AddRow {
  const char* name;
  std::vector<std::string> userFiles;  // in work/ before anything is added
  std::vector<std::string> added;      // songs added before
  std::string source;
  std::string entry;  // what the entry names, relative to the tree
};

// Takes the tree from the fixture and the row from the parameter. Each row gets a tree of its own,
// so numbering starts afresh.
class AddPlaces : public WorkCopiesTest, public ::testing::WithParamInterface<AddRow> {};

TEST_P(AddPlaces, EntryNamesTheRightFileAndNoUserFileChanges) {
  const AddRow& row = GetParam();
  // A second way into the work folder, used by the last row. A song reached through it must be
  // seen as already inside.
  fs::create_directory_symlink(work, dir / "link");
  for (const auto& name : row.userFiles) dir.write("work/" + name, "the user's own");
  for (const auto& song : row.added) add(song);

  EXPECT_EQ(add(row.source), dir / row.entry);
  // Skips the songs that were in the work folder from the start, which hold the user's text and
  // not their own path.
  if (row.entry.starts_with("work/") && row.source != row.entry) {
    EXPECT_EQ(TempDir::read(dir / row.entry), row.source) << "the entry names a copy of its song";
  }
  for (const auto& name : row.userFiles)
    EXPECT_EQ(TempDir::read(dir / ("work/" + name)), "the user's own");
}

// Numbers start at 2 and go before the extension. With s.mp3 and "s (2).mp3" taken, whether by
// earlier copies or by the user's files, the next song becomes "s (3).mp3". A song added again
// keeps the name it got: songs/b/s.mp3 was second, so it comes back as "s (2).mp3".
INSTANTIATE_TEST_SUITE_P(
    Rows, AddPlaces,
    ::testing::Values(
        AddRow{"FirstCopyTakesTheSongsName", {}, {}, "songs/a/曲.mp3", "work/曲.mp3"},
        AddRow{"SameNameFromAnotherFolderIsNumbered",
               {},
               {"songs/a/曲.mp3"},
               "songs/b/曲.mp3",
               "work/曲 (2).mp3"},
        AddRow{"NextClashTakesTheNextNumber",
               {},
               {"songs/a/s.mp3", "songs/b/s.mp3"},
               "songs/c/s.mp3",
               "work/s (3).mp3"},
        AddRow{"SameSongAgainReusesItsCopy",
               {},
               {"songs/a/s.mp3", "songs/b/s.mp3"},
               "songs/b/s.mp3",
               "work/s (2).mp3"},
        AddRow{"AUserFileIsNeverOverwritten",
               {"s.mp3", "s (2).mp3"},
               {},
               "songs/a/s.mp3",
               "work/s (3).mp3"},
        AddRow{"ANameWithoutExtensionIsNumberedAtItsEnd",
               {"README"},
               {},
               "songs/a/README",
               "work/README (2)"},
        AddRow{"ASongInTheWorkFolderIsNotCopied", {"own.mp3"}, {}, "work/own.mp3", "work/own.mp3"},
        AddRow{"ASongThroughALinkToTheWorkFolderIsNotCopied",
               {"own.mp3"},
               {},
               "link/own.mp3",
               "link/own.mp3"}),
    [](const auto& info) { return std::string(info.param.name); });

// Another user of a shared folder plants links under every name the add
// could take; each points at a file of the victim's.
TEST_F(WorkCopiesTest, PlantedLinksAreNeverWrittenThrough) {
  const std::string victim = dir.write("victim/diary.txt", "the victim's diary");
  const std::string notYet = dir / "victim/new.txt";
  fs::create_symlink(notYet, work + "/s.mp3");  // dangling: a write would create it
  // The plain name and the numbers from 2 up to and including kMaxNumber are all taken, so the add
  // runs out of names and has to fail. One name left free would let it succeed.
  for (int n = 2; n <= WorkCopies::kMaxNumber; ++n) {
    fs::create_symlink(victim, work + "/s (" + std::to_string(n) + ").mp3");
  }
  // Called directly because the helper treats an error as a test failure.
  const auto added = copies.add(dir / "songs/a/s.mp3");
  EXPECT_TRUE(added.error);
  EXPECT_TRUE(added.path.empty());
  EXPECT_EQ(TempDir::read(victim), "the victim's diary");
  EXPECT_FALSE(fs::exists(notYet));
  EXPECT_EQ(copies.count(), 0u);
}

TEST_F(WorkCopiesTest, ALinkPlantedAfterTheLookIsNotWrittenThroughEither) {
  const std::string victim = dir.write("victim/diary.txt", "the victim's diary");
  fs::create_symlink(victim, work + "/s.mp3");
  // The name can be taken between choosing it and writing it, so the copy itself must refuse.
  // Calling copyFile directly tests that step without the choice before it. Keep reports
  // file_exists for a link too, instead of following it.
  EXPECT_TRUE(files.copyFile(dir / "songs/a/s.mp3", work + "/s.mp3", FileSystem::AtTarget::Keep) ==
              std::errc::file_exists);
  EXPECT_EQ(TempDir::read(victim), "the victim's diary");
}

TEST_F(WorkCopiesTest, OurCopiesAreKnownAfterARestartAndTheUsersFilesNever) {
  const std::string mine = dir.write("work/mine.mp3", "the user's own");
  const std::string copy = add("songs/a/s.mp3");
  // A song already in the folder gets its own path back and isn't recorded, which is why the new
  // run below doesn't claim it.
  EXPECT_EQ(add("work/mine.mp3"), mine);
  restart();
  EXPECT_TRUE(copies.isOurCopy(copy));
  EXPECT_FALSE(copies.isOurCopy(mine));
  // The second argument lists the other entries still in use. Here it is empty, so the refusal
  // comes from the file not being ours.
  EXPECT_FALSE(copies.remove(mine, {}));
  EXPECT_EQ(TempDir::read(mine), "the user's own");
  EXPECT_TRUE(copies.remove(copy, {}));
  EXPECT_FALSE(fs::exists(copy));
  // The removal must have reached the record too, or the new run would still count a copy.
  restart();
  EXPECT_EQ(copies.count(), 0u);
}

// What a printed card names a "s (2).mp3" by.
TEST_F(WorkCopiesTest, ACopyNamesItsSourceAfterARestartAndNothingElseDoes) {
  const std::string first = add("songs/a/s.mp3");
  const std::string second = add("songs/b/s.mp3");
  const std::string mine = dir.write("work/mine.mp3", "the user's own");
  ASSERT_EQ(path::FileNamePart(second), "s (2).mp3");
  restart();
  EXPECT_EQ(copies.sourceOf(first), dir / "songs/a/s.mp3");
  EXPECT_EQ(copies.sourceOf(second), dir / "songs/b/s.mp3");
  EXPECT_EQ(copies.sourceOf(mine), "");
  EXPECT_EQ(copies.sourceOf(dir / "songs/a/s.mp3"), "");
}

TEST_F(WorkCopiesTest, ACopyDeletedByHandIsForgottenAtTheNextStart) {
  const std::string copy = add("songs/a/s.mp3");
  add("songs/b/s.mp3");
  fs::remove(copy);
  restart();
  EXPECT_EQ(copies.count(), 1u);
  // The second song keeps "s (2).mp3", so the third gets the plain name and not the next number.
  EXPECT_EQ(add("songs/c/s.mp3"), copy);  // its name is free again
  restart();
  EXPECT_EQ(copies.count(), 2u);
}

TEST_F(WorkCopiesTest, AWorkFolderWithoutARecordHoldsNoCopyOfOurs) {
  // As an older version left it: copies under the songs' names, no record.
  const std::string old = dir.write("work/s.mp3", "songs/a/s.mp3");
  restart();
  // The file has the very name and text a copy of this song would have, yet without a record
  // neither counts as proof.
  EXPECT_FALSE(copies.remove(old, {}));
  EXPECT_TRUE(fs::exists(old));
  EXPECT_EQ(add("songs/a/s.mp3"), work + "/s (2).mp3");  // and it is not reused
}

struct ChangeRow {
  const char* name;
  // A plain function pointer, so the lambdas in the rows can't capture anything and get the path
  // as their argument.
  void (*change)(const std::string& copy);
  bool deleted;
};

class ChangedCopy : public WorkCopiesTest, public ::testing::WithParamInterface<ChangeRow> {};

TEST_P(ChangedCopy, IsDeletedOnlyWhileAsWeWroteIt) {
  const std::string copy = add("songs/a/s.mp3");
  GetParam().change(copy);
  // The change comes before the restart, so the file is compared with what the record says and not
  // with anything in memory.
  restart();
  EXPECT_EQ(copies.remove(copy, {}), GetParam().deleted);
  // symlink_status asks about the name itself, so a link counts as present whatever it points to.
  EXPECT_EQ(fs::exists(fs::symlink_status(copy)), !GetParam().deleted);
}

// Each change leaves a different trace. The user's song has another size, and the touched file has
// the same bytes but a later time. The file behind the link was renamed, which keeps its size and
// time, so the link itself is the one thing that gives it away.
INSTANTIATE_TEST_SUITE_P(
    Rows, ChangedCopy,
    ::testing::Values(ChangeRow{"Unchanged", [](const std::string&) {}, true},
                      ChangeRow{"ReplacedByTheUsersOwnSong",
                                [](const std::string& copy) {
                                  fs::remove(copy);
                                  std::FILE* f = std::fopen(copy.c_str(), "wb");
                                  std::fputs("a song the user put here, of another size", f);
                                  std::fclose(f);
                                },
                                false},
                      ChangeRow{"TouchedAnHourLater",
                                [](const std::string& copy) {
                                  fs::last_write_time(
                                      copy, fs::last_write_time(copy) + std::chrono::hours(1));
                                },
                                false},
                      ChangeRow{"ReplacedByALink",
                                [](const std::string& copy) {
                                  const std::string kept = copy + ".kept";
                                  fs::rename(copy, kept);
                                  fs::create_symlink(kept, copy);
                                },
                                false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WorkCopiesTest, TwoEntriesNamingOneCopyThroughALinkShareIt) {
  fs::create_directory_symlink(work, dir / "sp-wlink");
  const std::string copy = add("songs/a/s.mp3");
  const std::string throughLink = dir / "sp-wlink/s.mp3";
  // The other entry is spelt differently but reaches the same file, so the copy must stay.
  // Comparing the paths as text would miss this and delete a song still in use.
  EXPECT_FALSE(copies.remove(copy, {throughLink}));
  EXPECT_TRUE(fs::exists(copy));
  // With no other entry left, the copy goes even when it is named through the link.
  EXPECT_TRUE(copies.remove(throughLink, {}));
  EXPECT_FALSE(fs::exists(copy));
}

// "work" is the work folder; "Work" is a folder of its own on this file
// system, "WORK" a link to "work", as "work" spelt in capitals reaches it
// where the file system ignores letter case.
TEST_F(WorkCopiesTest, OtherSpellingsCountOnlyWhenTheyReachTheSameFile) {
  fs::create_directory_symlink(work, dir / "WORK");
  add("songs/a/s.mp3");
  // It has the same text and file name as our copy, and its folder differs only by a capital
  // letter. Ignoring case when comparing paths would take it for ours.
  const std::string likeWork = dir.write("Work/s.mp3", "songs/a/s.mp3");
  EXPECT_FALSE(copies.isOurCopy(likeWork));
  EXPECT_FALSE(copies.remove(likeWork, {}));
  EXPECT_TRUE(fs::exists(likeWork));
  EXPECT_TRUE(copies.remove(dir / "WORK/s.mp3", {}));
  EXPECT_FALSE(fs::exists(work + "/s.mp3"));
}

TEST_F(WorkCopiesTest, ACopyThatCannotBeRecordedIsDeletedAgainAndNothingIsAdded) {
  // The record is written after the song is copied. When that write fails, the finished copy has
  // to go again, or it would stay behind as a file no later run knows to be ours.
  files.failNext(Op::WriteFileAtomic);
  const auto added = copies.add(dir / "songs/a/s.mp3");
  EXPECT_TRUE(added.error);
  EXPECT_TRUE(added.path.empty());
  // Neither the copy, nor a record, nor a temporary file is left.
  EXPECT_TRUE(fs::is_empty(work));
}

// The second add makes the list of records grow; its record cannot be
// written, so it must leave no trace that a later save would write.
TEST_F(WorkCopiesTest, AnAddWhoseRecordFailedLeavesNoEntryForTheNextSave) {
  add("songs/a/s.mp3");
  files.failNext(Op::WriteFileAtomic);
  const auto failed = copies.add(dir / "songs/b/s.mp3");
  EXPECT_TRUE(failed.error);
  EXPECT_EQ(failed.unwritableRecord, work + "/" + WorkCopies::RecordName());
  EXPECT_EQ(copies.count(), 1u);
  add("songs/a/曲.mp3");
  EXPECT_EQ(copies.count(), 2u);
  const std::string record = TempDir::read(work + "/" + WorkCopies::RecordName());
  EXPECT_EQ(record.find("songs/b"), std::string::npos) << record;
  EXPECT_EQ(record.find("s%20(2).mp3"), std::string::npos) << record;
}

TEST_F(WorkCopiesTest, ARecordThatCannotBeReplacedIsNamedWhenTheAddFails) {
  fs::create_directory(work + "/" + WorkCopies::RecordName());  // in the way of the rename
  const auto added = copies.add(dir / "songs/a/s.mp3");
  EXPECT_TRUE(added.error);
  EXPECT_EQ(added.unwritableRecord, work + "/" + WorkCopies::RecordName());
  EXPECT_FALSE(fs::exists(work + "/s.mp3"));
  // A copy that fails for its own sake names no record.
  EXPECT_TRUE(copies.add(dir / "songs/none.mp3").unwritableRecord.empty());
}

TEST_F(WorkCopiesTest, AFailedCopyAgainLeavesTheEarlierCopyWhole) {
  const std::string copy = add("songs/a/s.mp3");
  // The song changes after its first copy, so the text of the copy shows whether a later add
  // replaced it.
  dir.write("songs/a/s.mp3", "the song, grown since");
  // Only the next copy fails, so the add further down works again.
  files.failNext(Op::CopyFile);
  EXPECT_TRUE(copies.add(dir / "songs/a/s.mp3").error);
  EXPECT_EQ(TempDir::read(copy), "songs/a/s.mp3");
  EXPECT_TRUE(copies.remove(copy, {}));  // still ours
  // The old copy was removed just above, so its name is free and the song gets it once more.
  EXPECT_EQ(add("songs/a/s.mp3"), copy);
  EXPECT_EQ(TempDir::read(copy), "the song, grown since");
}

// Records as a crash, a hand or another program may leave them: only lines
// that parse and name a plain file of the work folder count.
TEST_F(WorkCopiesTest, ARecordNamesOnlyPlainFilesOfTheWorkFolder) {
  const std::string outside = dir.write("outside.mp3", "x");
  const std::string inside = dir.write("work/in.mp3", "x");
  struct stat st;
  ASSERT_EQ(::stat(inside.c_str(), &st), 0);
  const std::string time =
      std::to_string(std::int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec);
  const char* lines[] = {
      "1 {t} ../outside.mp3 /x\n", "1 {t} %2E%2E%2Foutside.mp3 /x\n",
      "x {t} in.mp3 /x\n",         "1 {t} in.mp3\n",
      "1 {t} in.mp3 /x extra\n",   "1 {t} in%2.mp3 /x\n",
      "1 {t} in.mp3 /x",  // cut short
  };
  for (const char* line : lines) {
    std::string text = std::string("Sorvel2 work copies 1\n") + line;
    text.replace(text.find("{t}"), 3, time);
    dir.write("work/" + WorkCopies::RecordName(), text);
    restart();
    EXPECT_EQ(copies.count(), 0u) << line;
    EXPECT_FALSE(copies.remove(dir / "work/../outside.mp3", {})) << line;
    EXPECT_FALSE(copies.remove(inside, {})) << line;
  }
  EXPECT_TRUE(fs::exists(outside));
  EXPECT_TRUE(fs::exists(inside));
  // The same line whole does count: the table above is not empty for nothing.
  dir.write("work/" + WorkCopies::RecordName(),
            "Sorvel2 work copies 1\n1 " + time + " in.mp3 /x\n");
  restart();
  EXPECT_TRUE(copies.remove(inside, {}));
}

TEST_F(WorkCopiesTest, ARecordOfAnotherUserIsNotBelieved) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a file to another user";
  const std::string copy = add("songs/a/s.mp3");
  ASSERT_EQ(::chown((work + "/" + WorkCopies::RecordName()).c_str(), 4321, 4321), 0);
  restart();
  EXPECT_FALSE(copies.remove(copy, {}));
  EXPECT_TRUE(fs::exists(copy));
}

// Runs `body` in a child process as account `uid`; its exit status.
int RunAs(uid_t uid, const std::function<int()>& body) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (::setgid(uid) != 0 || ::setuid(uid) != 0) ::_exit(100);
    ::_exit(body());
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 101;
}

// A work folder in a folder every account may write (sticky, as /tmp): each
// account adds, removes and restarts without ever touching the other's record.
TEST_F(WorkCopiesTest, EachAccountOfASharedWorkFolderKeepsItsOwnRecord) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as two accounts";
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  ASSERT_EQ(::chmod(work.c_str(), 01777), 0);
  const auto addAndCheck = [&](const std::string& song) {
    return [&, song]() -> int {
      WorkCopies mine(RealFileSystem());
      mine.open(work);
      const auto added = mine.add(dir / song);
      if (added.error) return 1;
      WorkCopies again(RealFileSystem());
      again.open(work);
      if (!again.isOurCopy(added.path) || again.count() != 1) return 2;
      return again.remove(added.path, {}) ? 0 : 3;
    };
  };
  EXPECT_EQ(RunAs(4321, addAndCheck("songs/a/s.mp3")), 0);
  EXPECT_EQ(RunAs(4321,
                  [&] {
                    WorkCopies mine(RealFileSystem());
                    mine.open(work);
                    return mine.add(dir / "songs/a/s.mp3").path == work + "/s.mp3" ? 0 : 1;
                  }),
            0);
  // The first account's copy stays: the second copies beside it, and never
  // takes the first account's copy for its own.
  EXPECT_EQ(RunAs(4322, addAndCheck("songs/b/s.mp3")), 0);
  EXPECT_EQ(RunAs(4322,
                  [&] {
                    WorkCopies mine(RealFileSystem());
                    mine.open(work);
                    return mine.remove(work + "/s.mp3", {}) ? 1 : 0;
                  }),
            0);
  EXPECT_EQ(TempDir::read(work + "/s.mp3"), "songs/a/s.mp3");
  EXPECT_TRUE(fs::exists(work + "/.sorvel2-copies-4321"));
  EXPECT_TRUE(fs::exists(work + "/.sorvel2-copies-4322"));
  EXPECT_FALSE(fs::exists(work + "/" + WorkCopies::kSharedRecordName));
}

// The record an older version shared between accounts: believed only when
// this account wrote it, and never rewritten.
TEST_F(WorkCopiesTest, AnOlderSharedRecordCountsOnlyWhenThisAccountOwnsIt) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a file to another user";
  const std::string copy = add("songs/a/s.mp3");
  const std::string own = work + "/" + WorkCopies::RecordName();
  const std::string shared = work + "/" + WorkCopies::kSharedRecordName;
  const std::string record = TempDir::read(own);
  fs::remove(own);
  for (const bool ours : {false, true}) {
    fs::remove(shared);
    dir.write("work/" + std::string(WorkCopies::kSharedRecordName), record);
    if (!ours) {
      ASSERT_EQ(::chown(shared.c_str(), 4321, 4321), 0);
    }
    restart();
    EXPECT_EQ(copies.isOurCopy(copy), ours);
    EXPECT_EQ(copies.remove(copy, {}), ours);
    EXPECT_EQ(fs::exists(copy), !ours);
    EXPECT_TRUE(fs::exists(shared));
  }
}

TEST_F(WorkCopiesTest, OpeningRemovesOnlyStaleTemporaryFilesOfOurs) {
  const std::string stale = dir.write("work/" + TempFileName(1), "half a song");
  const std::string fresh = dir.write("work/" + TempFileName(2), "a copy still running");
  const std::string alike = dir.write("work/.sorvel-notahexnumber.tmp", "the user's");
  const std::string foreign = dir.write("work/" + TempFileName(3), "another user's");
  // Without root the file can't be given away. It is then one more stale file of ours, and the
  // last check expects it to be gone.
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown(foreign.c_str(), 4321, 4321), 0);
  }
  const auto old = fs::last_write_time(stale) - std::chrono::hours(1);
  fs::last_write_time(stale, old);
  // Made just as old as the stale one, so that under root its owner is all that spares it.
  fs::last_write_time(foreign, old);
  restart();
  EXPECT_FALSE(fs::exists(stale));
  EXPECT_TRUE(fs::exists(fresh));
  EXPECT_TRUE(fs::exists(alike));
  EXPECT_EQ(fs::exists(foreign), ::geteuid() == 0);
}

// The user stops the copy: nothing is added, nothing left in the work
// folder, and a copy made before is still ours and as it was.
TEST_F(WorkCopiesTest, AStoppedCopyAddsNothingAndLeavesNothing) {
  const std::string first = add("songs/a/s.mp3");
  const auto stop = [](std::uint64_t, std::uint64_t) { return false; };
  const auto fresh = copies.add(dir / "songs/b/s.mp3", stop);
  EXPECT_EQ(fresh.error, std::errc::operation_canceled);
  EXPECT_TRUE(fresh.path.empty());
  const auto again = copies.add(dir / "songs/a/s.mp3", stop);
  EXPECT_EQ(again.error, std::errc::operation_canceled);
  EXPECT_EQ(copies.count(), 1u);
  EXPECT_TRUE(copies.isOurCopy(first));
  EXPECT_EQ(TempDir::read(first), "songs/a/s.mp3");
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(work)) left.push_back(e.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{WorkCopies::RecordName(), "s.mp3"}));
  restart();
  EXPECT_EQ(run->count(), 1u);
}

}  // namespace
}  // namespace sorvel
