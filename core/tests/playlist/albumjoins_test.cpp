/*
 * Checks the two steps that decide which songs run into the next without a gap: AlbumJoins derives
 * one flag per song from neighbouring tags, and WithAlbumJoins merges such flags with those set by
 * hand. Both are tested on plain values, so no music files are read.
 */
#include "core/playlist/albumjoins.h"

#include <gtest/gtest.h>

#include <ostream>

namespace sorvel {
namespace {

SongTags Track(const char* album, int disc, int track) {
  SongTags t;
  t.album = album;
  t.disc = disc;
  t.track = track;
  return t;
}

struct AlbumRow {
  const char* name;
  std::vector<std::optional<SongTags>> tags;
  std::vector<bool> joins;
  friend void PrintTo(const AlbumRow& r, std::ostream* os) { *os << r.name; }
};

class AlbumJoinsTest : public ::testing::TestWithParam<AlbumRow> {};

TEST_P(AlbumJoinsTest, JoinsOnlyTheNextTrackOfTheSameDisc) {
  EXPECT_EQ(AlbumJoins(GetParam().tags), GetParam().joins);
}

// Album, disc and a track number one higher must all agree. A disc of 0 on both sides counts as
// the same disc, but a track of 0 joins nothing, even before track 1.
INSTANTIATE_TEST_SUITE_P(
    Lists, AlbumJoinsTest,
    ::testing::Values(
        AlbumRow{"TracksInOrder",
                 {Track("A", 1, 4), Track("A", 1, 5), Track("A", 1, 6)},
                 {true, true, false}},
        AlbumRow{"NoDiscTagOnEither", {Track("A", 0, 1), Track("A", 0, 2)}, {true, false}},
        AlbumRow{"ASkippedTrack", {Track("A", 1, 4), Track("A", 1, 6)}, {false, false}},
        AlbumRow{"TheOrderReversed", {Track("A", 1, 5), Track("A", 1, 4)}, {false, false}},
        AlbumRow{"AnotherDisc", {Track("A", 1, 9), Track("A", 2, 10)}, {false, false}},
        AlbumRow{"OnlyOneTellsTheDisc", {Track("A", 1, 1), Track("A", 0, 2)}, {false, false}},
        AlbumRow{"AnotherAlbum", {Track("A", 1, 1), Track("B", 1, 2)}, {false, false}},
        AlbumRow{"NoAlbumName", {Track("", 1, 1), Track("", 1, 2)}, {false, false}},
        AlbumRow{"NoTrackNumbers", {Track("A", 1, 0), Track("A", 1, 1)}, {false, false}},
        AlbumRow{"UnreadableTags",
                 {std::nullopt, Track("A", 1, 2), Track("A", 1, 3)},
                 {false, true, false}},
        AlbumRow{"Empty", {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WithAlbumJoinsTest, KeepsEveryJoinMadeByHand) {
  EXPECT_EQ(WithAlbumJoins({true, false, false, false}, {false, true, false, false}),
            (std::vector<bool>{true, true, false, false}));
  // An empty list of album joins counts as no joins, and the result keeps the length of the flags
  // set by hand.
  EXPECT_EQ(WithAlbumJoins({false, true}, {}), (std::vector<bool>{false, true}));
}

}  // namespace
}  // namespace sorvel
