#pragma once

#include <functional>

// A timer that the window starts and stops and whose tick arrives from the
// event loop. Tests fire it by hand instead of waiting.
namespace sorvel {

class Timer {
 public:
  virtual ~Timer() = default;

  // Fires every `milliseconds` until stopped, counted from this call. Starting
  // a running timer starts its countdown again.
  virtual void start(int milliseconds) = 0;
  // No tick arrives after this, not even one already due.
  virtual void stop() = 0;
  virtual bool isActive() const = 0;

  std::function<void()> onTimeout;
};

}  // namespace sorvel
