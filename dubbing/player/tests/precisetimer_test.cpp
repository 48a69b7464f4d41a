/*
 * Runs PreciseTimer in a live Qt event loop and compares its firing times with a QElapsedTimer
 * started just before it. Only lower bounds are checked, so a slow machine cannot fail a tick for
 * being late. The timer repeats until told otherwise, so the handlers call stop() themselves.
 * Where a tick must not come, a second, longer timer serves as the probe: its firing ends the
 * wait.
 */
#include <QElapsedTimer>
#include <QTest>

#include "dubbing/player/precisetimer.h"

using sorvel::dubbing::PreciseTimer;

// How precise the timer is, the gap benchmark measures; these tests check
// what it promises: never early, stopped means silent, restart restarts.
class PreciseTimerTest : public QObject {
  Q_OBJECT

 private slots:
  void neverEarly_data();
  void neverEarly();
  void repeatsUntilStoppedInItsHandler();
  void stopAndRestart_data();
  void stopAndRestart();
};

void PreciseTimerTest::neverEarly_data() {
  QTest::addColumn<int>("interval");
  QTest::newRow("zero: after the event loop, not inside start") << 0;
  QTest::newRow("shorter than the coarse margin") << 30;
  QTest::newRow("longer than the coarse margin") << 250;
}

void PreciseTimerTest::neverEarly() {
  QFETCH(int, interval);
  PreciseTimer timer;
  QElapsedTimer clock;
  qint64 firedAfterNs = -1;
  timer.onTimeout = [&] {
    firedAfterNs = clock.nsecsElapsed();
    timer.stop();
  };
  clock.start();
  timer.start(interval);
  // No event has been processed since start(), so the -1 still standing shows that start() did not
  // call the handler itself.
  QCOMPARE(firedAfterNs, qint64{-1});
  QVERIFY(timer.isActive());
  QTRY_VERIFY(firedAfterNs >= 0);
  QVERIFY2(firedAfterNs >= qint64{interval} * 1000000,
           qPrintable(QStringLiteral("fired after %1 ns").arg(firedAfterNs)));
  QVERIFY(!timer.isActive());
}

void PreciseTimerTest::repeatsUntilStoppedInItsHandler() {
  PreciseTimer timer;
  QElapsedTimer clock;
  std::vector<qint64> ticks;
  timer.onTimeout = [&] {
    ticks.push_back(clock.nsecsElapsed());
    if (ticks.size() == 3) timer.stop();
  };
  // The third tick is due at 60 ms and a fourth would be due at 80, so by 150 ms an unwanted one
  // would be in the list.
  PreciseTimer probe;
  bool probed = false;
  probe.onTimeout = [&] {
    probed = true;
    probe.stop();
  };
  clock.start();
  timer.start(20);
  probe.start(150);
  QTRY_VERIFY(probed);
  QCOMPARE(ticks.size(), std::size_t{3});
  // Deadlines are counted from the start, not from the previous tick.
  for (std::size_t i = 0; i < ticks.size(); ++i) {
    QVERIFY(ticks[i] >= qint64(i + 1) * 20 * 1000000);
  }
}

void PreciseTimerTest::stopAndRestart_data() {
  QTest::addColumn<bool>("restart");
  QTest::newRow("stopped before due: never fires") << false;
  QTest::newRow("restarted: counts from the restart") << true;
}

void PreciseTimerTest::stopAndRestart() {
  QFETCH(bool, restart);
  PreciseTimer timer;
  QElapsedTimer clock;
  qint64 firedAfterNs = -1;
  timer.onTimeout = [&] {
    firedAfterNs = clock.nsecsElapsed();
    timer.stop();
  };
  PreciseTimer midway;
  // At 60 ms the first deadline, 100, is still ahead, so the stop or restart meets a pending
  // timer.
  midway.onTimeout = [&] {
    midway.stop();
    if (restart) {
      timer.start(100);
    } else {
      timer.stop();
    }
  };
  PreciseTimer probe;
  bool probed = false;
  probe.onTimeout = [&] {
    probed = true;
    probe.stop();
  };
  clock.start();
  timer.start(100);
  midway.start(60);
  probe.start(300);
  QTRY_VERIFY(probed);
  if (restart) {
    // 60 ms until the restart plus a full 100: a timer that kept its first deadline would fire
    // near 100 and fail.
    QVERIFY(firedAfterNs >= qint64{160} * 1000000);
  } else {
    QCOMPARE(firedAfterNs, qint64{-1});
    QVERIFY(!timer.isActive());
  }
}

QTEST_GUILESS_MAIN(PreciseTimerTest)
#include "precisetimer_test.moc"
