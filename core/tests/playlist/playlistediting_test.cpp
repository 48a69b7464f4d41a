/*
 * Checks the editing commands of the play list: append, remove, clear, move and join. The editor
 * works on a real list and reports through callbacks, which the fixture turns into counters and a
 * log, so each test checks both the list and what was told about it. Changes of the count and
 * changes of the joins are told separately. The list can also be filled directly, which does not
 * pass through the editor and leaves the counters alone.
 */
#include "core/playlist/playlistediting.h"

#include <gtest/gtest.h>

#include "tests/support/fakedesktop.h"

namespace sorvel {
namespace {

using testing::FakeDesktop;
using Lines = std::vector<std::string>;

// Text, buttons, the answer that means go ahead, and the title. The caller chooses that answer,
// here Yes.
const PlayListEditing::ClearQuestion kQuestion{"消しますか？", MsgButtons::YesNo, MsgResult::Yes,
                                               "プレイリスト削除"};

class PlayListEditingTest : public ::testing::Test {
 protected:
  // Builds an editor over the fixture's list and desktop. Without the hook, beforeRemove stays
  // unset, so those tests also show that the editor works without one. The counters live in the
  // fixture and keep adding up over several editors within a test.
  PlayListEditing editing(bool withHook) {
    PlayListEditing::Host host{list, desktop, [this] { ++countsTold; }};
    host.joinsChanged = [this] { ++joinsTold; };
    if (withHook) {
      host.beforeRemove = [this](const std::string& path) {
        // The count is taken inside the hook, so "/b of 3" proves that the entry was still in the
        // list when the hook ran.
        removed.push_back(path + " of " + std::to_string(list.count()));
      };
    }
    return PlayListEditing(std::move(host));
  }
  Lines paths() const {
    Lines out;
    for (int i = 0; i < list.count(); ++i) out.push_back(list.path(i));
    return out;
  }

