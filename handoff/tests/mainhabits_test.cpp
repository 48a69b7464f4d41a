// The hand-off main window's desktop habits: several songs at once, keys,
// and drag and drop onto the play list.
#include <QAction>
#include <QDialog>
#include <QListView>
#include <QTest>
#include <QTimer>

#include <memory>

#include "desktop/filelistbox.h"
#include "desktop/playlistview.h"
#include "handoff/imltreeview.h"
#include "handoff/mainwindow.h"
#include "handoff/tests/faketreefs.h"
#include "tests/support/drops.h"
#include "tests/support/fakedesktop.h"
#include "tests/support/fakefolders.h"
#include "tests/support/fakesonginfo.h"
#include "tests/support/faketimer.h"
#include "tests/support/faultyfs.h"
#include "tests/support/tempdir.h"

using sorvel::MsgResult;
using sorvel::handoff::Main;
using sorvel::testing::Dragged;
using sorvel::testing::Drop;
using sorvel::testing::DropPoint;
using sorvel::testing::DropSpot;
using sorvel::testing::FakeDesktop;
using sorvel::testing::FilesFromOutside;
using sorvel::testing::TempDir;
using Paths = std::vector<std::string>;

// The same object runs every slot, with init() before and cleanup() after each. A slot then builds
// the window through browsing(); choose(), playListBox() and fileListBox() reach through m_main,
// so they need that call first.
class TestMainHabits : public QObject {
  Q_OBJECT

 private:
  // a.mp3 b.mp3 c.wav LIST.M3U in the music folder.
  std::unique_ptr<TempDir> m_music;
  std::unique_ptr<TempDir> m_program;
  FakeDesktop m_desktop;
  sorvel::testing::FakeFolders m_folders;
  sorvel::handoff::testing::FakeTreeFileSystem m_treeFs;
  std::unique_ptr<sorvel::testing::FaultyFileSystem> m_fs;
  int m_versionShown = 0;
  std::vector<sorvel::ui::PrintRequest> m_printed;
  sorvel::testing::FakeSongInfo m_lengths;
  sorvel::testing::FakeTimer m_handOffTimer;
  // Declared last, so that it is destroyed before the doubles handed to it; cleanup() keeps the
  // same order.
  std::unique_ptr<Main> m_main;

  // Builds a new window on each call, over the doubles that init() has reset, and sets the tree to
  // the music folder so that the file list shows its four files.
  Main& browsing() {
    m_main = std::make_unique<Main>(Main::Services{m_desktop,
                                                   m_folders,
                                                   m_treeFs,
                                                   *m_fs,
                                                   [this](QWidget*) { ++m_versionShown; },
                                                   &m_lengths,
                                                   {},
                                                   nullptr,
                                                   &m_handOffTimer});
    m_main->setPrintDialog([this](QWidget*, const sorvel::ui::PrintRequest& request) {
      m_printed.push_back(request);
    });
    m_main->dirList()->setPath(m_music->path());
    return *m_main;
  }
  std::string song(const std::string& name) const { return m_music->path() + "/" + name; }
  QListView* playListBox() const {
    return m_main->findChild<sorvel::ui::PlayListView*>()->listView();
  }
  QListView* fileListBox() const { return m_main->fileList()->listView(); }
  // The Select flag adds a row without dropping the others, hence the clear() first. choose({2,
  // 0}) leaves rows 0 and 2 selected, with row 0, the last one given, as the current one.
  void choose(std::initializer_list<int> rows) const {
    QItemSelectionModel* selection = fileListBox()->selectionModel();
    selection->clear();
    for (int row : rows) {
      selection->setCurrentIndex(fileListBox()->model()->index(row, 0),
                                 QItemSelectionModel::Select);
    }
  }

 private slots:
  void init() {
    m_music = std::make_unique<TempDir>();
    for (const char* name : {"a.mp3", "b.mp3", "c.wav"}) m_music->write(name, "x");
    m_music->write("LIST.M3U", "/songs/one.mp3\r\n/songs/two.mp3\r\n");
    m_program = std::make_unique<TempDir>();
    m_program->write("Blank.mp3", "silence");
    m_desktop = FakeDesktop();
    // Set after the assignment above, which would wipe it.
    m_desktop.facts.programFolder = m_program->path();
    m_fs = std::make_unique<sorvel::testing::FaultyFileSystem>();
    m_versionShown = 0;
    m_printed.clear();
  }
  void cleanup() {
    m_main.reset();
    m_fs.reset();
    m_music.reset();
    m_program.reset();
  }

  // In list order whatever order they were chosen in; each as 追加 takes
  // one, so a chosen play list file loads in its turn.
  void severalChosenFilesAreAddedInListOrder() {
    Main& main = browsing();
    QCOMPARE(main.fileList()->names(), (Paths{"a.mp3", "b.mp3", "c.wav", "LIST.M3U"}));
    // c.wav is chosen before a.mp3, yet a.mp3 must come first in the play list.
    choose({2, 0});
    main.btnADD_Click();
    QCOMPARE(main.playList().paths(), (Paths{song("a.mp3"), song("c.wav")}));
    // The selection has moved on to the file after the last one added: c.wav is row 2, so row 3.
    QCOMPARE(main.fileList()->selectedNames(), Paths{"LIST.M3U"});

    // b.mp3 is added as the third song, then LIST.M3U replaces all three with its own two. The
    // question comes up because the list is not empty by then.
    choose({1, 3});
    m_desktop.messageAnswers = {MsgResult::Ok};  // the load's question
    main.btnADD_Click();
    QCOMPARE(main.playList().paths(), (Paths{"/songs/one.mp3", "/songs/two.mp3"}));
    QCOMPARE(m_desktop.messages.size(), std::size_t(1));
  }

