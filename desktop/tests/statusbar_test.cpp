/*
 * Checks the status bar's panels by finding its labels by object name and comparing what they
 * show. Time is under the tests' control: a clock function supplies the moment and a FakeTimer
 * records the requested waits and fires on demand, so no test waits for a real minute. The wait
 * until the next change is also checked alone through MillisecondsToNextChange.
 */
#include <QLabel>
#include <QLocale>
#include <QTest>

#include "desktop/statusbar.h"
#include "tests/support/faketimer.h"

using sorvel::testing::FakeTimer;
using sorvel::ui::SongCountStatusBar;

class SongCountStatusBarTest : public QObject {
  Q_OBJECT

 private slots:
  void songCountPanel_data();
  void songCountPanel();
  void dateAndTimeFollowTheClock();
  void handingOverTheTickerStopsTheOldOne();
  void wakesAtTheNextMinute_data();
  void wakesAtTheNextMinute();
  void runPanelsShowOnlyWithATextAndRedWhenOver();
};

void SongCountStatusBarTest::songCountPanel_data() {
  QTest::addColumn<int>("count");
  QTest::addColumn<QString>("text");
  QTest::newRow("none") << 0 << "全0曲";
  QTest::newRow("no padding") << 7 << "全7曲";
  QTest::newRow("full list") << 99 << "全99曲";
}

void SongCountStatusBarTest::songCountPanel() {
  QFETCH(int, count);
  QFETCH(QString, text);

  SongCountStatusBar bar;
  auto* panel = bar.findChild<QLabel*>(QStringLiteral("panelSongCount"));
  QVERIFY(panel != nullptr);
  // A new bar already shows a count of zero, before any call to setSongCount.
  QCOMPARE(panel->text(), QStringLiteral("全0曲"));
  bar.setSongCount(count);
  QCOMPARE(panel->text(), text);
  QCOMPARE(bar.songCountText(), text);
}

void SongCountStatusBarTest::dateAndTimeFollowTheClock() {
  // Declared before the bar, so that it outlives the bar that uses it.
  FakeTimer ticker;
  SongCountStatusBar bar;
  auto* date = bar.findChild<QLabel*>(QStringLiteral("panelDate"));
  auto* time = bar.findChild<QLabel*>(QStringLiteral("panelTime"));
  QVERIFY(date != nullptr && time != nullptr);

  // Panels in the order date, time, count, as the windows show them.
  auto* count = bar.findChild<QLabel*>(QStringLiteral("panelSongCount"));
  bar.resize(600, 20);
  bar.show();
  // Positions are only settled once the shown window has been laid out, so this retries.
  QTRY_VERIFY(date->x() < time->x() && time->x() < count->x());

  QDateTime now(QDate(2024, 3, 9), QTime(23, 59, 59, 700));
  // The clock refers to the local variable, so assigning to now moves the bar's time. It is set
  // before the ticker because setTicker starts the first wait, which must be computed from this
  // clock.
  bar.setClock([&now] { return now; });
  bar.setTicker(ticker);
  const QLocale locale;
  QCOMPARE(date->text(), locale.toString(QDate(2024, 3, 9), QLocale::ShortFormat));
  QCOMPARE(time->text(), locale.toString(QTime(23, 59, 59), QLocale::ShortFormat));
  // At 59.7 s the next minute is 300 ms away, and so is the next second, so the value holds
  // whether or not the locale shows seconds.
  QCOMPARE(ticker.starts.back(), 300);  // due at the minute

  // Past midnight: nothing changes until the tick, which brings both panels
  // up to date and waits for the next minute after that.
  now = QDateTime(QDate(2024, 3, 10), QTime(0, 0, 5));
  QCOMPARE(date->text(), locale.toString(QDate(2024, 3, 9), QLocale::ShortFormat));
  ticker.fire();
  QCOMPARE(date->text(), locale.toString(QDate(2024, 3, 10), QLocale::ShortFormat));
  QCOMPARE(time->text(), locale.toString(QTime(0, 0, 5), QLocale::ShortFormat));
  // The next change of the shown time: the next minute, or the next second
  // where the locale's short time shows seconds.
  const bool seconds = locale.timeFormat(QLocale::ShortFormat).contains(QLatin1Char('s'));
  // From 00:00:05 the next minute is 60000 - 5000 = 55000 ms away.
  QCOMPARE(ticker.starts.back(), seconds ? 1000 : 55000);
}

