#include <QAbstractItemModel>
#include <QAbstractItemModelTester>
#include <QItemSelectionModel>
#include <QListView>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include "core/playlist/playlist.h"
#include "desktop/playlistview.h"

using sorvel::PlayList;
using sorvel::ui::PlayListView;

namespace {

QStringList Rows(std::initializer_list<const char*> texts) {
  QStringList rows;
  for (const char* text : texts) rows.append(QString::fromUtf8(text));
  return rows;
}

// What the view shows, row by row.
QStringList Shown(const PlayListView& view) {
  QStringList rows;
  const QAbstractItemModel* model = view.listView()->model();
  for (int row = 0; row < model->rowCount(); ++row)
    rows.append(model->index(row, 0).data().toString());
  return rows;
}

int ShownSelection(const PlayListView& view) {
  const QModelIndexList rows = view.listView()->selectionModel()->selectedIndexes();
  return rows.isEmpty() ? -1 : rows.first().row();
}

// Which rows show the link picture: "+" for a row with it, "-" for one
// keeping its room blank, "." for a row with no picture at all.
QString Pictures(const PlayListView& view) {
  QString marks;
  const QAbstractItemModel* model = view.listView()->model();
  for (int row = 0; row < model->rowCount(); ++row) {
    const QVariant picture = model->index(row, 0).data(Qt::DecorationRole);
    if (!picture.isValid()) {
      marks += QLatin1Char('.');
    } else {
      const QImage image = picture.value<QIcon>().pixmap(12, 12).toImage();
      bool drawn = false;
      for (int y = 0; y < image.height() && !drawn; ++y)
        for (int x = 0; x < image.width() && !drawn; ++x) drawn = qAlpha(image.pixel(x, y)) > 0;
      marks += drawn ? QLatin1Char('+') : QLatin1Char('-');
    }
  }
  return marks;
}

// Runs a short script on the play list: "+path" appends, "sN" selects N,
// "del" removes the selected entry, "up" / "down" move it, "clear" empties,
// "=a,b" replaces every entry, "jN" joins entry N to the next, "pN" parts it.
void Run(PlayList& list, const QString& script) {
  for (const QString& step : script.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    if (step.startsWith(QLatin1Char('+')))
      list.AppendEntry(step.mid(1).toStdString());
    else if (step.startsWith(QLatin1Char('s')))
      list.select(step.mid(1).toInt());
    else if (step == QLatin1String("del"))
      list.RemoveSelectedEntry();
    else if (step == QLatin1String("up"))
      list.MoveSelectedEarlier();
    else if (step == QLatin1String("down"))
      list.MoveSelectedLater();
    else if (step.startsWith(QLatin1Char('j')))
      list.setJoinedToNext(step.mid(1).toInt(), true);
    else if (step.startsWith(QLatin1Char('p')))
      list.setJoinedToNext(step.mid(1).toInt(), false);
    else if (step == QLatin1String("clear"))
      list.ClearPlayList();
    else if (step.startsWith(QLatin1Char('='))) {
      std::vector<std::string> paths;
      for (const QString& p : step.mid(1).split(QLatin1Char(','))) paths.push_back(p.toStdString());
      list.ReplaceAll(paths);
    } else {
      QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
    }
  }
}

}  // namespace

class PlayListViewTest : public QObject {
  Q_OBJECT

 private slots:
  void followsThePlayList_data();
  void followsThePlayList();
  void viewSelectionReachesThePlayList();
  void doubleClickSelectsThenSignals();
  void scrollsToTheHorizontalExtent();
  void adaptsAListOfTheWindow();
  void joinedEntriesShowTheLink_data();
  void joinedEntriesShowTheLink();
  void entryMenuOffersTheJoin_data();
  void entryMenuOffersTheJoin();
};

void PlayListViewTest::joinedEntriesShowTheLink_data() {
  QTest::addColumn<QString>("script");
  QTest::addColumn<QString>("pictures");
  QTest::newRow("no joins: as the list has always looked") << "+a +b +c"
                                                           << "...";
  QTest::newRow("a join") << "+a +b +c j1"
                          << "-+-";
  QTest::newRow("parted again") << "+a +b +c j1 p1"
                                << "...";
  QTest::newRow("the joined song moved last loses it") << "+a +b +c j1 s1 down"
                                                       << "...";
  QTest::newRow("a join follows its song up") << "+a +b +c +d j2 s2 up"
                                              << "-+--";
  QTest::newRow("removing the next song drops it") << "+a +b +c j0 s1 del"
                                                   << "..";
  QTest::newRow("added after a join") << "+a +b j0 +c"
                                      << "+--";
}

