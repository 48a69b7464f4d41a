/*
 * Drives the dubbing window with a scanner that answers only when a test tells it to, so the queue
 * and the progress text can be checked between one result and the next. Harness holds a temp
 * folder with three songs, the fakes and the window; start() has to run first, as it writes the
 * settings, builds and loads the window and opens the songs folder. Songs then come in through the
 * file list, which copies them to the work folder, or through a play list file, which leaves their
 * paths as they are. The slots share no state, since each builds its own Harness.
 */
#include <memory>
#include <stdexcept>

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QTest>

#include "desktop/filelistbox.h"
#include "desktop/qtext.h"
#include "dubbing/folderlist.h"
#include "dubbing/mainwindow.h"
#include "tests/support/fakedesktop.h"
#include "tests/support/fakefolders.h"
#include "tests/support/fakeloudnessscanner.h"
#include "tests/support/tempdir.h"

// The main window's part in the loudness scan: what it has measured, the
// progress it shows, and the two options with their settings.
using namespace sorvel;
using sorvel::dubbing::Main;

namespace {

using sorvel::ui::FromUtf8;

class NoLauncher : public dubbing::RecordingLauncher {
 public:
  void open(dubbing::MainWindowLink&) override {}
};

// Both finished songs get this same result, and the checks after it look only at the queue and the
// progress bar, so no expected value depends on these figures.
loudness::Loudness Measured() {
  return {true, -14, -1, 0, 100};
}

// Member order matters: dir comes first because settings, work and songs are built from it, and
// main comes last so that the window is destroyed before the fakes it was given.
struct Harness {
  testing::TempDir dir;
  testing::FakeDesktop desktop;
  NoLauncher launcher;
  testing::FakeFolders folders;
  testing::FakeLoudnessScanner scanner;
  std::string settings = dir / "Sorvel2.ini";
  std::string work = dir.mkdir("work");
  std::string songs = dir.mkdir("songs");
  std::unique_ptr<Main> main;

  Harness() {
    for (const char* name : {"a.mp3", "b.mp3", "c.mp3"})
      dir.write(std::string("songs/") + name, name);
  }
  // The settings file has to be complete before Main is built and loaded. TempFolder leads it, and
  // extraSettings follows as whole lines that bring their own line ends.
  Main& start(const std::string& extraSettings = {}) {
    dir.write("Sorvel2.ini", "TempFolder = " + work + "\r\n" + extraSettings);
    main = std::make_unique<Main>(Main::Services{
        desktop, launcher, folders, RealFileSystem(), settings, {}, {}, nullptr, &scanner, {}});
    main->Form_Load();
    auto* dirList = main->findChild<dubbing::FolderList*>(QStringLiteral("DirList"));
    if (!dirList || !dirList->setPath(songs)) throw std::runtime_error("cannot browse the songs");
    return *main;
  }
  // Throws rather than returning null, so a renamed or missing object stops the test with its name
  // instead of crashing at the first use.
  template <typename T>
  T* child(const char* name) const {
    T* found = main->findChild<T*>(QString::fromUtf8(name));
    if (!found) throw std::runtime_error(std::string("no ") + name);
    return found;
  }
  // The index is a row of the file list: 0 is a.mp3, 1 is b.mp3, 2 is c.mp3.
  void add(int fileIndex) const {
    child<ui::FileListBox>("FileList")->selectIndex(fileIndex);
    child<QAbstractButton>("btnADD")->click();
  }
  std::string copy(const char* name) const { return work + "/" + name; }
  QProgressBar* progress() const { return child<QProgressBar>("panelLoudnessScan"); }
};

}  // namespace

class TestLoudness : public QObject {
  Q_OBJECT

 private slots:
  void addedSongsAreMeasuredInTheBackground() {
    Harness h;
    h.start("Normalize = on\r\n");
    // isVisible() is true only when the window around the bar is shown as well, so the check after
    // the adds needs this call.
    h.main->show();
    QVERIFY(h.progress()->isHidden());

    h.add(0);
    h.add(1);
    QCOMPARE(h.scanner.queued(), (std::vector<std::string>{h.copy("a.mp3"), h.copy("b.mp3")}));
    QVERIFY(h.progress()->isVisible());
    QCOMPARE(h.progress()->text(), QStringLiteral("測定中 0/2"));

    h.scanner.finish(h.copy("a.mp3"), Measured());
    QCOMPARE(h.progress()->text(), QStringLiteral("測定中 1/2"));
    h.scanner.finish(h.copy("b.mp3"), Measured());
    QVERIFY(h.progress()->isHidden());

    // A song known already is not queued again.
    h.add(2);
    QCOMPARE(h.scanner.queued(), std::vector<std::string>{h.copy("c.mp3")});
    // The count starts over with a new batch: 0/1 for c.mp3 alone, not 2/3.
    QCOMPARE(h.progress()->text(), QStringLiteral("測定中 0/1"));
  }

  void loadedListIsMeasured() {
    Harness h;
    const std::string list =
        h.dir.write("list.m3u", h.songs + "/a.mp3\r\n" + h.songs + "/c.mp3\r\n");
    // One option is enough to start the scan. The expected paths lie in songs, not in work,
    // because a loaded list is not copied.
    h.start("LevelTest = loudest\r\n");
    h.main->openPlayList(list);
    QCOMPARE(h.scanner.queued(),
             (std::vector<std::string>{h.songs + "/a.mp3", h.songs + "/c.mp3"}));
  }

