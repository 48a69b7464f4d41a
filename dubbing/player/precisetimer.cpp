#include "dubbing/player/precisetimer.h"

namespace sorvel::dubbing {

namespace {
// How long before the deadline the coarse wait ends, and the last stretch
// that is spun rather than slept through.
constexpr auto kCoarseMargin = std::chrono::milliseconds(60);
constexpr auto kSpin = std::chrono::milliseconds(1);
}  // namespace

PreciseTimer::PreciseTimer(QObject* parent) : QObject(parent) {
  m_timer.setSingleShot(true);
  m_timer.setTimerType(Qt::PreciseTimer);
  connect(&m_timer, &QTimer::timeout, this, &PreciseTimer::wake);
}

void PreciseTimer::start(int milliseconds) {
  m_interval = std::chrono::milliseconds(milliseconds < 0 ? 0 : milliseconds);
  m_deadline = Clock::now() + m_interval;
  m_active = true;
  arm();
}

void PreciseTimer::stop() {
  m_active = false;
  m_timer.stop();
}

void PreciseTimer::arm() {
  using std::chrono::duration_cast;
  using std::chrono::milliseconds;
  const auto left = m_deadline - Clock::now();
  if (left > kCoarseMargin + kSpin) {
    m_timer.start(duration_cast<milliseconds>(left - kCoarseMargin));
  } else if (left > 2 * kSpin) {
    m_timer.start(duration_cast<milliseconds>(left - kSpin));
  } else {
    // Let the event loop run once even for a zero interval, so a tick never
    // arrives inside start().
    m_timer.start(0);
  }
}

void PreciseTimer::wake() {
  if (!m_active) return;
  if (m_deadline - Clock::now() > 2 * kSpin) {
    arm();
    return;
  }
  while (Clock::now() < m_deadline) {
  }
  if (m_interval.count() > 0) {
    m_deadline += m_interval;
    arm();
  } else {
    m_deadline = Clock::now();
    arm();
  }
  // Last, so that the handler may stop or restart the timer.
  if (onTimeout) onTimeout();
}

}  // namespace sorvel::dubbing