  FakeDesktop desktop;
  PlayList list;
  int countsTold = 0;
  int joinsTold = 0;
  Lines removed;  // what beforeRemove saw, with the count at that moment
};

TEST_F(PlayListEditingTest, FullListRefusesWithTheErrorBoxAndChangesNothing) {
  // Filled directly up to one short of the limit, so countsTold is still 0 and the append below
  // accounts for the single report.
  for (int i = 0; i < kMaxSongs - 1; ++i) list.AppendEntry("/m/" + std::to_string(i));
  PlayListEditing edit = editing(false);
  EXPECT_TRUE(edit.roomForAnother());
  EXPECT_TRUE(desktop.messages.empty());
  edit.append("/m/last");
  EXPECT_EQ(countsTold, 1);

  // The check shows the error box itself; the caller only reads the result.
  EXPECT_FALSE(edit.roomForAnother());
  ASSERT_EQ(desktop.messages.size(), 1u);
  EXPECT_EQ(desktop.lastMessage().text, "どあほ。そんなにはいるわけねぇだろ");
  EXPECT_EQ(desktop.lastMessage().title, "えらーだっつーの");
  EXPECT_EQ(desktop.lastMessage().icon, MsgIcon::Error);
  EXPECT_EQ(list.count(), kMaxSongs);
}

TEST_F(PlayListEditingTest, RemoveTellsTheHookBeforeTheEntryGoes) {
  for (const char* p : {"/a", "/b", "/c"}) list.AppendEntry(p);
  PlayListEditing edit = editing(true);
  list.select(1);
  edit.removeSelected();
  EXPECT_EQ(removed, (Lines{"/b of 3"}));
  EXPECT_EQ(paths(), (Lines{"/a", "/c"}));
  EXPECT_EQ(countsTold, 1);

  // Nothing selected: no removal, but the count is still written.
  list.select(-1);
  // The report of the count does not depend on an entry having been removed, so it rises to 2
  // while the hook's log stays at one line.
  edit.removeSelected();
  EXPECT_EQ(removed.size(), 1u);
  EXPECT_EQ(list.count(), 2);
  EXPECT_EQ(countsTold, 2);
}

TEST_F(PlayListEditingTest, ClearAsksAndGoesAheadOnlyOnTheGoAheadAnswer) {
  struct Row {
    const char* name;
    // An empty row leaves the queue without an answer, which the desktop treats as a closed box.
    std::vector<MsgResult> answers;
    bool cleared;
  };
  const Row rows[] = {
      {"yes clears", {MsgResult::Yes}, true},
      {"no keeps", {MsgResult::No}, false},
      {"closing the box keeps", {}, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // All rows share one fixture, so the list, the hook's log and the recorded boxes are reset
    // before each.
    list.ClearPlayList();
    removed.clear();
    desktop.clearRecords();
    // "/a" stands in the list twice, so the hook has to be called once per entry and not once per
    // path.
    for (const char* p : {"/a", "/b", "/a"}) list.AppendEntry(p);
    desktop.messageAnswers.assign(row.answers.begin(), row.answers.end());
    PlayListEditing edit = editing(true);

    // The return value says whether the list was cleared.
    EXPECT_EQ(edit.clear(kQuestion), row.cleared);
    ASSERT_EQ(desktop.messages.size(), 1u);
    EXPECT_EQ(desktop.lastMessage().text, kQuestion.text);
    EXPECT_EQ(desktop.lastMessage().buttons, MsgButtons::YesNo);
    EXPECT_EQ(desktop.lastMessage().title, kQuestion.title);
    if (row.cleared) {
      EXPECT_TRUE(list.empty());
      // Every entry passes the hook, from the top, while the others are still there.
      EXPECT_EQ(removed, (Lines{"/a of 3", "/b of 2", "/a of 1"}));
    } else {
      EXPECT_EQ(list.count(), 3);
      EXPECT_TRUE(removed.empty());
    }
  }
}

TEST_F(PlayListEditingTest, ClearOfAnEmptyListAsksNothing) {
  PlayListEditing edit = editing(false);
  // False here means that there was nothing to clear; no question is asked and no count is told.
  EXPECT_FALSE(edit.clear(kQuestion));
  EXPECT_TRUE(desktop.messages.empty());
  EXPECT_EQ(countsTold, 0);
}

TEST_F(PlayListEditingTest, MovesFollowTheSelectionAndCountsEntriesByPath) {
  for (const char* p : {"/a", "/b", "/a"}) list.AppendEntry(p);
  PlayListEditing edit = editing(false);
  list.select(1);
  edit.moveEarlier();
  EXPECT_EQ(paths(), (Lines{"/b", "/a", "/a"}));
  EXPECT_EQ(list.selected(), 0);
  edit.moveLater();
  edit.moveLater();
  // "/b" goes from index 1 to 0 and then by two steps to 2. The selection follows it each time, so
  // repeated moves act on the same song.
  EXPECT_EQ(paths(), (Lines{"/a", "/a", "/b"}));
  EXPECT_EQ(list.selected(), 2);
  EXPECT_EQ(edit.entriesNaming("/a"), 2);
  EXPECT_EQ(edit.entriesNaming("/c"), 0);
}

TEST_F(PlayListEditingTest, AMoveTellsTheJoinsAsItCanPartOne) {
  for (const char* p : {"/a", "/b", "/c"}) list.AppendEntry(p);
  // "/b" is joined to "/c". Moving it later makes it the last entry, with nothing left to be
  // joined to.
  list.setJoinedToNext(1, true);
  list.select(1);
  PlayListEditing edit = editing(false);
  edit.moveLater();
  EXPECT_EQ(joinsTold, 1);
  EXPECT_FALSE(list.joinedToNext(2));  // the joined song is last now
  edit.moveEarlier();
  // The join is already gone and this move changes none, yet it is told: a move reports each time
  // it shifts an entry.
  EXPECT_EQ(joinsTold, 2);
  EXPECT_EQ(countsTold, 0);  // the count is the same
}

TEST_F(PlayListEditingTest, MoveToCarriesTheEntryAndItsJoinAndTellsOnce) {
  // "/b" is joined to the next; where it lands it is still joined, unless last.
  struct Row {
    int from, to;
    Lines order;
    std::vector<bool> joins;
    int told;
  };
  // Moving 1 to 3 puts "/b" last, and its join is dropped; moving 1 to 0 takes the join along to
  // index 0. Moving 3 to 1 pushes "/b" to index 2, still joined. The last three rows stay in place
  // or name an index outside 0 to 3, so nothing changes and nothing is told.
  const Row rows[] = {
      {1, 3, {"/a", "/c", "/d", "/b"}, {false, false, false, false}, 1},
      {1, 0, {"/b", "/a", "/c", "/d"}, {true, false, false, false}, 1},
      {3, 1, {"/a", "/d", "/b", "/c"}, {false, false, true, false}, 1},
      {1, 2, {"/a", "/c", "/b", "/d"}, {false, false, true, false}, 1},
      {2, 2, {"/a", "/b", "/c", "/d"}, {false, true, false, false}, 0},
      {4, 0, {"/a", "/b", "/c", "/d"}, {false, true, false, false}, 0},
      {0, -1, {"/a", "/b", "/c", "/d"}, {false, true, false, false}, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.from) + " to " + std::to_string(row.to));
    // Restores the order and the joins, as every row starts from "/b" joined to "/c".
    list.ReplaceAll({"/a", "/b", "/c", "/d"}, {false, true, false, false});
    joinsTold = 0;
    PlayListEditing edit = editing(false);
    edit.moveTo(row.from, row.to);
    EXPECT_EQ(paths(), row.order);
    EXPECT_EQ(list.joins(), row.joins);
    EXPECT_EQ(joinsTold, row.told);
    // Only a move that took place selects the entry at its new index; for the other rows the
    // selection is not checked.
    if (row.told) {
      EXPECT_EQ(list.selected(), row.to);
    }
  }
}

TEST_F(PlayListEditingTest, AJoinIsToldOnlyWhenItChangesSomething) {
  for (const char* p : {"/a", "/b"}) list.AppendEntry(p);
  PlayListEditing edit = editing(false);
  edit.setJoinedToNext(1, true);  // the last: nothing to join
  EXPECT_EQ(joinsTold, 0);
  edit.setJoinedToNext(0, true);
  EXPECT_TRUE(list.joinedToNext(0));
  EXPECT_EQ(joinsTold, 1);
  // Setting the value it already has changes nothing, so the counter stays at 1.
  edit.setJoinedToNext(0, true);
  EXPECT_EQ(joinsTold, 1);
  EXPECT_EQ(countsTold, 0);
}

}  // namespace
}  // namespace sorvel
