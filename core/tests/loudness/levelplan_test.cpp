/*
 * Checks the calculations that turn measurements into playback decisions: which song and stretch a
 * level test plays, and how much gain evens a song out. Both run as parameterised tables, where a
 * row holds its input, the expected answer and a name that becomes part of the test's name. Song
 * builds the measurements by hand, so no audio is decoded and the rows share no state. Two plain
 * loops at the end check how gains and times are written as text.
 */
#include "core/loudness/levelplan.h"

#include <gtest/gtest.h>

namespace sorvel::loudness {
namespace {

// The loudness comes last and has a default because most plan rows turn on the true peak alone;
// the gain rows pass it explicitly.
Loudness Song(double truePeak, double loudestStart, double duration, double integrated = -14) {
  Loudness song;
  song.decodable = true;
  song.integratedLufs = integrated;
  song.truePeakDbtp = truePeak;
  song.loudestStartSeconds = loudestStart;
  song.durationSeconds = duration;
  return song;
}

// In the rows below, expected reads as song index, start and length in seconds, and a flag that is
// true where a measured song was chosen. The name may hold only letters, digits and underscores,
// as GoogleTest requires.
struct PlanCase {
  const char* name;
  LevelTest mode;
  std::vector<Loudness> songs;
  LevelTestPlan expected;
};

class PlanLevelTestTest : public testing::TestWithParam<PlanCase> {};

TEST_P(PlanLevelTestTest, ChoosesSongAndStretch) {
  const PlanCase& c = GetParam();
  EXPECT_EQ(PlanLevelTest(c.mode, c.songs), c.expected);
}

// A stretch is ten seconds long unless the song is shorter. Starting at 95 in a song of 100 it
// would run to 105, so the start moves back to 100 - 10 = 90; a song of 7.5 s is played whole from
// 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlanLevelTestTest,
    testing::Values(
        PlanCase{"first_ignores_the_scan",
                 LevelTest::First,
                 {Song(-3, 50, 200), Song(-0.5, 20, 200)},
                 {0, 0, 0, false}},
        PlanCase{"highest_true_peak_wins_not_the_first",
                 LevelTest::Loudest,
                 {Song(-3, 50, 200), Song(-0.5, 20.5, 200), Song(-1, 30, 200)},
                 {1, 20.5, 10, true}},
        PlanCase{"first_of_equal_peaks",
                 LevelTest::Loudest,
                 {Song(-6, 1, 200), Song(-2, 70, 200), Song(-2, 5, 200)},
                 {1, 70, 10, true}},
        PlanCase{"undecodable_song_never_wins",
                 LevelTest::Loudest,
                 {Undecodable(), Song(-9, 12, 100)},
                 {1, 12, 10, true}},
        PlanCase{"silent_song_loses_to_any_sound",
                 LevelTest::Loudest,
                 {Song(kSilence, 0, 100, kSilence), Song(-40, 3, 100)},
                 {1, 3, 10, true}},
        PlanCase{"nothing_decodable_falls_back_to_first",
                 LevelTest::Loudest,
                 {Undecodable(), Undecodable()},
                 {0, 0, 0, false}},
        PlanCase{"empty_list", LevelTest::Loudest, {}, {0, 0, 0, false}},
        PlanCase{
            "short_song_loops_whole", LevelTest::Loudest, {Song(-1, 0, 7.5)}, {0, 0, 7.5, true}},
        PlanCase{"stretch_past_the_end_is_pulled_back",
                 LevelTest::Loudest,
                 {Song(-1, 95, 100)},
                 {0, 90, 10, true}},
        PlanCase{
            "stretch_at_the_very_end", LevelTest::Loudest, {Song(-1, 90, 100)}, {0, 90, 10, true}}),
    [](const testing::TestParamInfo<PlanCase>& info) { return std::string(info.param.name); });

struct GainCase {
  const char* name;
  Loudness song;
  double expected;
};

class EveningOutGainTest : public testing::TestWithParam<GainCase> {};

TEST_P(EveningOutGainTest, ReachesTargetUnderTheCeiling) {
  const GainCase& c = GetParam();
  // Compared with a tolerance because decimals such as -20.4 have no exact binary form, so the
  // difference to -18 is not exactly 2.4.
  EXPECT_NEAR(EveningOutGain(c.song), c.expected, 1e-9);
}

// The expected gain is the smaller of -18 minus the loudness and -1 minus the peak. For -24 LUFS
// and a peak of -5 that is min(6, 4) = 4; for -18 and 0.5 it is min(0, -1.5) = -1.5. Silent and
// undecodable songs are exceptions and get 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, EveningOutGainTest,
    testing::Values(
        // -20.4 LUFS, peak -8: +2.4 dB brings it to -18, the peak to -5.6.
        GainCase{"quiet_song_raised", Song(-8, 0, 60, -20.4), 2.4},
        GainCase{"loud_song_lowered", Song(-0.2, 0, 60, -9), -9},
        // +6 would reach -18 LUFS but put the peak at +1: held to -1 dBTP.
        GainCase{"raise_held_by_true_peak", Song(-5, 0, 60, -24), 4},
        GainCase{"peak_already_over_ceiling_at_target", Song(0.5, 0, 60, -18), -1.5},
        GainCase{"silent_song_untouched", Song(kSilence, 0, 60, kSilence), 0},
        GainCase{"undecodable_untouched", Undecodable(), 0}),
    [](const testing::TestParamInfo<GainCase>& info) { return std::string(info.param.name); });

TEST(GainText, SignedWithOneDecimal) {
  // -0.04 rounds to zero and must then carry a plus sign, where printf's own %+.1f would write
  // -0.0.
  const std::pair<double, const char*> cases[] = {
      {2.4, "+2.4 dB"},  {-3, "-3.0 dB"},      {0, "+0.0 dB"},       {-0.04, "+0.0 dB"},
      {0.05, "+0.1 dB"}, {12.345, "+12.3 dB"}, {-17.96, "-18.0 dB"},
  };
  for (const auto& [gain, text] : cases) EXPECT_EQ(GainText(gain), text) << gain;
}

TEST(MinutesSeconds, RoundsDownToTheSecond) {
  // 187.2 is 3 * 60 + 7.2, and the fraction is dropped, not rounded: 9.99 stays at nine seconds.
  // Negative times count as zero.
  const std::pair<double, const char*> cases[] = {
      {0, "0:00"}, {9.99, "0:09"}, {187.2, "3:07"}, {720, "12:00"}, {-1, "0:00"},
  };
  for (const auto& [seconds, text] : cases) EXPECT_EQ(MinutesSeconds(seconds), text) << seconds;
}

}  // namespace
}  // namespace sorvel::loudness
