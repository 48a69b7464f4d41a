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

  QDateTime now(QDate(2024, 3, 9), QTime(23, 59, 30));
  bar.setClock([&now] { return now; });
  const QLocale locale;
  QCOMPARE(date->text(), locale.toString(QDate(2024, 3, 9), QLocale::ShortFormat));
  QCOMPARE(time->text(), locale.toString(QTime(23, 59, 30), QLocale::ShortFormat));

  // Past midnight: the bar's own timer brings both panels up to date.
  now = QDateTime(QDate(2024, 3, 10), QTime(0, 0, 5));
  QTRY_COMPARE(date->text(), locale.toString(QDate(2024, 3, 10), QLocale::ShortFormat));
  QCOMPARE(time->text(), locale.toString(QTime(0, 0, 5), QLocale::ShortFormat));
}

QTEST_MAIN(SongCountStatusBarTest)
#include "statusbar_test.moc"
