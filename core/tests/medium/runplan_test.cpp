/*
 * Checks the plan of a run: its total time, the room left or missing on a medium, and how a tape's
 * songs split over two sides. Tables of song lengths go through PlanRun, and the resulting RunPlan
 * goes to the text functions, whose wording is compared in full. The first suite uses plain gaps;
 * the second adds joined songs and takes that start at a later song. The tests after them cover
 * the clock format, the list of media, the question put when a run does not fit, and the making of
 * the song list from file paths.
 */
#include "core/medium/runplan.h"

#include <gtest/gtest.h>

#include "core/paths.h"
#include "tests/support/fakesonginfo.h"

#include <algorithm>
#include <cctype>
#include <ostream>

namespace sorvel::medium {
namespace {

constexpr std::int64_t S = 1000;  // one second in ms
// An empty optional, for a song whose length is not known. It adds no time, but the gaps around it
// still count: 180 s, unknown, 120 s and two gaps make 5:10, marked as a least figure.
const std::optional<std::int64_t> kUnknown;

// One run and the figures and texts it must give. An empty string expects an empty text, as for
// the sides of a medium that is no tape. The overflow is in whole seconds of the rounded time:
// 3600.499 s on an MD 60 fits, 3600.5 s is 1 s over.
struct Row {
  const char* name;
  std::vector<std::optional<std::int64_t>> lengthsMs;
  std::string mediumKey;
  bool afterLast;
  std::string total;
  std::string remaining;
  std::string sides;
  std::string tooLong;
  std::int64_t overSeconds;
  // GoogleTest finds this by argument-dependent lookup and uses it to print the parameter, so a
  // failure shows the row's name instead of a dump of the struct.
  friend void PrintTo(const Row& r, std::ostream* os) { *os << r.name; }
};

// Names the songs from 1 upwards; the texts about songs that are too long expect these names, such
// as song2 for index 1.
std::vector<Song> SongsOfRow(const Row& r) {
  std::vector<Song> songs;
  for (std::size_t k = 0; k < r.lengthsMs.size(); ++k) {
    songs.push_back({r.lengthsMs[k], "song" + std::to_string(k + 1)});
  }
  return songs;
}

// The parentheses pick the constructor that takes a count and a value; braces would make a list of
// two elements.
std::vector<std::optional<std::int64_t>> Repeat(int n, std::int64_t ms) {
  return std::vector<std::optional<std::int64_t>>(static_cast<std::size_t>(n), ms);
}

// Holds no state. It makes each row a test of its own, so a failed row does not hide the ones
// after it.
class PlanRunTest : public ::testing::TestWithParam<Row> {};

TEST_P(PlanRunTest, FiguresAndTexts) {
  const Row& r = GetParam();
  const std::vector<Song> songs = SongsOfRow(r);
  // For 99 songs of 180 s on a C90, side A takes 14 songs and 13 gaps, 2585 s, because a fifteenth
  // would bring it to 2770 s of 2700. Side B takes 85 songs, each with the gap before it, 15725 s,
  // which is 13025 s over.
  const RunPlan plan = PlanRun(songs, Gaps{5 * S, r.afterLast}, MediumByKey(r.mediumKey));
  EXPECT_EQ(TotalText(plan), r.total);
  EXPECT_EQ(RemainingText(plan), r.remaining);
  EXPECT_EQ(SidePlanText(plan), r.sides);
  EXPECT_EQ(TooLongText(plan, songs), r.tooLong);
  EXPECT_EQ(plan.overSeconds, r.overSeconds);
  EXPECT_EQ(plan.fits(), r.overSeconds == 0);
  // The plan has two sides for a tape and none for other media, so the checks below are skipped
  // for those.
  if (plan.sides.size() == 2) {
    // The sides hold every song once, in order, and add up to the run.
    EXPECT_EQ(plan.sides[0].first, 0);
    EXPECT_EQ(plan.sides[1].first, plan.sides[0].count);
    EXPECT_EQ(plan.sides[0].count + plan.sides[1].count, static_cast<int>(songs.size()));
    if (plan.sides[1].count > 0) {
      // The gap where the tape is turned counts on side B as its leader. With side A filled
      // exactly, B uses 5 + 60 = 65 s, and 1380 + 65 gives the total of 1445 s. Without the leader
      // the sum would be a gap short.
      EXPECT_EQ(plan.sides[0].usedMs + plan.sides[1].usedMs, plan.totalMs);
    }
  }
}

// MD 60 holds 3600 s; a C46 side 1380 s, a C90 side 2700 s; gaps are 5 s.
INSTANTIATE_TEST_SUITE_P(
    Runs, PlanRunTest,
    ::testing::Values(
        Row{"empty list, no medium", {}, "none", false, "合計 0:00", "", "", "", 0},
        Row{"empty list on a tape",
            {},
            "c60",
            false,
            "合計 0:00",
            "A面 残り 30:00 / B面 残り 30:00",
            "A面 0曲 0:00 / B面 0曲 0:00",
            "",
            0},
        Row{"one song has no gap", {{183 * S}}, "none", false, "合計 3:03", "", "", "", 0},
        Row{"exact fit",
            {{1195 * S}, {1195 * S}, {1200 * S}},
            "md60",
            false,
            "合計 1:00:00",
            "残り 0:00",
            "",
            "",
            0},
        Row{"one second over",
            {{1196 * S}, {1195 * S}, {1200 * S}},
            "md60",
            false,
            "合計 1:00:01",
            "0:01 超過",
            "",
            "",
            1},
        Row{"under half a second over rounds to a fit",
            {{3600 * S + 499}},
            "md60",
            false,
            "合計 1:00:00",
            "残り 0:00",
            "",
            "",
            0},
        Row{"half a second over is a second over",
            {{3600 * S + 500}},
            "md60",
            false,
            "合計 1:00:01",
            "0:01 超過",
            "",
            "",
            1},
        Row{"unknown lengths make the total a least figure",
            {{180 * S}, kUnknown, {120 * S}},
            "md74",
            false,
            "合計 5:10 以上",
            "残り 1:08:50",
            "",
            "",
            0},
        Row{"hand-off shape: a blank after every song",
            {{60 * S}, {60 * S}},
            "none",
            true,
            "合計 2:10",
            "",
            "",
            "",
            0},
        Row{"tape: side A filled exactly",
            {{600 * S}, {775 * S}, {60 * S}},
            "c46",
            false,
            "合計 24:05",
            "A面 残り 0:00 / B面 残り 21:55",
            "A面 2曲 23:00 / B面 1曲 1:05",
            "",
            0},
        Row{"tape: one second over side A moves the song to side B",
            {{600 * S}, {776 * S}, {60 * S}},
            "c46",
            false,
            "合計 24:06",
            "A面 残り 13:00 / B面 残り 8:54",
            "A面 1曲 10:00 / B面 2曲 14:06",
            "",
            0},
        Row{"tape: a first song longer than a side is alone on side A",
            {{1400 * S}, {100 * S}},
            "c46",
            false,
            "合計 25:05",
            "A面 0:20 超過 / B面 残り 21:15",
            "A面 1曲 23:20 / B面 1曲 1:45",
            "長すぎる曲があります: song1",
            20},
        Row{"tape: a later song longer than a side starts side B",
            {{100 * S}, {1400 * S}, {100 * S}},
            "c46",
            false,
            "合計 26:50",
            "A面 残り 21:20 / B面 2:10 超過",
            "A面 1曲 1:40 / B面 2曲 25:10",
            "長すぎる曲があります: song2",
            130},
        Row{"tape: unknown length on a side",
            {kUnknown, {600 * S}},
            "c60",
            false,
            "合計 10:05 以上",
            "A面 残り 19:55 / B面 残り 30:00",
            "A面 2曲 10:05 以上 / B面 0曲 0:00",
            "",
            0},
        Row{"99 songs on a C90", Repeat(99, 180 * S), "c90", false, "合計 5:05:10",
            "A面 残り 1:55 / B面 3:37:05 超過", "A面 14曲 43:05 / B面 85曲 4:22:05", "", 13025},
        Row{"99 songs on a CD-R 80", Repeat(99, 180 * S), "cdr80", false, "合計 5:05:10",
            "3:45:10 超過", "", "", 13510},
        Row{"an unknown medium key is no medium",
            {{61 * S}},
            "md99",
            false,
            "合計 1:01",
            "",
            "",
            "",
            0}),
    [](const ::testing::TestParamInfo<Row>& info) {
      // GoogleTest accepts only letters, digits and underscores in these names, so other
      // characters become underscores. Two row names in this suite that differ only in such
      // characters would clash and be refused.
      std::string id;
      for (const char* c = info.param.name; *c; ++c)
        id += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
      // The cast in the loop matters for names with bytes above 127: isalnum is undefined for
      // negative values other than EOF.
      return id;
    });

// Runs with joins and takes that start at a later song; 5 s gaps, lengths in
// whole seconds. MD 60 holds 3600 s, a C46 side 1380 s.
struct JoinRow {
  const char* name;
  std::vector<std::int64_t> seconds;
  // Flag k joins song k to song k + 1 and takes out the gap between them. A short list leaves the
  // later songs unjoined; the last song's flag and flags beyond the list change nothing.
  std::vector<bool> joinedToNext;
  std::string mediumKey;
  // Adds a gap after the last song, even if that song is flagged as joined: three songs of 60 s
  // with flags true, false, true give 180 + 5 + 5 = 190 s.
  bool afterLast;
  // Counted from 0, while the row names count from 1: the take from song 3 has 2 here and totals
  // 60 + 5 + 65 = 130 s.
  int startAt;
  std::string total;
  std::string remaining;
  std::string sides;
  // An index into the whole list, not into the take: the take from song 2 turns the tape at index
  // 3.
  int sideBFirst;  // -1 when the medium is no tape
  friend void PrintTo(const JoinRow& r, std::ostream* os) { *os << r.name; }
};

class PlanJoinsTest : public ::testing::TestWithParam<JoinRow> {};

TEST_P(PlanJoinsTest, FiguresAndSides) {
  const JoinRow& r = GetParam();
  std::vector<Song> songs;
  // The size is read before the push, so the first name is s1.
  for (std::int64_t sec : r.seconds)
    songs.push_back({sec * S, "s" + std::to_string(songs.size() + 1)});
  // Goes through GapsOf instead of building Gaps directly, so the table also covers the step from
  // transitions to gaps.
  const Transitions transitions{5000, r.joinedToNext};
  const RunPlan plan =
      PlanRun(songs, GapsOf(transitions, r.afterLast), MediumByKey(r.mediumKey), r.startAt);
  EXPECT_EQ(TotalText(plan), r.total);
  EXPECT_EQ(RemainingText(plan), r.remaining);
  EXPECT_EQ(SidePlanText(plan), r.sides);
  if (r.sideBFirst < 0) {
    EXPECT_TRUE(plan.sides.empty());
  } else {
    // An assertion that ends the test, because the lines below index both sides.
    ASSERT_EQ(plan.sides.size(), 2u);
    // A start beyond the list is held at its end: start 5 with two songs gives a first index of 2
    // and a count of 0 on both sides.
    EXPECT_EQ(plan.sides[0].first, std::clamp(r.startAt, 0, static_cast<int>(songs.size())));
    EXPECT_EQ(plan.sides[1].first, r.sideBFirst);
    EXPECT_EQ(plan.sides[0].first + plan.sides[0].count, plan.sides[1].first);
    // Joined songs of 600, 700 and 700 s do not fit one side, so the turn cuts the second join.
    // Side A uses 1300 s and side B 5 + 700 = 705 s; the total is 2005 s, though the list itself
    // has no gap. An empty side B has no leader and is left out of this check.
    if (plan.sides[1].count > 0) {
      // Side B's leader is part of the run, a cut join too.
      EXPECT_EQ(plan.sides[0].usedMs + plan.sides[1].usedMs, plan.totalMs);
    }
  }
}

// Joined songs stay on one side where they can. With 600, 700, 200 and 60 s and the middle two
// joined, side A would need 600 + 5 + 900 = 1505 s of its 1380, so the pair moves to B. B then
// holds 5 + 700 + 200 + 5 + 60 = 970 s. Without the join, the 700 s song still fits side A at 1305
// s.
INSTANTIATE_TEST_SUITE_P(
    Runs, PlanJoinsTest,
    ::testing::Values(JoinRow{"a join takes out its gap",
                              {60, 60, 60},
                              {true},
                              "none",
                              false,
                              0,
                              "合計 3:05",
                              "",
                              "",
                              -1},
                      JoinRow{"the last song's flag changes nothing",
                              {60, 60, 60},
                              {false, false, true},
                              "none",
                              false,
                              0,
                              "合計 3:10",
                              "",
                              "",
                              -1},
                      JoinRow{"hand-off: no blank after a joined song, one after the last",
                              {60, 60, 60},
                              {true, false, true},
                              "none",
                              true,
                              0,
                              "合計 3:10",
                              "",
                              "",
                              -1},
                      JoinRow{"joins of removed songs beyond the list count nothing",
                              {60, 60},
                              {false, false, true, true},
                              "none",
                              false,
                              0,
                              "合計 2:05",
                              "",
                              "",
                              -1},
                      JoinRow{"without the join the second song ends side A",
                              {600, 700, 200, 60},
                              {},
                              "c46",
                              false,
                              0,
                              "合計 26:15",
                              "A面 残り 1:15 / B面 残り 18:30",
                              "A面 2曲 21:45 / B面 2曲 4:30",
                              2},
                      JoinRow{"a joined pair that does not fit the rest of side A goes whole to B",
                              {600, 700, 200, 60},
                              {false, true},
                              "c46",
                              false,
                              0,
                              "合計 26:10",
                              "A面 残り 13:00 / B面 残り 6:50",
                              "A面 1曲 10:00 / B面 3曲 16:10",
                              1},
                      JoinRow{"a joined piece longer than a side is cut where side A ends",
                              {600, 700, 700},
                              {true, true},
                              "c46",
                              false,
                              0,
                              "合計 33:25",
                              "A面 残り 1:20 / B面 残り 11:15",
                              "A面 2曲 21:40 / B面 1曲 11:45",
                              2},
                      JoinRow{"a take from song 3 plans only the songs from it",
                              {60, 60, 60, 65},
                              {},
                              "md60",
                              false,
                              2,
                              "合計 2:10",
                              "残り 57:50",
                              "",
                              -1},
                      JoinRow{"a take from song 2 on a tape",
                              {1000, 1000, 300, 300},
                              {},
                              "c46",
                              false,
                              1,
                              "合計 26:50",
                              "A面 残り 1:15 / B面 残り 17:55",
                              "A面 2曲 21:45 / B面 1曲 5:05",
                              3},
                      JoinRow{"a take from beyond the list has nothing to play",
                              {60, 60},
                              {},
                              "c46",
                              true,
                              5,
                              "合計 0:00",
                              "A面 残り 23:00 / B面 残り 23:00",
                              "A面 0曲 0:00 / B面 0曲 0:00",
                              2}),
    [](const ::testing::TestParamInfo<JoinRow>& info) {
      // The same naming rule as in the first suite; row names must differ within this suite, but
      // may repeat those of the other.
      std::string id;
      for (const char* c = info.param.name; *c; ++c)
        id += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
      return id;
    });

// Half a second rounds up, and the rounding comes before the split into hours and minutes:
// 3,599,500 ms becomes 3600 s and reads 1:00:00, not 59:60. Hours appear only when there are some,
// and a negative time reads 0:00.
TEST(ClockTextTest, RoundsToTheNearestSecond) {
  const struct {
    std::int64_t ms;
    const char* text;
  } rows[] = {
      {-5, "0:00"},           {0, "0:00"},
      {499, "0:00"},          {500, "0:01"},
      {59'499, "0:59"},       {59'500, "1:00"},
      {600'000, "10:00"},     {3'599'499, "59:59"},
      {3'599'500, "1:00:00"}, {36'000'000, "10:00:00"},
  };
  for (const auto& row : rows) EXPECT_EQ(ClockText(row.ms), row.text) << row.ms;
}

TEST(MediumTest, EveryKeyFindsItsMediumAndAnyOtherIsNone) {
  // Compares addresses, so the lookup must return a reference to the entry in the list, not to a
  // copy. Two entries with the same key would fail here too, as one of them could not be found.
  for (const Medium& m : Media()) EXPECT_EQ(&MediumByKey(m.key), &m) << m.key;
  EXPECT_EQ(MediumByKey("").key, "none");
  EXPECT_EQ(MediumByKey("MD74").key, "none");  // keys are stored lower case
  // The first entry of the list stands for no medium, so a key that is not found never yields
  // limits to plan against.
  EXPECT_FALSE(Media().front().chosen());
  EXPECT_TRUE(MediumByKey("c90").tape());
  // The length is that of one side: half of 90 minutes, 2700 s.
  EXPECT_EQ(MediumByKey("c90").sideSeconds, 45 * 60);
  EXPECT_FALSE(MediumByKey("dat120").tape());
}

// A song too long for a side is named with its length. The side B sentence is added only when B is
// too long for another reason: in the row with 60, 1800 and 60 s the long song explains the
// overflow on B, so it is not reported twice.
TEST(OverflowQuestionTest, SaysWhatDoesNotFit) {
  // A C46 side holds 23:00; 5 s gaps.
  const struct {
    const char* name;
    std::vector<std::int64_t> seconds;
    const char* mediumKey;
    const char* question;
  } rows[] = {
      {"one side: the run's overflow",
       {3700},
       "md60",
       "録音時間がメディアの長さを 1:40 超えています。このまま録音しますか？"},
      {"tape: side B too long",
       {1300, 1000, 395},
       "c46",
       "B面が 0:25 長すぎます。このまま録音しますか？"},
      {"tape: a first song longer than a side",
       {1800, 60},
       "c46",
       "「s1」(30:00) は片面 (23:00) に入りません。このまま録音しますか？"},
      {"tape: a later song longer than a side, and side B over for it",
       {60, 1800, 60},
       "c46",
       "「s2」(30:00) は片面 (23:00) に入りません。このまま録音しますか？"},
      {"tape: both sides",
       {1800, 1000, 395},
       "c46",
       "「s1」(30:00) は片面 (23:00) に入りません。B面が 0:25 長すぎます。このまま録音しますか？"},
  };
  for (const auto& r : rows) {
    std::vector<Song> songs;
    for (std::int64_t sec : r.seconds)
      songs.push_back({sec * S, "s" + std::to_string(songs.size() + 1)});
    // The rows count on a default Gaps being 5 s between songs and nothing after the last. For
    // 1300, 1000 and 395 s, side B is 5 + 1000 + 5 + 395 = 1405 s, 25 s over its 1380.
    const RunPlan plan = PlanRun(songs, Gaps{}, MediumByKey(r.mediumKey));
    // Each row must really overflow; otherwise the question compared below would have no ground.
    EXPECT_FALSE(plan.fits()) << r.name;
    EXPECT_EQ(OverflowQuestion(plan, songs), r.question) << r.name;
  }
}

// The three paths stand for the three states of a length: known, unreadable, and not yet read. The
// last two both give a song without a length.
TEST(SongsOfTest, NamesEachSongAndCountsPendingAndUnreadableAsUnknown) {
  // In this system's own form, so that a name is cut where the system cuts it.
  auto native = [](std::string text) {
    std::replace(text.begin(), text.end(), '/', sorvel::path::kSeparator);
    return text;
  };
  sorvel::testing::FakeSongInfo info;
  // The third path gets no preset, which leaves it pending in the fake.
  info.presetMs(native("/music/a/Intro.mp3"), 61 * S);
  info.preset(native("/music/b/broken.wav"), SongLength::NotReadable());
  const std::vector<Song> songs =
      SongsOf({native("/music/a/Intro.mp3"), native("/music/b/broken.wav"),
               native("/music/c.d/Late Song.flac")},
              info);
  // Stops the test here if songs are missing, since the lines below index them.
  ASSERT_EQ(songs.size(), 3u);
  EXPECT_EQ(songs[0].lengthMs, 61 * S);
  EXPECT_EQ(songs[0].name, "Intro");
  EXPECT_FALSE(songs[1].lengthMs);
  EXPECT_FALSE(songs[2].lengthMs);
  // The folder c.d has a dot of its own; the name is taken after the last separator, and then the
  // extension is cut off.
  EXPECT_EQ(songs[2].name, "Late Song");
  EXPECT_EQ(info.asked.size(), 3u);  // the pending one is now being read
}

}  // namespace
}  // namespace sorvel::medium
