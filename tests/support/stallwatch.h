#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>

// For benchmarks: how long the event loop stands still while `start` runs and
// until `done()` holds, as the longest gap between the ticks of a 5 ms timer,
// and how long it took. The loop keeps running meanwhile, so work handed to a
// worker and back is part of the time.
namespace sorvel::testing {

struct Stall {
  double longestMs = 0;
  double totalMs = 0;
};

template <typename Start, typename Done>
Stall WatchStall(Start start, Done done) {
  // Nanoseconds: stalls of a few milliseconds are what is measured, and a
  // whole-millisecond clock reads most of them as 0 or 1.
  QElapsedTimer clock;
  clock.start();
  const auto now = [&clock] { return static_cast<double>(clock.nsecsElapsed()) / 1e6; };
  double last = 0, longest = 0;
  QTimer tick;
  tick.setTimerType(Qt::PreciseTimer);
  QObject::connect(&tick, &QTimer::timeout, [&] {
    longest = std::max(longest, now() - last);
    last = now();
  });
  tick.start(5);
  QCoreApplication::processEvents();
  last = now();
  const double begin = last;
  start();
  while (!done()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
  QCoreApplication::processEvents();  // the first paint of what was shown
  longest = std::max(longest, now() - last);
  return {longest, now() - begin};
}

// The floor under any stall: the longest gap between the 5 ms timer's ticks
// over `milliseconds` of an event loop with nothing to do.
inline Stall IdleStall(double milliseconds) {
  QElapsedTimer clock;
  clock.start();
  return WatchStall(
      [] {}, [&] { return static_cast<double>(clock.nsecsElapsed()) / 1e6 >= milliseconds; });
}

}  // namespace sorvel::testing
