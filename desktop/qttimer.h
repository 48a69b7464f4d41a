#pragma once

#include <QObject>
#include <QTimer>

#include "core/services/timer.h"

// A Timer on a plain QTimer: ticks from the event loop, late by up to the
// system's timer slack. Good for clocks shown to a person; the dubbing gap
// uses the precise one.
namespace sorvel::ui {

class QtTimer final : public QObject, public Timer {
 public:
  explicit QtTimer(Qt::TimerType type = Qt::CoarseTimer, QObject* parent = nullptr)
      : QObject(parent) {
    m_timer.setTimerType(type);
    QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
      if (onTimeout) onTimeout();
    });
  }

  void start(int milliseconds) override { m_timer.start(milliseconds); }
  void stop() override { m_timer.stop(); }
  bool isActive() const override { return m_timer.isActive(); }

 private:
  QTimer m_timer;
};

}  // namespace sorvel::ui
