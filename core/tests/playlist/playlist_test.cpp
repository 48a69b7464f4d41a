/*
 * Tests a numbered song list: the text of its entries, the edits on it, the selection, the joins
 * between neighbouring songs and what a listener is told. A shared fixture fills a list with known
 * songs and then attaches a listener that counts calls. Tests that select a song and then count
 * calls reset the counters in between, so that only the edit itself is counted. The edits with
 * many cases run as tables of rows on the same fixture.
 */
#include "core/playlist/playlist.h"

#include <gtest/gtest.h>

namespace sorvel {
namespace {

TEST(PlayListEntry, NumbersHaveTwoDigitsAndAColonSpace) {
  EXPECT_EQ(MakeEntry(1, "/m/a.mp3"), "01: /m/a.mp3");
  EXPECT_EQ(MakeEntry(9, "x"), "09: x");
  EXPECT_EQ(MakeEntry(10, "x"), "10: x");
  EXPECT_EQ(MakeEntry(99, "x"), "99: x");
}

// The first four characters are cut off without being looked at as part of the path. "03: " is
// exactly four long and gives an empty path, and shorter text must give one too instead of
// failing. Spaces around the path belong to it and come back unchanged.
TEST(PlayListEntry, PathIsFromTheFifthCharacterOn) {
  EXPECT_EQ(MakeEntry(3, ""), "03: ");
  EXPECT_EQ(EntryPath("03: "), "");
  EXPECT_EQ(EntryPath("03:"), "");
  EXPECT_EQ(EntryPath(""), "");
  EXPECT_EQ(EntryPath(MakeEntry(12, " C:\\曲.mp3 ")), " C:\\曲.mp3 ");
  EXPECT_EQ(EntryPath(MakeEntry(5, "#EXTM3U")), "#EXTM3U");
}

TEST(PlayListEntry, SongCountText) {
  EXPECT_EQ(SongCountText(0), "全0曲");
  EXPECT_EQ(SongCountText(12), "全12曲");
  EXPECT_EQ(SongCountText(99), "全99曲");
}

// Counts each kind of call separately. Assigning {} sets the counters back to 0 in the same
// object, so the pointer the list holds stays good and the listener need not be attached again.
class Recorder : public PlayList::Listener {
 public:
  void entriesChanged() override { ++entries; }
  void selectionChanged() override { ++selections; }
  void joinsChanged() override { ++joins; }
  int entries = 0;
  int selections = 0;
  int joins = 0;
};

// A list of `n` songs "s1" .. "sn", with a listener attached after filling.
class PlayListOps : public ::testing::Test {
 protected:
  // Names count from 1 and positions from 0, so s3 is at position 2. With n = 0 this only attaches
  // the listener.
  void fill(int n) {
    for (int i = 1; i <= n; ++i) list.AppendEntry("s" + std::to_string(i));
    list.setListener(&recorder);
  }
  std::vector<std::string> paths() const {
    std::vector<std::string> out;
    out.reserve(static_cast<std::size_t>(list.count()));
    for (int i = 0; i < list.count(); ++i) out.push_back(list.path(i));
    return out;
  }
  // Every entry carries the number of its position + 1.
  void expectNumbered() const {
    // This finds stale numbers but not a wrong order, so tests of an edit compare paths() as well.
    for (int i = 0; i < list.count(); ++i) {
      EXPECT_EQ(list.entry(i), MakeEntry(i + 1, list.path(i))) << "position " << i;
    }
  }
  PlayList list;
  Recorder recorder;
};

TEST_F(PlayListOps, AppendNumbersFromCountAndKeepsSelection) {
  fill(2);
  list.select(0);
  recorder = {};
  // The new number is the old count plus one: two songs are there, so this one becomes 03. The
  // selection stays at 0, and its listener call must not be made.
  list.AppendEntry("s3");
  EXPECT_EQ(list.entry(2), "03: s3");
  EXPECT_EQ(list.selected(), 0);
  EXPECT_EQ(recorder.entries, 1);
  EXPECT_EQ(recorder.selections, 0);
}

TEST_F(PlayListOps, AppendAllowsTheSameSongTwice) {
  fill(0);
  list.AppendEntry("a");
  list.AppendEntry("a");
  EXPECT_EQ(list.entries(), (std::vector<std::string>{"01: a", "02: a"}));
}

// One removal: the size of the list, the position selected before it, and the paths and selection
// expected after it. The selection goes to selected - 1, so removing position 0 gives -1, which
// means no selection.
struct RemoveRow {
  const char* name;
  int songs;
  int selected;
  std::vector<std::string> left;
  int selectedAfter;
  friend void PrintTo(const RemoveRow& r, std::ostream* os) { *os << r.name; }
};

class PlayListRemove : public PlayListOps, public ::testing::WithParamInterface<RemoveRow> {};

// The rest is renumbered and the entry before the removed one is selected.
TEST_P(PlayListRemove, RenumbersAndSelectsTheOneBefore) {
  const RemoveRow& row = GetParam();
  fill(row.songs);
  list.select(row.selected);
  recorder = {};
  list.RemoveSelectedEntry();
  EXPECT_EQ(paths(), row.left);
  EXPECT_EQ(list.selected(), row.selectedAfter);
  expectNumbered();
  // Only a lower limit, so a removal that tells the listener more than once also passes.
  EXPECT_GE(recorder.entries, 1);
}

// In Middle, position 3 of six songs is s4. It goes, s5 and s6 become 04 and 05, and position 2,
// which is s3, is selected.
INSTANTIATE_TEST_SUITE_P(
    Positions, PlayListRemove,
    ::testing::Values(RemoveRow{"Middle", 6, 3, {"s1", "s2", "s3", "s5", "s6"}, 2},
                      RemoveRow{"FirstLeavesNoSelection", 3, 0, {"s2", "s3"}, -1},
                      RemoveRow{"OnlyEntryEmptiesTheList", 1, 0, {}, -1},
                      RemoveRow{"LastSelectsTheNewLast", 3, 2, {"s1", "s2"}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayListOps, MovesWalkTheSongAndTheSelectionFollows) {
  fill(4);
  list.select(2);
  list.MoveSelectedEarlier();
  EXPECT_EQ(paths(), (std::vector<std::string>{"s1", "s3", "s2", "s4"}));
  EXPECT_EQ(list.selected(), 1);
  list.MoveSelectedEarlier();
  EXPECT_EQ(paths(), (std::vector<std::string>{"s3", "s1", "s2", "s4"}));
  EXPECT_EQ(list.selected(), 0);
  expectNumbered();
  // From position 0 the three moves take s3 past s1, s2 and s4 in turn, which puts it at the end,
  // position 3.
  list.MoveSelectedLater();
  list.MoveSelectedLater();
  list.MoveSelectedLater();
  EXPECT_EQ(paths(), (std::vector<std::string>{"s1", "s2", "s4", "s3"}));
  EXPECT_EQ(list.selected(), 3);
  expectNumbered();
}

TEST_F(PlayListOps, EarlierThenLaterGivesBackTheList) {
  fill(5);
  // The two moves undo each other only away from the start. At position 0 the first would do
  // nothing and the second would still move the song, so this starts at 3.
  list.select(3);
  const auto before = list.entries();
  list.MoveSelectedEarlier();
  list.MoveSelectedLater();
  EXPECT_EQ(list.entries(), before);
  EXPECT_EQ(list.selected(), 3);
}

struct NoOpRow {
  const char* name;
  int songs;
  int selected;
  // A pointer to a member function lets one test body run every edit; it fits only methods that
  // take no arguments and return nothing.
  void (PlayList::*op)();
  friend void PrintTo(const NoOpRow& r, std::ostream* os) { *os << r.name; }
};

class PlayListNoOp : public PlayListOps, public ::testing::WithParamInterface<NoOpRow> {};

// Operations at the ends of the list or without a selection change nothing
// and tell the listener nothing.
TEST_P(PlayListNoOp, ChangesNothing) {
  const NoOpRow& row = GetParam();
  fill(row.songs);
  list.select(row.selected);
  // Reset after select(), because selecting can itself call the listener and would spoil the
  // counts of 0 expected below.
  recorder = {};
  const auto before = list.entries();
  (list.*row.op)();
  EXPECT_EQ(list.entries(), before);
  EXPECT_EQ(list.selected(), row.selected);
  EXPECT_EQ(recorder.entries, 0);
  EXPECT_EQ(recorder.selections, 0);
}

INSTANTIATE_TEST_SUITE_P(
    EndsAndNoSelection, PlayListNoOp,
    ::testing::Values(NoOpRow{"EarlierOnFirst", 3, 0, &PlayList::MoveSelectedEarlier},
                      NoOpRow{"EarlierWithoutSelection", 3, -1, &PlayList::MoveSelectedEarlier},
                      NoOpRow{"LaterOnLast", 3, 2, &PlayList::MoveSelectedLater},
                      NoOpRow{"LaterWithoutSelection", 3, -1, &PlayList::MoveSelectedLater},
                      NoOpRow{"LaterOnOnlyEntry", 1, 0, &PlayList::MoveSelectedLater},
                      NoOpRow{"RemoveWithoutSelection", 3, -1, &PlayList::RemoveSelectedEntry},
                      NoOpRow{"ClearEmptyList", 0, -1, &PlayList::ClearPlayList}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayListOps, ClearRemovesEverythingAndTheSelection) {
  fill(7);
  list.select(4);
  recorder = {};
  list.ClearPlayList();
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(list.selected(), -1);
  EXPECT_EQ(recorder.entries, 1);
  EXPECT_EQ(recorder.selections, 1);
}

TEST_F(PlayListOps, ReplaceAllNumbersFromOneAndSelectsNothing) {
  fill(5);
  list.select(4);
  recorder = {};
  // The empty path and the one that looks like a list directive are kept as songs: nothing is
  // filtered or read as list syntax. Numbers start again at 01, and losing the selection at 4 is
  // told once.
  list.ReplaceAll({"x", "", "#EXTINF:1,a"});
  EXPECT_EQ(list.entries(), (std::vector<std::string>{"01: x", "02: ", "03: #EXTINF:1,a"}));
  EXPECT_EQ(list.selected(), -1);
  EXPECT_EQ(recorder.selections, 1);
}

TEST_F(PlayListOps, SelectOutsideTheListSelectsNothing) {
  fill(3);
  list.select(1);
  // Position 3 is one past the end of three songs. Such a call clears the selection instead of
  // keeping the old one, which is why 1 is selected again before -5 is tried.
  list.select(3);
  EXPECT_EQ(list.selected(), -1);
  list.select(1);
  list.select(-5);
  EXPECT_EQ(list.selected(), -1);
  EXPECT_EQ(list.entry(3), "");
  EXPECT_EQ(list.entry(-1), "");
}

// The limit is 99 songs, the highest number that two digits can hold. The last song is at position
// 98 and is numbered 99.
TEST_F(PlayListOps, NinetyNineSongsFillTheList) {
  fill(98);
  EXPECT_FALSE(list.full());
  list.AppendEntry("last");
  EXPECT_TRUE(list.full());
  EXPECT_EQ(list.entry(98), "99: last");
}

// The songs of a list with their joins, "s1+" for a song joined to the next.
std::vector<std::string> Joined(const PlayList& list) {
  // Path and join go into one string, so a join that ends up on the wrong song shows in the same
  // comparison as a wrong order.
  std::vector<std::string> out;
  out.reserve(static_cast<std::size_t>(list.count()));
  for (int i = 0; i < list.count(); ++i)
    out.push_back(list.path(i) + (list.joinedToNext(i) ? "+" : ""));
  return out;
}

struct JoinRow {
  const char* name;
  std::vector<int> joined;  // positions joined before the edit, in a list of s1 .. s5
  int selected;
  void (PlayList::*edit)();
  std::vector<std::string> after;
  friend void PrintTo(const JoinRow& r, std::ostream* os) { *os << r.name; }
};

class PlayListJoinEdit : public PlayListOps, public ::testing::WithParamInterface<JoinRow> {};

// A join stays with the song it follows; one that led into a removed song,
// or that would lead out of the last, is gone.
TEST_P(PlayListJoinEdit, JoinsTravelWithTheirSongs) {
  const JoinRow& row = GetParam();
  fill(5);
  // The joins are set once all five songs are in, because the last song of a list refuses one.
  // Positions 0 to 3 are therefore the usable ones here.
  for (int k : row.joined) list.setJoinedToNext(k, true);
  list.select(row.selected);
  (list.*row.edit)();
  EXPECT_EQ(Joined(list), row.after);
  // There is one join flag for each song, the last included, so an edit must change both lists
  // together. After a clear both are empty.
  EXPECT_EQ(list.joins().size(), static_cast<std::size_t>(list.count()));
}

// In RemovingAJoinedSongTakesItsJoin, s2 and s3 are joined and s2 is removed. Its join goes with
// it, and s3 keeps its own at the new position 1. In MovingEarlierCarriesTheJoin, s3 was joined to
// s4 and afterwards leads into s2, since a join belongs to the song and not to the pair.
INSTANTIATE_TEST_SUITE_P(
    Edits, PlayListJoinEdit,
    ::testing::Values(JoinRow{"RemovingTheNextDropsTheJoinIntoIt",
                              {1},
                              2,
                              &PlayList::RemoveSelectedEntry,
                              {"s1", "s2", "s4", "s5"}},
                      JoinRow{"RemovingAJoinedSongTakesItsJoin",
                              {1, 2},
                              1,
                              &PlayList::RemoveSelectedEntry,
                              {"s1", "s3+", "s4", "s5"}},
                      JoinRow{"RemovingTheLastLeavesTheNewLastUnjoined",
                              {3},
                              4,
                              &PlayList::RemoveSelectedEntry,
                              {"s1", "s2", "s3", "s4"}},
                      JoinRow{"RemovingTheFirstKeepsTheOthers",
                              {0, 2},
                              0,
                              &PlayList::RemoveSelectedEntry,
                              {"s2", "s3+", "s4", "s5"}},
                      JoinRow{"MovingEarlierCarriesTheJoin",
                              {2},
                              2,
                              &PlayList::MoveSelectedEarlier,
                              {"s1", "s3+", "s2", "s4", "s5"}},
                      JoinRow{"MovingLaterCarriesTheJoin",
                              {0, 3},
                              0,
                              &PlayList::MoveSelectedLater,
                              {"s2", "s1+", "s3", "s4+", "s5"}},
                      JoinRow{"AJoinedSongMovedToTheEndIsUnjoined",
                              {3},
                              3,
                              &PlayList::MoveSelectedLater,
                              {"s1", "s2", "s3", "s5", "s4"}},
                      JoinRow{"ClearDropsEveryJoin", {0, 1, 2}, 1, &PlayList::ClearPlayList, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayListOps, TheLastCannotBeJoinedAndEachChangeIsTold) {
  fill(3);
  // Of three songs, 2 is the last position, and 3 and -1 lie outside the list. All three requests
  // are ignored without a call to the listener.
  list.setJoinedToNext(2, true);
  list.setJoinedToNext(3, true);
  list.setJoinedToNext(-1, true);
  EXPECT_EQ(Joined(list), (std::vector<std::string>{"s1", "s2", "s3"}));
  EXPECT_EQ(recorder.joins, 0);
  list.setJoinedToNext(1, true);
  list.setJoinedToNext(1, true);  // no change, nothing told
  EXPECT_EQ(recorder.joins, 1);
  EXPECT_TRUE(list.joinedToNext(1));
  list.setJoinedToNext(1, false);
  EXPECT_EQ(recorder.joins, 2);
  EXPECT_FALSE(list.joinedToNext(1));
  EXPECT_FALSE(list.joinedToNext(7));
  // Joins have their own listener call; changing one must not be reported as a change of the
  // entries.
  EXPECT_EQ(recorder.entries, 0);
}

TEST_F(PlayListOps, AppendingAfterTheLastLetsItBeJoined) {
  fill(2);
  list.setJoinedToNext(1, true);
  list.AppendEntry("s3");
  // Position 1 was the last of two songs at the first request. The append makes position 2 the
  // last, so the same request is now accepted.
  list.setJoinedToNext(1, true);
  EXPECT_EQ(Joined(list), (std::vector<std::string>{"s1", "s2+", "s3"}));
}

TEST_F(PlayListOps, ReplaceAllTakesTheJoinsButNeverTheLasts) {
  fill(2);
  list.setJoinedToNext(0, true);
  // The flags need not match the songs in number. Here the third is refused because c is last, and
  // the fourth has no song. In the next call the missing third flag counts as not joined, and with
  // no flags at all nothing is joined, whatever was joined before.
  list.ReplaceAll({"a", "b", "c"}, {true, false, true, true});
  EXPECT_EQ(Joined(list), (std::vector<std::string>{"a+", "b", "c"}));
  list.ReplaceAll({"a", "b", "c"}, {false, true});
  EXPECT_EQ(Joined(list), (std::vector<std::string>{"a", "b+", "c"}));
  list.ReplaceAll({"x", "y"});
  EXPECT_EQ(Joined(list), (std::vector<std::string>{"x", "y"}));
  EXPECT_EQ(list.paths(), (std::vector<std::string>{"x", "y"}));
}

}  // namespace
}  // namespace sorvel
