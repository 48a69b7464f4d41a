/*
 * Checks the conversion between a gap typed in seconds and whole milliseconds, and the pause
 * chosen after each song. Reading accepts 0.5 to 30 seconds and gives an empty optional for
 * anything else; text made from a gap in that range must read back as the same number.
 */
#include "core/gap.h"

#include <gtest/gtest.h>

namespace sorvel {
namespace {

TEST(GapFromSecondsText, TakesSecondsWithinTheBounds) {
  const struct {
    const char* text;
    std::optional<int> ms;
  } rows[] = {
      {"2", 2000},      {"2.5", 2500},    {"0.5", 500},        {".5", 500},
      {"30", 30000},    {"30.0", 30000},  {" 3 ", 3000},       {"2.", 2000},
      {"１．５", 1500}, {"　４　", 4000}, {"1.2345", 1235},    {"1.2344", 1234},
      {"007", 7000},    {"0.499", {}},    {"30.001", {}},      {"0", {}},
      {"", {}},         {" ", {}},        {".", {}},           {"-2", {}},
      {"+2", {}},       {"2,5", {}},      {"2.5.1", {}},       {"2秒", {}},
      {"1e1", {}},      {"abc", {}},      {"99999999999", {}}, {"0000000000002", 2000},
  };
  // Fractions round to the nearest millisecond: 1.2345 is 1234.5 ms and gives 1235, while 1.2344
  // gives 1234.
  for (const auto& row : rows) EXPECT_EQ(GapFromSecondsText(row.text), row.ms) << row.text;
}

TEST(GapSecondsText, ShowsWhatTheBoxReadsBack) {
  for (int ms : {500, 750, 2000, 2500, 4125, kDefaultGapMilliseconds, 30000}) {
    EXPECT_EQ(GapFromSecondsText(GapSecondsText(ms)), ms) << ms;
  }
  EXPECT_EQ(GapSecondsText(5000), "5");
  EXPECT_EQ(GapSecondsText(2500), "2.5");
  EXPECT_EQ(GapSecondsText(750), "0.75");
  EXPECT_EQ(GapSecondsText(1005), "1.005");
}

TEST(Transitions, AJoinedSongIsFollowedByNoGap) {
  // The flag at an index tells whether that song runs into the next one.
  const Transitions t{3000, {true, false}};
  EXPECT_EQ(t.after(0), 0);
  EXPECT_EQ(t.after(1), 3000);
  EXPECT_EQ(t.after(2), 3000);  // beyond the flags: not joined
  EXPECT_EQ(t.after(-1), 3000);
}

}  // namespace
}  // namespace sorvel
