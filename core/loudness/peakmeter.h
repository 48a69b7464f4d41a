#pragma once

#include <array>
#include <cstdint>

// What the recording window's level meter shows of the peaks it is fed: the
// level of each channel, the highest level of the last moments held for a
// while, and a clip mark that stays lit once a peak reached full scale.
namespace sorvel::loudness {

class PeakMeter {
 public:
  static constexpr double kFloorDb = -60.0;      // the bottom of the scale
  static constexpr double kClipDb = -0.1;        // a peak at or above lights the mark
  static constexpr std::int64_t kHoldMs = 1500;  // how long a peak is held

  // The peaks of both channels in dBFS (minus infinity for silence) at
  // `nowMs`, a steady clock's milliseconds.
  void feed(double leftDb, double rightDb, std::int64_t nowMs);
  // Puts the clip marks out (a new Step begins); levels and holds stay.
  void resetClip();

  double level(int channel) const { return m_channels[Index(channel)].level; }
  // The held peak at `nowMs`: the highest level of the last kHoldMs, falling
  // back to the level once it is older.
  double hold(int channel, std::int64_t nowMs) const;
  bool clipped(int channel) const { return m_channels[Index(channel)].clipped; }

  // Where a level lies on the scale: 0 at kFloorDb and below (silence
  // too), 1 at 0 dBFS and above.
  static double Fraction(double db);

 private:
  struct Channel {
    double level = -1e300;
    double held = -1e300;
    std::int64_t heldAt = 0;
    bool clipped = false;
  };
  static std::size_t Index(int channel) { return channel == 1 ? 1 : 0; }
  std::array<Channel, 2> m_channels{};
};

}  // namespace sorvel::loudness
