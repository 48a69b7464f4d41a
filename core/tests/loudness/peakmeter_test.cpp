#include "core/loudness/peakmeter.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace sorvel::loudness {
namespace {

constexpr double kSilent = -std::numeric_limits<double>::infinity();

TEST(PeakMeter, HoldsThePeakForOneAndAHalfSeconds) {
  PeakMeter meter;
  struct Step {
    std::int64_t at;
    double fed;
    double level;
    double hold;
  };
  // Left channel fed; the right follows with silence.
  const Step steps[] = {
      {0, -12, -12, -12},
      {40, -30, -30, -12},    // a lower peak: the hold stays
      {1499, -20, -20, -12},  // still within 1.5 s of the peak
      {1500, -25, -25, -25},  // the hold lapses, and falls to the level
      {1540, -3, -3, -3},     // a higher peak is held at once
      {2000, kSilent, kSilent, -3},
      {3100, kSilent, kSilent, kSilent},  // a gap: silence, the hold gone too
  };
  for (const Step& s : steps) {
    meter.feed(s.fed, kSilent, s.at);
    EXPECT_EQ(meter.level(0), s.level) << s.at;
    EXPECT_EQ(meter.hold(0, s.at), s.hold) << s.at;
    EXPECT_EQ(meter.level(1), kSilent);
  }
  // Without anything fed, the hold still lapses.
  PeakMeter quiet;
  quiet.feed(-6, -6, 100);
  quiet.feed(-40, -40, 200);
  EXPECT_EQ(quiet.hold(1, 1599), -6);
  EXPECT_EQ(quiet.hold(1, 1600), -40);
}

TEST(PeakMeter, ClipMarkStaysLitUntilReset) {
  PeakMeter meter;
  const std::pair<double, bool> peaks[] = {
      {-0.11, false},
      {-0.1, true},
      {-30, true},
      {kSilent, true},
  };
  std::int64_t at = 0;
  for (const auto& [peak, lit] : peaks) {
    meter.feed(-20, peak, at += 40);
    EXPECT_EQ(meter.clipped(1), lit) << peak;
    EXPECT_FALSE(meter.clipped(0));
  }
  meter.resetClip();
  EXPECT_FALSE(meter.clipped(1));
  meter.feed(0.5, -20, at += 40);  // past full scale after a gain
  EXPECT_TRUE(meter.clipped(0));
}

TEST(PeakMeter, ScaleFromMinusSixtyToZero) {
  const std::pair<double, double> cases[] = {
      {kSilent, 0}, {-90, 0}, {-60, 0}, {-30, 0.5}, {-6, 0.9}, {0, 1}, {3, 1}, {std::nan(""), 0},
  };
  for (const auto& [db, fraction] : cases)
    EXPECT_DOUBLE_EQ(PeakMeter::Fraction(db), fraction) << db;
}

}  // namespace
}  // namespace sorvel::loudness
