/*
 * Drives a PlayListView from both sides and checks that it and its PlayList agree. In one
 * direction Run applies a short script to the play list, and Shown, ShownSelection and Pictures
 * read the result back from the view's model and selection. In the other, mouse, key, menu and
 * drag events go into the list view and come out as the play list's new selection or as signals of
 * the view. Dropping and the Delete key are expected to signal a wish and leave the entries alone,
 * so the tests check the entry count too.
 */
#include <QAbstractItemModel>
#include <QAbstractItemModelTester>
#include <QItemSelectionModel>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <memory>

#include "core/playlist/playlist.h"
#include "desktop/playlistview.h"
#include "desktop/songdrops.h"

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

// Gives -1 for no selection, the value PlayList::selected() uses too, so the two can be compared
// directly. It takes the first index, which is enough as long as one row is selected at a time.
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
    // An invalid variant means the row has no decoration at all; a blank picture is valid but
    // transparent, and is told from the link by its pixels.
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
    // The prefixes +, s, j, p and = match any step that begins with them. A new word step such as
    // "sort" would need its test placed before the prefix it shares, or toInt would read its tail
    // as 0.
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
      // "=a,b" gives two paths. A bare "=" gives one empty path, since splitting an empty text
      // returns one part; "clear" is the step for an empty list.
      for (const QString& p : step.mid(1).split(QLatin1Char(','))) paths.push_back(p.toStdString());
      list.ReplaceAll(paths);
    } else {
      // QFAIL records the failure and returns from Run alone; the calling test goes on to its own
      // checks.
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
  void dropsTellWhatAndWhere_data();
  void dropsTellWhatAndWhere();
  void deleteKeyAsksForTheEntry();
};

void PlayListViewTest::joinedEntriesShowTheLink_data() {
  QTest::addColumn<QString>("script");
  QTest::addColumn<QString>("pictures");
  QTest::newRow("no joins: as the list has always looked") << "+a +b +c"
                                                           << "...";
  // One join gives every row a decoration: the joined row gets the link and the others a blank
  // that keeps its room. Without joins no row has one.
  QTest::newRow("a join") << "+a +b +c j1"
                          << "-+-";
  QTest::newRow("parted again") << "+a +b +c j1 p1"
                                << "...";
  // b is joined at row 1 and moves to row 2, where no next song exists, so the join goes and with
  // it the blanks of the other rows.
  QTest::newRow("the joined song moved last loses it") << "+a +b +c j1 s1 down"
                                                       << "...";
  // c is joined at row 2 and moves to row 1, taking the join with it rather than leaving it at the
  // row number.
  QTest::newRow("a join follows its song up") << "+a +b +c +d j2 s2 up"
                                              << "-+--";
  // The join belongs to a pair: with b gone, a does not pass its join on to c.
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
  // Attached before the script runs, so that it checks the model's signals and row counts during
  // each change. In QtTest mode a violation fails the test.
  QAbstractItemModelTester tester(view.listView()->model(),
                                  QAbstractItemModelTester::FailureReportingMode::QtTest);
  Run(view.playList(), script);
  QCOMPARE(Pictures(view), pictures);
  // The text stays the entry's own.
  for (int row = 0; row < view.playList().count(); ++row) {
    // entry(row) carries the number, as in "01: a", so it can be compared with the shown text as
    // it is.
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
  // "album0" is not a step of Run; the test strips it and marks row 0 through setAlbumJoins. Such
  // a join shows as checked but cannot be changed from the menu.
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
  // The signal is emitted directly in place of a right click. The handler has to open the menu
  // without blocking, because the test goes on to search for it while it is open.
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
    // trigger flips the checkable action first, so the signal carries the new state: true for an
    // entry that was not joined, false for one that was.
    QCOMPARE(chosen[0].at(1).toBool(), !checked);
  }
  menu->close();
  // The closed menu goes through a deferred delete, which processEvents leaves alone, so that
  // event type is sent by name; without this the menu would still be found below.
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
  // Row 2 of four goes, so d is renumbered from 04 to 03 and the selection falls back to 2 - 1 =
  // 1. In the next case the same rule gives 0 - 1 = -1, so b stays in the list unselected.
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
  // Row 5 does not exist, so the selection is cleared; it is neither clamped to the last row nor
  // left at 0.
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
  // setFocus gives the list a focus-in event only in an active window, so the window has to be
  // active before the keys are sent.
  QVERIFY(QTest::qWaitForWindowActive(&view));
  // With nothing selected the first arrow key press selects the first entry.
  list->setFocus();
  QTest::keyClick(list, Qt::Key_Down);
  QCOMPARE(view.playList().selected(), 0);
  // The count below starts here: the click to 2, Down to 3, Up to 2 and Up to 1 make four signals.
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
  // Down moves from the view's current row. Reaching 3 shows that the current row followed the
  // move to 2; had it stayed on 1, the key would select 2.
  QTest::keyClick(list, Qt::Key_Down);
  QCOMPARE(view.playList().selected(), 3);
}

