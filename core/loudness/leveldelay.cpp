/*
 * Queues readings and drops the outdated from the front, always keeping one, so the last stays
 * shown until a newer is due.
 */
#include "core/loudness/leveldelay.h"

namespace sorvel::loudness {

void LevelDelay::push(double leftDb, double rightDb, std::int64_t nowMs) {
  m_readings.push_back({nowMs, leftDb, rightDb});
}

std::optional<LevelDelay::Reading> LevelDelay::shown(std::int64_t nowMs) {
  if (m_readings.empty()) return std::nullopt;
  while (m_readings.size() > 1 && m_readings[1].at <= nowMs - m_delayMs) m_readings.pop_front();
  return m_readings.front();
}

}  // namespace sorvel::loudness
