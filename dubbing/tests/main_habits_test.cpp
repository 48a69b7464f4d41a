// The dubbing main window. Desktop habits: several songs at once, keys, and
// drag and drop onto the play list.
#include <QDialog>
#include <QTimer>

#include "dubbing/recording/playform.h"
#include "dubbing/tests/mainharness.h"
#include "tests/support/drops.h"
#include "tests/support/fakeplayer.h"
#include "tests/support/faketimer.h"

using namespace sorvel::dubbing::mainharness;
using sorvel::testing::Dragged;
using sorvel::testing::Drop;
using sorvel::testing::DropPoint;
using sorvel::testing::DropSpot;
using sorvel::testing::FilesFromOutside;

namespace {

QListView* PlayListBox(const Harness& h) {
  return h.child<ui::PlayListView>("PlayList")->listView();
}

void Choose(const Harness& h, std::initializer_list<int> rows) {
  QListView* list = h.fileList()->listView();
  list->selectionModel()->clear();
  for (int row : rows) {
    list->selectionModel()->setCurrentIndex(list->model()->index(row, 0),
                                            QItemSelectionModel::Select);
  }
}

// What each shortcut sets off, counted.
struct Effects {
  std::size_t messages, dialogs, printed;
  int about;
  bool operator==(const Effects&) const = default;
};
Effects Seen(const Harness& h) {
  return {h.desktop.messages.size(), h.desktop.dialogs.size(), h.printed.size(), h.aboutShown};
}

void PressAll(QWidget* target) {
  for (Qt::Key key : {Qt::Key_N, Qt::Key_O, Qt::Key_S, Qt::Key_P})
    QTest::keyClick(target, key, Qt::ControlModifier);
  QTest::keyClick(target, Qt::Key_F1);
}

}  // namespace

class TestMainHabits : public QObject {
  Q_OBJECT

 private slots:
  // Chosen out of order, they are copied in list order, each with its own
  // progress, and the selection walks on past the last of them.
  void severalChosenSongsAreCopiedInListOrder() {
    Harness h;
    h.dir.write("songs/d.mp3", "d.mp3");
    std::vector<std::string> copied;
    h.runCopy = [&](const std::string& name,
                    const std::function<void(const FileSystem::CopyProgress&)>& copy) {
      copied.push_back(name);
      copy({});
    };
    h.startIn(h.songs);
    Choose(h, {2, 0});
    h.click("btnADD");
    QCOMPARE(h.entries(), (QStringList{Entry(1, h.work + "/a.mp3"), Entry(2, h.work + "/c.mp3")}));
    QCOMPARE(copied, (std::vector<std::string>{"a.mp3", "c.mp3"}));
    QCOMPARE(FromUtf8(TempDir::read(h.work + "/c.mp3")), QStringLiteral("c.mp3"));
    QCOMPARE(h.fileList()->selectedNames(), (std::vector<std::string>{"d.mp3"}));
    QCOMPARE(h.songCountPanel(), QStringLiteral("全2曲"));
    QVERIFY(h.desktop.messages.empty());
  }

  // The songs that fit go in first; then the box, once, and nothing more.
  void aFullListTakesWhatFitsThenShowsTheBox() {
    Harness h;
    std::string lines;
    for (int i = 0; i < 97; ++i) lines += h.songs + "/a.mp3\r\n";
    const std::string list = h.dir.write("almost.m3u", lines);
    Main& main = h.startIn(h.songs);
    main.openPlayList(list);
    QCOMPARE(h.entries().size(), 97);
    h.desktop.clearRecords();
    Choose(h, {0, 1, 2});
    h.click("btnADD");
    QCOMPARE(h.entries().size(), 99);
    QCOMPARE(FromUtf8(main.playList().path(97)), FromUtf8(h.work + "/a.mp3"));
    QCOMPARE(FromUtf8(main.playList().path(98)), FromUtf8(h.work + "/b.mp3"));
    QVERIFY(!h.exists(h.work + "/c.mp3"));
    QCOMPARE(h.desktop.messages.size(), std::size_t(1));
    QCOMPARE(FromUtf8(h.desktop.lastMessage().text),
             QStringLiteral("どあほ。そんなにはいるわけねぇだろ"));
  }

  void returnAndDeleteAddAndRemove() {
    Harness h;
    h.startIn(h.songs);
    Choose(h, {0, 1});
    QTest::keyClick(h.fileList()->listView(), Qt::Key_Return);
    QCOMPARE(h.entries().size(), 2);
    h.selectEntry(0);
    QTest::keyClick(PlayListBox(h), Qt::Key_Delete);
    QCOMPARE(h.entries(), QStringList{Entry(1, h.work + "/b.mp3")});
    QVERIFY(!h.exists(h.work + "/a.mp3"));  // as 取消: the work copy goes with it
  }