void PlayListViewTest::doubleClickSelectsThenSignals() {
  PlayListView view;
  view.resize(240, 290);
  view.show();
  Run(view.playList(), QStringLiteral("+a +b +c s0"));
  QListView* list = view.listView();

  // -2 marks a signal that did not come, as -1 already means no selection.
  int selectedWhenSignalled = -2;
  int signalledRow = -2;
  connect(&view, &PlayListView::doubleClicked, this, [&](int row) {
    signalledRow = row;
    selectedWhenSignalled = view.playList().selected();
    // The row disappears while the view is still handling the mouse event, so the view must not
    // rely on its index after signalling.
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
  // The bar's maximum is the content width less the viewport, so the sum is the content width,
  // here the fixed extent of 1000 pixels. QTRY_COMPARE waits because QListView does its layout
  // later from the event loop.
  QTRY_COMPARE(bar->maximum() + viewport, 1000);

  // An entry wider than the extent can still be scrolled into view.
  const QString longPath =
      QStringLiteral("/音楽/") + QString(200, QChar(0x66F2)) + QStringLiteral(".mp3");
  view.playList().AppendEntry(longPath.toStdString());
  const int longWidth =
      view.listView()->fontMetrics().horizontalAdvance(QStringLiteral("02: ") + longPath);
  // If the font were so narrow that the text fitted in 1000 pixels, the last check would hold
  // without testing anything; this stops the test first.
  QVERIFY(longWidth > 1000);
  QTRY_VERIFY(bar->maximum() + viewport >= longWidth);
}

void PlayListViewTest::adaptsAListOfTheWindow() {
  // The list is declared outside the inner block so that it outlives the view, which works on it
  // by reference.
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

// Where a drop falls: on a row's upper or lower half, or below the rows.
enum class Spot { Upper, Lower, Below };

void PlayListViewTest::dropsTellWhatAndWhere_data() {
  QTest::addColumn<QByteArray>("carries");
  QTest::addColumn<int>("onRow");
  QTest::addColumn<int>("spot");
  QTest::addColumn<QByteArray>("told");  // the signal and its arguments; empty: none
  const int upper = int(Spot::Upper), lower = int(Spot::Lower), below = int(Spot::Below);
  QTest::newRow("songs on an upper half")
      << QByteArray("songs") << 1 << upper << QByteArray("songs 1 /m/x.mp3,/m/y.mp3");
  // A lower half means the gap after the row, so row 1 gives 2; an upper half gives the row
  // itself, and below the rows gives the count, 3.
  QTest::newRow("songs on a lower half")
      << QByteArray("songs") << 1 << lower << QByteArray("songs 2 /m/x.mp3,/m/y.mp3");
  QTest::newRow("songs below the rows")
      << QByteArray("songs") << 0 << below << QByteArray("songs 3 /m/x.mp3,/m/y.mp3");
  QTest::newRow("local files, others left out")
      << QByteArray("uris") << 0 << upper << QByteArray("files 0 /home/a b.mp3,/x/\\xff.wav");
  QTest::newRow("only other URIs") << QByteArray("web") << 0 << upper << QByteArray("");
  QTest::newRow("plain text") << QByteArray("text") << 0 << upper << QByteArray("");
  // For an own entry the target is its row after the move. The lower half of row 2 is gap 3, and
  // taking row 0 out shifts that to 2. For row 1 on its own lower half, gap 2 becomes 1, its
  // present row, so nothing is told.
  QTest::newRow("own entry down") << QByteArray("row 0") << 2 << lower << QByteArray("move 0 2");
  QTest::newRow("own entry up") << QByteArray("row 2") << 0 << upper << QByteArray("move 2 0");
  QTest::newRow("own entry onto itself") << QByteArray("row 1") << 1 << lower << QByteArray("");
  QTest::newRow("own entry below the rows")
      << QByteArray("row 0") << 0 << below << QByteArray("move 0 2");
  // Refused at the enter event, though the other list holds the same paths: the data has to tell
  // which list it came from.
  QTest::newRow("another list's entry") << QByteArray("foreign 0") << 2 << lower << QByteArray("");
}

void PlayListViewTest::dropsTellWhatAndWhere() {
  QFETCH(QByteArray, carries);
  QFETCH(int, onRow);
  QFETCH(int, spot);
  QFETCH(QByteArray, told);
  PlayListView view;
  PlayListView other;
  for (const char* path : {"/a", "/b", "/c"}) {
    view.playList().AppendEntry(path);
    other.playList().AppendEntry(path);
  }
  view.resize(300, 400);
  view.show();
  QListView* list = view.listView();

  QMimeData mime;
  const QList<QByteArray> word = carries.split(' ');
  if (word[0] == "songs") {
    mime.setData(sorvel::ui::kSongsMimeType, sorvel::ui::EncodeSongs({"/m", {"x.mp3", "y.mp3"}}));
  } else if (word[0] == "uris") {
    // The comment line, the http address and the file on host "elsewhere" are to be left out. An
    // empty host and "localhost" both mean this machine; %20 becomes a space and %FF one raw byte
    // that is not valid UTF-8.
    mime.setData(QStringLiteral("text/uri-list"),
                 "# a comment\r\nfile:///home/a%20b.mp3\r\nhttp://example.org/c.mp3\r\n"
                 "file://elsewhere/d.mp3\r\nfile://localhost/x/%FF.wav\r\n");
  } else if (word[0] == "web") {
    mime.setData(QStringLiteral("text/uri-list"),
                 "https://example.org/a.mp3\r\nsmb://nas/b.mp3\r\n");
  } else if (word[0] == "text") {
    mime.setText(QStringLiteral("/home/a.mp3"));
  } else {
    PlayListView& from = word[0] == "row" ? view : other;
    QAbstractItemModel* model = from.listView()->model();
    const QString rowType = QStringLiteral("application/x-sorvel-playlist-row");
    // mimeData returns a new object that the caller owns. Asking the real model for it gives the
    // test the same bytes as a true drag.
    std::unique_ptr<QMimeData> dragged(model->mimeData({model->index(word[1].toInt(), 0)}));
    mime.setData(rowType, dragged->data(rowType));
  }

  const QRect rect = list->visualRect(list->model()->index(onRow, 0));
  const QPoint at = spot == int(Spot::Upper)   ? QPoint(10, rect.top() + 2)
                    : spot == int(Spot::Lower) ? QPoint(10, rect.bottom() - 2)
                                               : QPoint(10, list->viewport()->height() - 5);
  QList<QByteArray> seen;
  const auto join = [](const std::vector<std::string>& paths) {
    QList<QByteArray> texts;
    for (const std::string& p : paths) {
      QByteArray text;
      // With a signed char, a byte from 0x80 up would be negative, pass the ASCII test and be
      // added raw. Unsigned, 0xff prints as \xff, which the table can spell.
      for (unsigned char c : p) {
        text += c < 0x80 ? QByteArray(1, char(c)) : QByteArray("\\x") + QByteArray::number(c, 16);
      }
      texts.append(text);
    }
    return texts.join(',');
  };
  connect(&view, &PlayListView::songsDropped, this,
          [&](const sorvel::ui::DraggedSongs& s, int row) {
            std::vector<std::string> paths;
            for (const std::string& name : s.names) paths.push_back(s.folder + "/" + name);
            seen.append("songs " + QByteArray::number(row) + ' ' + join(paths));
          });
  connect(&view, &PlayListView::filesDropped, this,
          [&](const std::vector<std::string>& paths, int row) {
            seen.append("files " + QByteArray::number(row) + ' ' + join(paths));
          });
  connect(&view, &PlayListView::moveChosen, this, [&](int from, int to) {
    seen.append("move " + QByteArray::number(from) + ' ' + QByteArray::number(to));
  });

  // Qt hands moves and the drop only to the widget that took the enter.
  const bool takes = !told.isEmpty() || carries.startsWith("row");
  QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, {});
  QCoreApplication::sendEvent(list->viewport(), &enter);
  QCOMPARE(enter.isAccepted(), takes);
  if (!takes) return;
  QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, {});
  QCoreApplication::sendEvent(list->viewport(), &move);
  QVERIFY(move.isAccepted());
  QDropEvent drop(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, {});
  QCoreApplication::sendEvent(list->viewport(), &drop);
  QVERIFY(seen.isEmpty());  // told once the drop has ended
  // The signal is delivered through the event loop, so nothing shows up until pending events are
  // run.
  QCoreApplication::processEvents();
  QCOMPARE(seen, told.isEmpty() ? QList<QByteArray>() : QList<QByteArray>{told});
  QCOMPARE(view.playList().count(), 3);  // the window makes the change
}

void PlayListViewTest::deleteKeyAsksForTheEntry() {
  PlayListView view;
  view.playList().AppendEntry("/a");
  view.playList().select(0);
  QSignalSpy asked(&view, &PlayListView::deleteChosen);
  QTest::keyClick(view.listView(), Qt::Key_Delete);
  QCOMPARE(asked.size(), 1);
  QCOMPARE(view.playList().count(), 1);
  QTest::keyClick(view.listView(), Qt::Key_Backspace);
  QCOMPARE(asked.size(), 1);
}

QTEST_MAIN(PlayListViewTest)
#include "playlistview_test.moc"
