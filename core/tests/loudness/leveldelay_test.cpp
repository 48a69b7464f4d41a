/*
 * Runs scripted timelines through LevelDelay and checks what a meter would show at given moments.
 * Each Case brings its own delay and a list of steps, which the one test body carries out in order
 * on a single LevelDelay, so a step's outcome depends on those before it. Times are plain numbers
 * in the steps, so nothing here waits on a clock.
 */
#include "core/loudness/leveldelay.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace sorvel::loudness {
namespace {

// One step of a meter's life: a reading taken (`read`), everything forgotten
// (`clear`), or what shows at a moment (`show`, with the left level expected;
// 0 for nothing shown).
struct Step {
  enum Kind { Read, Clear, Show } kind;
  std::int64_t at = 0;
  // Since 0 marks nothing shown, a reading that a later step expects to see must not be 0 dB.
  double leftDb = 0;
};

struct Case {
  const char* name;
  std::int64_t delayMs;
  std::vector<Step> steps;
};

class LevelDelayCases : public ::testing::TestWithParam<Case> {};

TEST_P(LevelDelayCases, ShowsEachReadingAsLateAsTheSound) {
  const Case& c = GetParam();
  LevelDelay delay(c.delayMs);
  for (std::size_t i = 0; i < c.steps.size(); ++i) {
    const Step& s = c.steps[i];
    if (s.kind == Step::Read) {
      // The right level is 1 dB under the left, so swapped channels would fail the check.
      delay.push(s.leftDb, s.leftDb - 1, s.at);
    } else if (s.kind == Step::Clear) {
      delay.clear();
    } else {
      const std::optional<LevelDelay::Reading> shown = delay.shown(s.at);
      if (s.leftDb == 0) {
        EXPECT_FALSE(shown) << "step " << i;
      } else {
        // An ASSERT, because the lines below dereference the optional and must not run when it is
        // empty.
        ASSERT_TRUE(shown) << "step " << i;
        EXPECT_EQ(shown->leftDb, s.leftDb) << "step " << i;
        EXPECT_EQ(shown->rightDb, s.leftDb - 1) << "step " << i;
      }
    }
  }
}

constexpr Step::Kind R = Step::Read;
constexpr Step::Kind C = Step::Clear;
constexpr Step::Kind S = Step::Show;

// A reading is due at its own time plus the delay, that moment included: with 200 ms, the one
// taken at 100 is still hidden at 299 and shows at 300. The first reading, at the start or after a
// clear, skips the wait, so the one taken at 500 shows at 500.
INSTANTIATE_TEST_SUITE_P(
    Steps, LevelDelayCases,
    ::testing::Values(
        Case{"NothingReadNothingShown", 200, {{S, 0}, {S, 1000}}},
        Case{"AFirstReadingShowsAtOnceAndStays", 200, {{R, 0, -10}, {S, 0, -10}, {S, 5000, -10}}},
        Case{"EachReadingShowsTheDelayLater",
             200,
             {{R, 0, -10},
              {R, 100, -20},
              {R, 200, -30},
              {S, 200, -10},
              {S, 299, -10},
              {S, 300, -20},
              {S, 400, -30}}},
        Case{"ReadingsBetweenTwoLooksAreSkipped",
             200,
             {{R, 0, -10}, {R, 50, -20}, {R, 100, -30}, {R, 150, -40}, {S, 360, -40}}},
        Case{"NeverShowsAnEarlierReadingAgain",
             200,
             {{R, 0, -10}, {R, 100, -20}, {S, 300, -20}, {S, 301, -20}}},
        Case{"ClearForgetsWhatWasReadMeanwhile",
             200,
             {{R, 0, -10}, {R, 100, -20}, {C}, {S, 400}, {R, 500, -30}, {S, 500, -30}}},
        Case{"NoDelayShowsTheLatest", 0, {{R, 0, -10}, {R, 40, -20}, {S, 40, -20}}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sorvel::loudness
