/*
 * Checks the choices made from measured loudness and the text they are turned into. Table-driven
 * cases cover which song and stretch PlanLevelTest picks and what gain EveningOutGain gives a
 * song; plain tests cover gains and times as shown to people and the number handed to the volume
 * filter. The inputs are Loudness values filled in by hand, so no audio is decoded. Bad input gets
 * as much room as good: silence, undecodable songs, infinities and NaN must all end in a defined,
 * bounded result.
 */
#include "core/loudness/levelplan.h"

#include <gtest/gtest.h>

#include <clocale>
#include <limits>

namespace sorvel::loudness {
namespace {

// The defaults suit cases that care only about peak, position or length; a case about loudness
// passes the last two itself.
Loudness Song(double truePeak, double loudestStart, double duration, double integrated = -14,
              double loudest = -12) {
  Loudness song;
  song.decodable = true;
  song.integratedLufs = integrated;
  song.truePeakDbtp = truePeak;
  song.loudestStartSeconds = loudestStart;
  song.durationSeconds = duration;
  // A silent song has no loud stretch either, so a case that passes kSilence as the integrated
  // loudness need not repeat it for the stretch.
  song.loudestLufs = integrated == kSilence ? kSilence : loudest;
  return song;
}

// A song whose loudest stretch is `loudest` LUFS, peaking at -1 dBTP.
Loudness Stretch(double loudest, double start) {
  // The integrated loudness sits 3 below the stretch, so the two values always differ. At 200 s
  // the song leaves room for a full 10 s stretch at the starts used below.
  return Song(-1, start, 200, loudest - 3, loudest);
}

struct PlanCase {
  const char* name;
  LevelTest mode;
  std::vector<Loudness> songs;
  // Matched to the songs by position, in dB. The list may be shorter than the songs, and those
  // beyond its end count as having no gain.
  std::vector<double> gains;
  // In the cases the values run: index of the song, start and length in seconds, and whether a
  // loudest stretch was chosen. {0, 0, 0, false} is the plain fallback to the first song.
  LevelTestPlan expected;
};

class PlanLevelTestTest : public testing::TestWithParam<PlanCase> {};

TEST_P(PlanLevelTestTest, ChoosesSongAndStretch) {
  const PlanCase& c = GetParam();
  // Compared exactly, without a tolerance, so the cases use seconds that a double holds exactly,
  // such as 20.5 and 7.5.
  EXPECT_EQ(PlanLevelTest(c.mode, c.songs, c.gains), c.expected);
}

// The winner has the highest stretch loudness plus gain, and on a tie the earlier song stays. A
// gain cannot rescue a song without sound: +50 does not make an undecodable one win, nor +20 a
// silent one. The stretch is 10 s long, or the whole song if that is shorter, and must end within
// the song: a start at 95 of 100 s moves back to 90.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlanLevelTestTest,
    testing::Values(PlanCase{"first_ignores_the_scan",
                             LevelTest::First,
                             {Stretch(-10, 50), Stretch(-5, 20)},
                             {},
                             {0, 0, 0, false}},
                    PlanCase{"loudest_stretch_wins_not_the_first",
                             LevelTest::Loudest,
                             {Stretch(-12, 50), Stretch(-8, 20.5), Stretch(-9, 30)},
                             {},
                             {1, 20.5, 10, true}},
                    // Several masters peak near 0 dBTP; the peak decides nothing.
                    PlanCase{"peak_decides_nothing",
                             LevelTest::Loudest,
                             {Song(-0.1, 1, 200, -14, -12), Song(-6, 70, 200, -12, -9)},
                             {},
                             {1, 70, 10, true}},
                    PlanCase{"first_of_equal_stretches",
                             LevelTest::Loudest,
                             {Stretch(-20, 1), Stretch(-9, 70), Stretch(-9, 5)},
                             {},
                             {1, 70, 10, true}},
                    // As played: -12 + 6 beats -9 - 4, the song louder on its own loses.
                    PlanCase{"gains_decide",
                             LevelTest::Loudest,
                             {Stretch(-9, 40), Stretch(-12, 15)},
                             {-4, 6},
                             {1, 15, 10, true}},
                    PlanCase{"missing_and_unusable_gains_count_as_none",
                             LevelTest::Loudest,
                             {Stretch(-12, 1), Stretch(-10, 2), Stretch(-11, 3)},
                             {std::numeric_limits<double>::quiet_NaN(), 0},
                             {1, 2, 10, true}},
                    PlanCase{"undecodable_song_never_wins",
                             LevelTest::Loudest,
                             {Undecodable(), Stretch(-30, 12)},
                             {50},
                             {1, 12, 10, true}},
                    PlanCase{"silent_song_loses_to_any_sound",
                             LevelTest::Loudest,
                             {Song(kSilence, 0, 100, kSilence), Song(-40, 3, 100, -50, -48)},
                             {20},
                             {1, 3, 10, true}},
                    PlanCase{"nothing_decodable_falls_back_to_first",
                             LevelTest::Loudest,
                             {Undecodable(), Undecodable()},
                             {},
                             {0, 0, 0, false}},
                    PlanCase{"empty_list", LevelTest::Loudest, {}, {}, {0, 0, 0, false}},
                    PlanCase{"short_song_loops_whole",
                             LevelTest::Loudest,
                             {Song(-1, 0, 7.5)},
                             {},
                             {0, 0, 7.5, true}},
                    PlanCase{"stretch_past_the_end_is_pulled_back",
                             LevelTest::Loudest,
                             {Song(-1, 95, 100)},
                             {},
                             {0, 90, 10, true}},
                    PlanCase{"stretch_at_the_very_end",
                             LevelTest::Loudest,
                             {Song(-1, 90, 100)},
                             {},
                             {0, 90, 10, true}}),
    [](const testing::TestParamInfo<PlanCase>& info) { return std::string(info.param.name); });

struct GainCase {
  const char* name;
  Loudness song;
  double expected;
};

class EveningOutGainTest : public testing::TestWithParam<GainCase> {};

TEST_P(EveningOutGainTest, ReachesTargetUnderTheCeiling) {
  const GainCase& c = GetParam();
  // The tolerance absorbs rounding in decimal values: -18 + 20.4 need not give exactly the double
  // written as 2.4.
  EXPECT_NEAR(EveningOutGain(c.song), c.expected, 1e-9);
}

// For a song with usable numbers the gain is the smallest of three: -18 minus the loudness, -1
// minus the true peak, and 20. For -24 LUFS peaking at -5 that is min(6, 4, 20) = 4. The peak can
// also force a cut on a song already at the target: a peak of 0.5 gives -1.5. Silence, NaN or an
// infinite peak yields 0.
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
        GainCase{"undecodable_untouched", Undecodable(), 0},
        // Nearly silent hiss with a low peak: +20 dB at most, not +42.
        GainCase{"raise_never_past_twenty", Song(-50, 0, 60, -60), 20},
        // Loudness but no peak to hold the raise to: played as it is.
        GainCase{"no_peak_no_gain", Song(kSilence, 0, 60, -200), 0},
        GainCase{"absurd_loudness_no_gain", Song(kSilence, 0, 60, -1e308), 0},
        GainCase{"no_number_no_gain", Song(-3, 0, 60, std::numeric_limits<double>::quiet_NaN()), 0},
        GainCase{"infinite_peak_no_gain", Song(std::numeric_limits<double>::infinity(), 0, 60, -20),
                 0}),
    [](const testing::TestParamInfo<GainCase>& info) { return std::string(info.param.name); });