void SongCountStatusBarTest::handingOverTheTickerStopsTheOldOne() {
  // A ticker handed over is stopped and let go, not left running.
  FakeTimer first;
  FakeTimer second;
  SongCountStatusBar bar;
  bar.setTicker(first);
  bar.setTicker(second);
  QVERIFY(!first.isActive());
  // The callback must be gone too, or firing the old ticker would still reach the bar.
  QVERIFY(!first.onTimeout);
  QVERIFY(second.isActive());
}

void SongCountStatusBarTest::wakesAtTheNextMinute_data() {
  QTest::addColumn<QTime>("time");
  QTest::addColumn<bool>("seconds");
  QTest::addColumn<int>("milliseconds");
  // Exactly on the boundary the wait is a full period, not 0, which would make the ticker fire
  // again at once.
  QTest::newRow("on the minute: a whole minute") << QTime(12, 0, 0, 0) << false << 60000;
  // 30.5 s into the minute leaves 60000 - 30500 = 29500 ms.
  QTest::newRow("mid-minute") << QTime(12, 0, 30, 500) << false << 29500;
  QTest::newRow("the last millisecond") << QTime(12, 0, 59, 999) << false << 1;
  QTest::newRow("before midnight") << QTime(23, 59, 58, 0) << false << 2000;
  // With seconds shown only the milliseconds count: 1000 - 250 = 750.
  QTest::newRow("seconds shown: the next second") << QTime(12, 0, 30, 250) << true << 750;
  QTest::newRow("seconds shown, on the second") << QTime(12, 0, 30, 0) << true << 1000;
}

void SongCountStatusBarTest::wakesAtTheNextMinute() {
  QFETCH(QTime, time);
  QFETCH(bool, seconds);
  QFETCH(int, milliseconds);
  QCOMPARE(sorvel::ui::MillisecondsToNextChange(time, seconds), milliseconds);
}

void SongCountStatusBarTest::runPanelsShowOnlyWithATextAndRedWhenOver() {
  SongCountStatusBar bar;
  // isVisible is true only if the parent is shown as well, so the bar must be on screen for the
  // checks below.
  bar.show();
  auto* total = bar.findChild<QLabel*>(QStringLiteral("panelTotal"));
  auto* remaining = bar.findChild<QLabel*>(QStringLiteral("panelRemaining"));
  QVERIFY(total && remaining);
  // Taken before any text is set, to prove later that red is fully undone.
  const QColor normal = remaining->palette().color(QPalette::WindowText);

  // The last argument asks for red, but with an empty remaining text the panel stays hidden and
  // the request has no effect.
  bar.setRunTexts(QStringLiteral("合計 3:00"), QString(), true);
  QVERIFY(total->isVisible());
  QVERIFY(!remaining->isVisible());
  QVERIFY(!bar.remainingIsRed());  // nothing to be red about without a medium

  bar.setRunTexts(QStringLiteral("合計 1:00:01"), QStringLiteral("0:01 超過"), true);
  QVERIFY(remaining->isVisible());
  QCOMPARE(bar.remainingText(), QStringLiteral("0:01 超過"));
  QCOMPARE(remaining->palette().color(QPalette::WindowText), QColor(Qt::red));

  // Same panel, no longer over: the earlier red must not stick.
  bar.setRunTexts(QStringLiteral("合計 59:59"), QStringLiteral("残り 0:01"), false);
  QCOMPARE(remaining->palette().color(QPalette::WindowText), normal);
  // After the song count, in this order.
  QVERIFY(bar.findChild<QLabel*>(QStringLiteral("panelSongCount"))->geometry().right() <
          total->geometry().left());
  // Checked last, when both panels have a text and so take up room in the layout.
  QVERIFY(total->geometry().right() < remaining->geometry().left());
}

// Widgets need a full QApplication, which this main provides.
QTEST_MAIN(SongCountStatusBarTest)
#include "statusbar_test.moc"