  // Nothing is decoded for options that are off; the list is measured once
  // either is turned on, and not again for the other.
  void measuredOnlyWhenAnOptionWantsIt_data() {
    QTest::addColumn<QString>("option");
    QTest::newRow("level test") << QStringLiteral("MenuOptionLevelTest");
    QTest::newRow("even out") << QStringLiteral("MenuOptionNormalize");
  }
  void measuredOnlyWhenAnOptionWantsIt() {
    QFETCH(QString, option);
    Harness h;
    h.start();
    h.main->show();
    h.add(0);
    h.add(1);
    QVERIFY(h.scanner.scans.empty());
    QVERIFY(h.progress()->isHidden());

    // Triggering a checkable action flips it. Turning the option on has to catch up on the songs
    // added while it was off, hence 0/2 at once.
    h.child<QAction>(option.toUtf8().constData())->trigger();
    QCOMPARE(h.scanner.queued(), (std::vector<std::string>{h.copy("a.mp3"), h.copy("b.mp3")}));
    QCOMPARE(h.progress()->text(), QStringLiteral("測定中 0/2"));
    h.child<QAction>(option.toUtf8().constData())->trigger();  // off: the list changes unmeasured
    h.add(2);
    // Still the one scan from the first trigger: neither turning the option off nor adding c.mp3
    // has started another.
    QCOMPARE(h.scanner.scans.size(), std::size_t(1));
  }

  void optionItemsStandInTheOptionMenu() {
    Harness h;
    h.start();
    auto* menu = h.child<QMenu>("MenuOption");
    QStringList captions;
    for (QAction* action : menu->actions()) captions << action->text();
    // Right after the work folder item; other options may follow.
    QCOMPARE(captions.mid(0, 3),
             (QStringList{QStringLiteral("一時保存フォルダ(作業スペース)のパスを変更(&F)"),
                          QStringLiteral("音量調整は最も大きい部分で行う"),
                          QStringLiteral("曲ごとの音量をそろえる")}));
    for (const char* name : {"MenuOptionLevelTest", "MenuOptionNormalize"}) {
      QVERIFY(h.child<QAction>(name)->isCheckable());
      QVERIFY2(!h.child<QAction>(name)->isChecked(), name);
    }
    const dubbing::RecordingOptions options = h.main->recordingOptions();
    QVERIFY(options.levelTest == loudness::LevelTest::First);
    QVERIFY(!options.normalize);
    QCOMPARE(options.scanner, &h.scanner);
  }

  void settingsAreReadAndWritten_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("loudest");
    QTest::addColumn<bool>("normalize");
    QTest::newRow("none stored") << QString() << false << false;
    QTest::newRow("both on") << QStringLiteral("LevelTest = loudest\r\nNormalize = on\r\n") << true
                             << true;
    QTest::newRow("other case") << QStringLiteral("LevelTest = Loudest\r\nNormalize = ON\r\n")
                                << true << true;
    QTest::newRow("default values")
        << QStringLiteral("LevelTest = first\r\nNormalize = off\r\n") << false << false;
    // Unknown words count as the defaults, first and off, and still stay in the file as they
    // stand.
    QTest::newRow("unknown words")
        << QStringLiteral("LevelTest = peak\r\nNormalize = yes\r\n") << false << false;
  }
  void settingsAreReadAndWritten() {
    QFETCH(QString, stored);
    QFETCH(bool, loudest);
    QFETCH(bool, normalize);
    Harness h;
    h.start(stored.toStdString());
    QCOMPARE(h.child<QAction>("MenuOptionLevelTest")->isChecked(), loudest);
    QCOMPARE(h.child<QAction>("MenuOptionNormalize")->isChecked(), normalize);
    const dubbing::RecordingOptions options = h.main->recordingOptions();
    QCOMPARE(options.levelTest == loudness::LevelTest::Loudest, loudest);
    QCOMPARE(options.normalize, normalize);

    // Reading alone writes nothing back.
    h.main->close();
    // Compared with the text as first written, so Loudest and ON must keep their capitals and no
    // missing key may be added.
    const std::string unchanged = testing::TempDir::read(h.settings);
    QCOMPARE(FromUtf8(unchanged),
             FromUtf8("TempFolder = " + h.work + "\r\n" + stored.toStdString()));
  }

  void choosingWritesTheSettingsAtTheEnd() {
    Harness h;
    h.start();
    h.child<QAction>("MenuOptionLevelTest")->trigger();
    h.child<QAction>("MenuOptionNormalize")->trigger();
    QVERIFY(h.main->recordingOptions().levelTest == loudness::LevelTest::Loudest);
    QVERIFY(h.main->recordingOptions().normalize);
    // Two changes bring Normalize back to where it began, yet Normalize = off is expected in the
    // file: a key is written once its option was touched, not only when its value differs from the
    // default.
    h.child<QAction>("MenuOptionNormalize")->trigger();  // and off again
    h.main->close();
    QCOMPARE(FromUtf8(testing::TempDir::read(h.settings)),
             FromUtf8("TempFolder = " + h.work + "\r\nLevelTest = loudest\r\nNormalize = off\r\n"));
  }
};

QTEST_MAIN(TestLoudness)
#include "loudness_test.moc"
