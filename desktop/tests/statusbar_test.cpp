#include <QLabel>
#include <QLocale>
#include <QTest>

#include "desktop/statusbar.h"

using sorvel::ui::SongCountStatusBar;

class SongCountStatusBarTest : public QObject {
  Q_OBJECT

 private slots:
  void songCountPanel_data();
  void songCountPanel();
  void dateAndTimeFollowTheClock();
  void wakesAtTheNextMinute_data();
  void wakesAtTheNextMinute();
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
  QCOMPARE(panel->text(), QStringLiteral("全0曲"));
  bar.setSongCount(count);
  QCOMPARE(panel->text(), text);
  QCOMPARE(bar.songCountText(), text);
}

void SongCountStatusBarTest::dateAndTimeFollowTheClock() {
  SongCountStatusBar bar;
  auto* date = bar.findChild<QLabel*>(QStringLiteral("panelDate"));
  auto* time = bar.findChild<QLabel*>(QStringLiteral("panelTime"));
  QVERIFY(date != nullptr && time != nullptr);

  // Panels in the order date, time, count, as the windows show them.
  auto* count = bar.findChild<QLabel*>(QStringLiteral("panelSongCount"));
  bar.resize(600, 20);
  bar.show();
  QTRY_VERIFY(date->x() < time->x() && time->x() < count->x());

  QDateTime now(QDate(2024, 3, 9), QTime(23, 59, 59, 700));
  bar.setClock([&now] { return now; });
  const QLocale locale;
  QCOMPARE(date->text(), locale.toString(QDate(2024, 3, 9), QLocale::ShortFormat));
  QCOMPARE(time->text(), locale.toString(QTime(23, 59, 59), QLocale::ShortFormat));
  QVERIFY(bar.nextUpdateMilliseconds() <= 300);

  // Past midnight: the bar's own timer, due at the minute, brings both panels
  // up to date, and waits for the next minute after that.
  now = QDateTime(QDate(2024, 3, 10), QTime(0, 0, 5));
  QTRY_COMPARE(date->text(), locale.toString(QDate(2024, 3, 10), QLocale::ShortFormat));
  QCOMPARE(time->text(), locale.toString(QTime(0, 0, 5), QLocale::ShortFormat));
  QVERIFY(bar.nextUpdateMilliseconds() > 50000);
}

void SongCountStatusBarTest::wakesAtTheNextMinute_data() {
  QTest::addColumn<QTime>("time");
  QTest::addColumn<int>("milliseconds");
  QTest::newRow("on the minute: a whole minute") << QTime(12, 0, 0, 0) << 60000;
  QTest::newRow("mid-minute") << QTime(12, 0, 30, 500) << 29500;
  QTest::newRow("the last millisecond") << QTime(12, 0, 59, 999) << 1;
  QTest::newRow("before midnight") << QTime(23, 59, 58, 0) << 2000;
}

void SongCountStatusBarTest::wakesAtTheNextMinute() {
  QFETCH(QTime, time);
  QFETCH(int, milliseconds);
  QCOMPARE(sorvel::ui::MillisecondsToNextMinute(time), milliseconds);
}

QTEST_MAIN(SongCountStatusBarTest)
#include "statusbar_test.moc"
