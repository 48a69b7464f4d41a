#pragma once

#include <vector>

#include "core/services/timer.h"

// A timer for tests: it records its starts and fires only when the test says.
namespace sorvel::testing {

class FakeTimer : public Timer {
 public:
  std::vector<int> starts;  // the interval of every start, in order

  void start(int milliseconds) override {
    starts.push_back(milliseconds);
    m_active = true;
  }
  void stop() override { m_active = false; }
  bool isActive() const override { return m_active; }

  // A tick, as a running timer would give it; nothing when stopped.
  void fire() {
    if (m_active && onTimeout) onTimeout();
  }

 private:
  bool m_active = false;
};

}  // namespace sorvel::testing