  void shortcutsBelongToTheMainWindow() {
    Main& main = browsing();
    main.playList().AppendEntry(song("a.mp3"));
    const auto shortcut = [&](const char* key) {
      return main.findChild<QAction*>(QString::fromLatin1(key))->shortcut();
    };
    QCOMPARE(shortcut("ToolNew"), QKeySequence(Qt::CTRL | Qt::Key_N));
    QCOMPARE(shortcut("ToolOpen"), QKeySequence(Qt::CTRL | Qt::Key_O));
    QCOMPARE(shortcut("ToolSave"), QKeySequence(Qt::CTRL | Qt::Key_S));
    QCOMPARE(shortcut("ToolPrint"), QKeySequence(Qt::CTRL | Qt::Key_P));
    QCOMPARE(shortcut("MenuAbout"), QKeySequence(Qt::Key_F1));
    main.show();
    main.activateWindow();
    // Window shortcuts fire for the active window, so the key presses below have to wait for it.
    QVERIFY(QTest::qWaitForWindowActive(&main));

    QTest::keyClick(&main, Qt::Key_N, Qt::ControlModifier);
    QCOMPARE(m_desktop.messages.size(), std::size_t(1));  // the clear's question, cancelled
    QTest::keyClick(&main, Qt::Key_O, Qt::ControlModifier);
    QTest::keyClick(&main, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(m_desktop.dialogs.size(), std::size_t(2));
    QTest::keyClick(&main, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(m_printed.size(), std::size_t(1));
    QTest::keyClick(&main, Qt::Key_F1);
    QCOMPARE(m_versionShown, 1);

    // With a modal dialog in front, the same five keys must not reach the main window's actions.
    QDialog box(&main);
    bool pressed = false;
    // exec() below does not return until the dialog closes, so the key presses are queued to run
    // inside its event loop.
    QTimer::singleShot(0, &box, [&] {
      if (QTest::qWaitForWindowActive(&box)) {
        for (Qt::Key key : {Qt::Key_N, Qt::Key_O, Qt::Key_S, Qt::Key_P})
          QTest::keyClick(&box, key, Qt::ControlModifier);
        QTest::keyClick(&box, Qt::Key_F1);
        pressed = true;
      }
      // Outside the if, so that exec() returns even when the dialog never becomes active; pressed
      // then stays false and fails the test.
      box.reject();
    });
    box.exec();
    QVERIFY(pressed);
    // The four counts are those from before the dialog opened.
    QCOMPARE(m_desktop.messages.size(), std::size_t(1));
    QCOMPARE(m_desktop.dialogs.size(), std::size_t(2));
    QCOMPARE(m_printed.size(), std::size_t(1));
    QCOMPARE(m_versionShown, 1);
  }

  void dropsAddMoveAndLoad() {
    Main& main = browsing();
    main.playList().AppendEntry(song("a.mp3"));
    main.playList().AppendEntry(song("b.mp3"));
    main.playList().setJoinedToNext(0, true);
    QListView* box = playListBox();

    // Between the joined pair: the first song's join now reaches the new one.
    QVERIFY(Drop(*box, *Dragged(*fileListBox(), {2}), DropPoint(*box, 0, DropSpot::Lower)));
    QCOMPARE(main.playList().paths(), (Paths{song("a.mp3"), song("c.wav"), song("b.mp3")}));

    // A dropped folder gives its own files sorted by name, y.mp3 before z.mp3 although z.mp3 was
    // written first. sub/deep.mp3 stays out, as subfolders are not entered.
    const TempDir outside;
    outside.write("z.mp3", "x");
    outside.write("y.mp3", "x");
    outside.write("sub/deep.mp3", "x");
    main.fileList()->setPattern("*.mp3");
    QVERIFY(Drop(*box, *FilesFromOutside({outside.path()}), DropPoint(*box, 0, DropSpot::Upper)));
    QCOMPARE(main.playList().paths(), (Paths{outside / "y.mp3", outside / "z.mp3", song("a.mp3"),
                                             song("c.wav"), song("b.mp3")}));

    // The joined song taken to the top, its join with it.
    QVERIFY(Drop(*box, *Dragged(*box, {2}), DropPoint(*box, 0, DropSpot::Upper)));
    QCOMPARE(main.playList().path(0), song("a.mp3"));
    // a.mp3 was joined at index 2 and is still joined at index 0; the four songs after it have no
    // join.
    QCOMPARE(main.playList().joins(), (std::vector<bool>{true, false, false, false, false}));

    main.playList().select(0);
    // The Delete key takes out the selected song, so y.mp3 moves up to the first place.
    QTest::keyClick(box, Qt::Key_Delete);
    QCOMPARE(main.playList().count(), 4);
    QCOMPARE(main.playList().path(0), outside / "y.mp3");

    m_desktop.messageAnswers = {MsgResult::Cancel};  // the load's question, refused
    // The drop itself is accepted, which Drop() reports as true, even though the load it starts is
    // then refused and the four songs stay.
    QVERIFY(Drop(*box, *FilesFromOutside({song("LIST.M3U")}), DropPoint(*box, 0, DropSpot::Below)));
    QCOMPARE(m_desktop.messages.size(), std::size_t(1));
    QCOMPARE(main.playList().count(), 4);
  }
};

QTEST_MAIN(TestMainHabits)
#include "mainhabits_test.moc"