  // The keys work on the main window and on it only: not while a box or
  // the recording window has the keyboard.
  void shortcutsBelongToTheMainWindow() {
    Harness h;
    Main& main = h.startIn(h.songs);
    h.add(0);
    QCOMPARE(h.child<QAction>("MenuPrint")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
    QCOMPARE(h.child<QAction>("MenuAbout")->shortcut(), QKeySequence(Qt::Key_F1));
    main.show();
    main.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&main));
    h.desktop.clearRecords();

    QTest::keyClick(&main, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(h.desktop.messages.size(), std::size_t(1));
    QCOMPARE(FromUtf8(h.desktop.lastMessage().text), FromUtf8(kClearQuestion));
    QTest::keyClick(&main, Qt::Key_O, Qt::ControlModifier);
    QTest::keyClick(&main, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(h.desktop.dialogs.size(), std::size_t(2));
    QVERIFY(h.desktop.dialogs[0].kind == FakeDesktop::Dialog::Open);
    QVERIFY(h.desktop.dialogs[1].kind == FakeDesktop::Dialog::Save);
    QTest::keyClick(&main, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(h.printed.size(), std::size_t(1));
    QTest::keyClick(&main, Qt::Key_F1);
    QCOMPARE(h.aboutShown, 1);
    const Effects before = Seen(h);

    QDialog box(&main);
    bool pressed = false;
    QTimer::singleShot(0, &box, [&] {
      if (QTest::qWaitForWindowActive(&box)) {
        PressAll(&box);
        pressed = true;
      }
      box.reject();
    });
    box.exec();
    QVERIFY(pressed);
    QVERIFY(Seen(h) == before);

    // The recording window, up over the main window (which it would hide).
    sorvel::testing::FakePlayer player;
    sorvel::testing::FakeTimer timer;
    dubbing::PlayForm recording(player, timer, h.desktop, h.fs, main);
    recording.show();
    recording.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&recording));
    PressAll(&recording);
    QVERIFY(Seen(h) == before);
  }

  // From the file list, before the entry the drop fell on; from a file
  // manager, a folder's songs at the end; within the list, a move that
  // takes the join along.
  void dropsAddAndMove() {
    Harness h;
    Main& main = h.startIn(h.songs);
    h.add(0);
    h.add(1);
    Choose(h, {2});
    QListView* box = PlayListBox(h);
    QVERIFY(
        Drop(*box, *Dragged(*h.fileList()->listView(), {2}), DropPoint(*box, 0, DropSpot::Upper)));
    QCOMPARE(h.entries(), (QStringList{Entry(1, h.work + "/c.mp3"), Entry(2, h.work + "/a.mp3"),
                                       Entry(3, h.work + "/b.mp3")}));

    const std::string more = h.dir.mkdir("more");
    h.dir.write("more/y.wav", "y");
    h.dir.write("more/x.mp3", "x");
    h.dir.write("more/notes.txt", "n");
    h.fileList()->setPattern("*.mp3;*.wav");  // a folder gives what the file list would show
    QVERIFY(Drop(*box, *FilesFromOutside({more, "/nowhere/gone.mp3"}),
                 DropPoint(*box, 0, DropSpot::Below)));
    QCOMPARE(h.entries().size(), 5);
    QCOMPARE(FromUtf8(main.playList().path(3)), FromUtf8(h.work + "/x.mp3"));
    QCOMPARE(FromUtf8(main.playList().path(4)), FromUtf8(h.work + "/y.wav"));
    QVERIFY(h.desktop.messages.empty());

    auto& list = const_cast<PlayList&>(main.playList());
    list.setJoinedToNext(0, true);  // c joined to a
    QVERIFY(Drop(*box, *Dragged(*box, {0}), DropPoint(*box, 2, DropSpot::Lower)));
    QCOMPARE(FromUtf8(list.path(2)), FromUtf8(h.work + "/c.mp3"));
    QCOMPARE(list.joins(), (std::vector<bool>{false, false, true, false, false}));
    QCOMPARE(list.selected(), 2);
    QVERIFY(h.exists(h.work + "/c.mp3"));  // a move copies and deletes nothing
  }

  // A dropped play list file loads as 開く does: its question first.
  void aDroppedPlayListLoadsAfterTheQuestion() {
    Harness h;
    Main& main = h.startIn(h.songs);
    h.add(0);
    const std::string list =
        h.dir.write("other.m3u", h.songs + "/b.mp3\r\n" + h.songs + "/c.mp3\r\n");
    h.desktop.messageAnswers = {MsgResult::Ok};
    QVERIFY(Drop(*PlayListBox(h), *FilesFromOutside({list}),
                 DropPoint(*PlayListBox(h), 0, DropSpot::Below)));
    QCOMPARE(h.desktop.messages.size(), std::size_t(1));
    QCOMPARE(main.playList().paths(),
             (std::vector<std::string>{h.songs + "/b.mp3", h.songs + "/c.mp3"}));
  }
};

QTEST_MAIN(TestMainHabits)
#include "main_habits_test.moc"