TEST(GainText, SignedWithOneDecimal) {
  // The sign comes from the rounded value: -0.04 rounds to zero and must read "+0.0 dB", not "-0.0
  // dB".
  const std::pair<double, const char*> cases[] = {
      {2.4, "+2.4 dB"},  {-3, "-3.0 dB"},      {0, "+0.0 dB"},       {-0.04, "+0.0 dB"},
      {0.05, "+0.1 dB"}, {12.345, "+12.3 dB"}, {-17.96, "-18.0 dB"},
  };
  for (const auto& [gain, text] : cases) EXPECT_EQ(GainText(gain), text) << gain;
}

// What reaches the volume filter: fixed notation with a dot, finite and
// bounded, whatever the value and the locale.
TEST(GainFilterNumber, PlainBoundedDecimal) {
  // Finite values are clamped to -200..20, so 182 becomes 20. An infinity is not clamped but
  // becomes 0, as NaN does, so a broken value leaves the volume alone. Tiny negatives must lose
  // their sign once rounded to six decimals.
  const double inf = std::numeric_limits<double>::infinity();
  const std::pair<double, const char*> cases[] = {
      {-3.25, "-3.250000"},
      {2.4, "2.400000"},
      {0, "0.000000"},
      {-0.0, "0.000000"},
      {-1e-9, "0.000000"},
      {182, "20.000000"},
      {inf, "0.000000"},
      {-inf, "0.000000"},
      {-1e308, "-200.000000"},
      {1e308, "20.000000"},
      {std::numeric_limits<double>::quiet_NaN(), "0.000000"},
  };
  // A locale that writes a comma, where the machine has one.
  const char* comma = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  // If that locale is not installed, setlocale returns null and changes nothing; the cases then
  // still run, but only under the current locale.
  for (const auto& [gain, text] : cases) EXPECT_EQ(GainFilterNumber(gain), text) << gain;
  // The locale belongs to the whole process, so leaving it set would carry the comma into tests
  // that run later.
  if (comma) std::setlocale(LC_NUMERIC, "C");
}

TEST(MinutesSeconds, RoundsDownToTheSecond) {
  // Minutes are not padded but seconds have two digits: 187.2 is 3 * 60 + 7, so "3:07". Fractions
  // are cut, not rounded, and a negative time counts as zero.
  const std::pair<double, const char*> cases[] = {
      {0, "0:00"}, {9.99, "0:09"}, {187.2, "3:07"}, {720, "12:00"}, {-1, "0:00"},
  };
  for (const auto& [seconds, text] : cases) EXPECT_EQ(MinutesSeconds(seconds), text) << seconds;
}

}  // namespace
}  // namespace sorvel::loudness
