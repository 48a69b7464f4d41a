/*
 * Keeps the latest level, a held peak and a latching clip mark for both channels; feed() writes
 * them, the readers derive from them, and time comes only from the caller.
 */
#include "core/loudness/peakmeter.h"

#include <algorithm>
#include <cmath>

namespace sorvel::loudness {

void PeakMeter::feed(double leftDb, double rightDb, std::int64_t nowMs) {
  const double levels[2] = {leftDb, rightDb};
  for (std::size_t c = 0; c < 2; ++c) {
    Channel& channel = m_channels[c];
    const double db = std::isnan(levels[c]) ? -1e300 : levels[c];
    channel.level = db;
    // An equal peak restarts the hold too, so a steady tone keeps renewing it.
    if (db >= channel.held || nowMs - channel.heldAt >= kHoldMs) {
      channel.held = db;
      channel.heldAt = nowMs;
    }
    if (db >= kClipDb) channel.clipped = true;
  }
}

void PeakMeter::resetClip() {
  for (Channel& channel : m_channels) channel.clipped = false;
}

double PeakMeter::hold(int channel, std::int64_t nowMs) const {
  const Channel& c = m_channels[Index(channel)];
  return nowMs - c.heldAt >= kHoldMs ? c.level : c.held;
}

double PeakMeter::Fraction(double db) {
  // Written negated so that NaN also gives 0; -30 dB gives 30 / 60 = 0.5.
  if (!(db > kFloorDb)) return 0;
  return std::min(1.0, (db - kFloorDb) / -kFloorDb);
}

}  // namespace sorvel::loudness