void PlayListViewTest::joinedEntriesShowTheLink() {
  QFETCH(QString, script);
  QFETCH(QString, pictures);
  PlayListView view;
  view.resize(240, 290);
  view.show();
  QAbstractItemModelTester tester(view.listView()->model(),
                                  QAbstractItemModelTester::FailureReportingMode::QtTest);
  Run(view.playList(), script);
  QCOMPARE(Pictures(view), pictures);
  // The text stays the entry's own.
  for (int row = 0; row < view.playList().count(); ++row) {
    QCOMPARE(Shown(view).at(row), QString::fromStdString(view.playList().entry(row)));
  }
}

void PlayListViewTest::entryMenuOffersTheJoin_data() {
  QTest::addColumn<QString>("script");
  QTest::addColumn<int>("row");
  QTest::addColumn<bool>("enabled");
  QTest::addColumn<bool>("checked");
  QTest::newRow("an entry") << "+a +b +c" << 0 << true << false;
  QTest::newRow("a joined entry") << "+a +b +c j1" << 1 << true << true;
  QTest::newRow("the last cannot be joined") << "+a +b +c" << 2 << false << false;
  QTest::newRow("joined by its album") << "+a +b +c album0" << 0 << false << true;
}

void PlayListViewTest::entryMenuOffersTheJoin() {
  QFETCH(QString, script);
  QFETCH(int, row);
  QFETCH(bool, enabled);
  QFETCH(bool, checked);
  PlayListView view;
  view.resize(240, 290);
  view.show();
  const bool byAlbum = script.endsWith(QLatin1String("album0"));
  Run(view.playList(), byAlbum ? script.chopped(7) : script);
  if (byAlbum) view.setAlbumJoins({true, false, false});
  QSignalSpy chosen(&view, &PlayListView::joinChosen);
  QListView* list = view.listView();

  const QRect rect = list->visualRect(list->model()->index(row, 0));
  emit list->customContextMenuRequested(rect.center());
  auto* menu = view.findChild<QMenu*>(QStringLiteral("PlayListEntryMenu"));
  QVERIFY(menu);
  auto* join = menu->findChild<QAction*>(QStringLiteral("MenuJoinNext"));
  QVERIFY(join);
  QCOMPARE(join->text(), QStringLiteral("次の曲とつなぐ (曲間なし)"));
  QVERIFY(join->isCheckable());
  QCOMPARE(join->isEnabled(), enabled);
  QCOMPARE(join->isChecked(), checked);
  QCOMPARE(view.playList().selected(), row);  // the entry it is about
  if (enabled) {
    join->trigger();
    QCOMPARE(chosen.size(), 1);
    QCOMPARE(chosen[0].at(0).toInt(), row);
    QCOMPARE(chosen[0].at(1).toBool(), !checked);
  }
  menu->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QVERIFY(view.findChildren<QMenu*>().isEmpty());  // gone once closed

  // Below the last entry there is nothing to join.
  emit list->customContextMenuRequested(QPoint(10, list->viewport()->height() - 5));
  QVERIFY(view.findChildren<QMenu*>().isEmpty());
}

void PlayListViewTest::followsThePlayList_data() {
  QTest::addColumn<QString>("script");
  QTest::addColumn<QStringList>("rows");
  QTest::addColumn<int>("selected");

  QTest::newRow("append keeps no selection")
      << "+/m/a.mp3 +/m/b.mp3 +/m/c.mp3" << Rows({"01: /m/a.mp3", "02: /m/b.mp3", "03: /m/c.mp3"})
      << -1;
  QTest::newRow("append keeps the selection")
      << "+/m/a.mp3 s0 +/m/b.mp3" << Rows({"01: /m/a.mp3", "02: /m/b.mp3"}) << 0;
  QTest::newRow("remove in the middle renumbers and selects the one before")
      << "+a +b +c +d s2 del" << Rows({"01: a", "02: b", "03: d"}) << 1;
  QTest::newRow("remove the first leaves no selection") << "+a +b s0 del" << Rows({"01: b"}) << -1;
  QTest::newRow("earlier swaps and follows")
      << "+a +b +c s2 up" << Rows({"01: a", "02: c", "03: b"}) << 1;
  QTest::newRow("later swaps and follows")
      << "+a +b +c s0 down" << Rows({"01: b", "02: a", "03: c"}) << 1;
  QTest::newRow("clear") << "+a +b s1 clear" << QStringList() << -1;
  QTest::newRow("replace with fewer") << "+a +b +c s2 =x,y" << Rows({"01: x", "02: y"}) << -1;
  QTest::newRow("replace with more") << "+a =x,y,z" << Rows({"01: x", "02: y", "03: z"}) << -1;
  QTest::newRow("japanese paths") << "+/音楽/ｱﾙﾊﾞﾑ/曲.mp3" << Rows({"01: /音楽/ｱﾙﾊﾞﾑ/曲.mp3"})
                                  << -1;
  QTest::newRow("a song in the middle replaced by a longer list")
      << "+a +b +c =a,x,c,d" << Rows({"01: a", "02: x", "03: c", "04: d"}) << -1;
  QTest::newRow("selection outside the list selects nothing")
      << "+a s0 s5" << Rows({"01: a"}) << -1;
}

