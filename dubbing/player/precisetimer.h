#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>

#include "core/services/timer.h"

namespace sorvel::dubbing {

// A timer that fires within a fraction of a millisecond of its deadline. A
// plain QTimer may be late by tens of milliseconds; this one waits coarsely
// until shortly before the deadline, then in short precise steps, and spins
// through the last millisecond. Deadlines are absolute, so an interval timer
// does not drift.
class PreciseTimer : public QObject, public Timer {
  Q_OBJECT
 public:
  explicit PreciseTimer(QObject* parent = nullptr);

  void start(int milliseconds) override;
  void stop() override;
  bool isActive() const override { return m_active; }

 private:
  using Clock = std::chrono::steady_clock;
  void arm();
  void wake();

  QTimer m_timer;
  Clock::time_point m_deadline;
  Clock::duration m_interval{};
  bool m_active = false;
};

}  // namespace sorvel::dubbing
