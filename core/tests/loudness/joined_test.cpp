/*
 * Checks how several songs are folded into one Loudness, which EveningOutGain can then treat like
 * a single song. Each test builds songs by hand, joins them and looks at the joined values or at
 * the gain that follows from them. Loudness is expected to average as power weighted by length,
 * while the true peak is the highest one and the durations add up.
 */
#include "core/loudness/joined.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/loudness/levelplan.h"

namespace sorvel::loudness {
namespace {

Loudness Song(double lufs, double peak, double seconds) {
  Loudness song;
  song.decodable = true;
  song.integratedLufs = lufs;
  song.truePeakDbtp = peak;
  song.durationSeconds = seconds;
  return song;
}

TEST(JoinedLoudness, IsTheMeanPowerOverTheSongsLengths) {
  // 3 minutes at -30 and 1 minute at -26: (3*0.001 + 1*0.00251) / 4 of full power.
  const std::vector<Loudness> songs{Song(-30, -6, 180), Song(-26, -2, 60)};
  const Loudness joined = JoinedLoudness(songs);
  EXPECT_TRUE(joined.decodable);
  EXPECT_NEAR(joined.integratedLufs, -28.61, 0.01);
  EXPECT_EQ(joined.truePeakDbtp, -2);
  EXPECT_EQ(joined.durationSeconds, 240);
  // One gain for both: towards the target, but held by the highest peak.
  EXPECT_NEAR(EveningOutGain(joined), 1.0, 1e-9);
}

TEST(JoinedLoudness, SilentUndecodableAndUnmeasuredSongs) {
  Loudness bad;
  const std::vector<Loudness> withBad{Song(-20, -6, 100), bad, Song(kSilence, kSilence, 100)};
  const Loudness joined = JoinedLoudness(withBad);
  EXPECT_NEAR(joined.integratedLufs, -23.01, 0.01)
      << "silence halves the power, the bad song counts nothing";
  EXPECT_EQ(joined.truePeakDbtp, -6);

  // With no lengths to weigh by, both songs count alike: (0.01 + 0.1) / 2 = 0.055 of full power,
  // which is -12.60.
  const std::vector<Loudness> noLengths{Song(-20, -6, 0), Song(-10, -3, 0)};
  EXPECT_NEAR(JoinedLoudness(noLengths).integratedLufs, -12.60, 0.01) << "equal weights";

  const std::vector<Loudness> none{bad, bad};
  EXPECT_FALSE(JoinedLoudness(none).decodable);
  EXPECT_EQ(EveningOutGain(JoinedLoudness(none)), 0);
  const std::vector<Loudness> silent{Song(kSilence, kSilence, 10)};
  EXPECT_EQ(EveningOutGain(JoinedLoudness(silent)), 0);
}

}  // namespace
}  // namespace sorvel::loudness