void PlayListViewTest::followsThePlayList() {
  QFETCH(QString, script);
  QFETCH(QStringList, rows);
  QFETCH(int, selected);

  PlayListView view;
  view.resize(240, 290);
  view.show();
  QSignalSpy selections(&view, &PlayListView::selectedChanged);
  // Every insert, remove and change the model reports must fit its rows.
  QAbstractItemModelTester tester(view.listView()->model(),
                                  QAbstractItemModelTester::FailureReportingMode::QtTest);
  Run(view.playList(), script);

  QCOMPARE(Shown(view), rows);
  QCOMPARE(view.playList().selected(), selected);
  QCOMPARE(ShownSelection(view), selected);
  // Every change of the play list's selection was passed on, and only those.
  if (!selections.isEmpty()) QCOMPARE(selections.last().at(0).toInt(), selected);
}

void PlayListViewTest::viewSelectionReachesThePlayList() {
  PlayListView view;
  view.resize(240, 290);
  view.show();
  Run(view.playList(), QStringLiteral("+a +b +c +d"));
  QSignalSpy selections(&view, &PlayListView::selectedChanged);
  QListView* list = view.listView();

  view.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&view));
  // With nothing selected the first arrow key press selects the first entry.
  list->setFocus();
  QTest::keyClick(list, Qt::Key_Down);
  QCOMPARE(view.playList().selected(), 0);
  selections.clear();

  const QRect third = list->visualRect(list->model()->index(2, 0));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, third.center());
  QCOMPARE(view.playList().selected(), 2);

  QTest::keyClick(list, Qt::Key_Down);
  QCOMPARE(view.playList().selected(), 3);
  QTest::keyClick(list, Qt::Key_Up);
  QTest::keyClick(list, Qt::Key_Up);
  QCOMPARE(view.playList().selected(), 1);
  QCOMPARE(selections.size(), 4);
  QCOMPARE(selections.last().at(0).toInt(), 1);

  // A move made through the play list keeps the view on the moved entry.
  view.playList().MoveSelectedLater();
  QCOMPARE(ShownSelection(view), 2);
  QTest::keyClick(list, Qt::Key_Down);
  QCOMPARE(view.playList().selected(), 3);
}

void PlayListViewTest::doubleClickSelectsThenSignals() {
  PlayListView view;
  view.resize(240, 290);
  view.show();
  Run(view.playList(), QStringLiteral("+a +b +c s0"));
  QListView* list = view.listView();

  int selectedWhenSignalled = -2;
  int signalledRow = -2;
  connect(&view, &PlayListView::doubleClicked, this, [&](int row) {
    signalledRow = row;
    selectedWhenSignalled = view.playList().selected();
    view.playList().RemoveSelectedEntry();  // what the windows do with it
  });
  const QRect second = list->visualRect(list->model()->index(1, 0));
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, second.center());

  QCOMPARE(signalledRow, 1);
  QCOMPARE(selectedWhenSignalled, 1);
  QCOMPARE(Shown(view), Rows({"01: a", "02: c"}));
  QCOMPARE(ShownSelection(view), 0);

  // Below the last entry there is nothing to act on.
  signalledRow = -2;
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {},
                     QPoint(10, list->viewport()->height() - 5));
  QCOMPARE(signalledRow, -2);
  QCOMPARE(Shown(view).size(), 2);
}

void PlayListViewTest::scrollsToTheHorizontalExtent() {
  PlayListView view;
  view.resize(241, 292);
  view.show();
  Run(view.playList(), QStringLiteral("+/a.mp3"));
  QScrollBar* bar = view.listView()->horizontalScrollBar();
  const int viewport = view.listView()->viewport()->width();
  QTRY_COMPARE(bar->maximum() + viewport, 1000);

  // An entry wider than the extent can still be scrolled into view.
  const QString longPath =
      QStringLiteral("/音楽/") + QString(200, QChar(0x66F2)) + QStringLiteral(".mp3");
  view.playList().AppendEntry(longPath.toStdString());
  const int longWidth =
      view.listView()->fontMetrics().horizontalAdvance(QStringLiteral("02: ") + longPath);
  QVERIFY(longWidth > 1000);
  QTRY_VERIFY(bar->maximum() + viewport >= longWidth);
}

void PlayListViewTest::adaptsAListOfTheWindow() {
  PlayList list;
  list.AppendEntry("a");
  list.select(0);
  {
    PlayListView view(list);
    QCOMPARE(Shown(view), Rows({"01: a"}));
    QCOMPARE(ShownSelection(view), 0);
    list.AppendEntry("b");
    QCOMPARE(Shown(view).size(), 2);
  }
  // The view let go of the list: changing it now must not reach a dead view.
  list.AppendEntry("c");
  list.RemoveSelectedEntry();
  QCOMPARE(list.count(), 2);
}

QTEST_MAIN(PlayListViewTest)
#include "playlistview_test.moc"
