#pragma once

#include <cstdint>
#include <deque>
#include <optional>

// The level meter's readings, shown as late as the sound is heard: the meter
// reads the samples when they are filtered, the output's latency before they
// reach the speakers (and the recorder).
namespace sorvel::loudness {

class LevelDelay {
 public:
  struct Reading {
    std::int64_t at = 0;  // a steady clock's milliseconds
    double leftDb = 0;
    double rightDb = 0;
  };

  explicit LevelDelay(std::int64_t delayMs = 0) : m_delayMs(delayMs) {}
  void setDelay(std::int64_t delayMs) { m_delayMs = delayMs; }

  // A reading of both channels taken at `nowMs`; readings come in time order.
  void push(double leftDb, double rightDb, std::int64_t nowMs);
  // Forgets every reading: nothing is heard now, and what was read meanwhile
  // must not show once something is heard again.
  void clear() { m_readings.clear(); }
  // The reading to show at `nowMs`: the latest one taken at least the delay
  // ago, or, while none is that old, the first one still waiting (a song's
  // first reading shows at once). None when nothing was read since the last
  // clear(). Readings older than the one shown are dropped.
  std::optional<Reading> shown(std::int64_t nowMs);

 private:
  std::int64_t m_delayMs;
  std::deque<Reading> m_readings;
};

}  // namespace sorvel::loudness
