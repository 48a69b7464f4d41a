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
  QElapsedTimer clock;
  clock.start();
  qint64 last = 0, longest = 0;
  QTimer tick;
  tick.setTimerType(Qt::PreciseTimer);
  QObject::connect(&tick, &QTimer::timeout, [&] {
    longest = std::max(longest, clock.elapsed() - last);
    last = clock.elapsed();
  });
  tick.start(5);
  QCoreApplication::processEvents();
  last = clock.elapsed();
  const qint64 begin = last;
  start();
  while (!done()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
  QCoreApplication::processEvents();  // the first paint of what was shown
  longest = std::max(longest, clock.elapsed() - last);
  return {static_cast<double>(longest), static_cast<double>(clock.elapsed() - begin)};
}

}  // namespace sorvel::testing
