#include <QAbstractItemModelTester>
#include <QListView>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "desktop/filelistbox.h"
#include "desktop/songdrops.h"
#include "tests/support/faultyfs.h"
#include "tests/support/tempdir.h"

using sorvel::testing::TempDir;
using sorvel::ui::FileListBox;

namespace {

using Names = std::vector<std::string>;

// A folder of songs and other things a file list must sort out.
void MakeMixedFolder(const TempDir& dir) {
  // Row numbers in the tests below count the matching names in sorted order, without .hidden.mp3,
  // which matches *.mp3 but is expected in no list.
  for (const char* name : {"a.mp3", "b.MP3", "c.Wav", "d.txt", "noext", ".hidden.mp3", "曲.mp3"})
    dir.write(name, "x");
  // A folder whose name matches *.mp3, so only its kind can keep it out of the list.
  dir.mkdir("sub.mp3");
  dir.mkdir(".git");
}

// Takes the texts from the view's model, so that a view out of step with names() is noticed.
QStringList Shown(const FileListBox& box) {
  QStringList shown;
  const QAbstractItemModel& model = *box.listView()->model();
  for (int row = 0; row < model.rowCount(); ++row)
    shown.append(model.index(row, 0).data().toString());
  return shown;
}

// A file system on which one folder takes as long to read as the test wants,
// as a huge folder does.
class SlowFolder : public sorvel::testing::FaultyFileSystem {
 public:
  explicit SlowFolder(std::string folder) : m_folder(std::move(folder)) {}

  Listing list(const std::string& folder) const override {
    if (folder == m_folder) {
      std::unique_lock lock(m_mutex);
      // Bounded, so that a failed check cannot leave the box waiting for
      // this read for ever.
      m_opened.wait_for(lock, std::chrono::seconds(10), [this] { return m_open; });
    }
    return FaultyFileSystem::list(folder);
  }
  void open() {
    std::lock_guard lock(m_mutex);
    m_open = true;
    m_opened.notify_all();
  }
  void close() {
    std::lock_guard lock(m_mutex);
    m_open = false;
  }

 private:
  std::string m_folder;
  // Mutable because list() is const but has to lock and wait.
  mutable std::mutex m_mutex;
  mutable std::condition_variable m_opened;
  bool m_open = false;
};

}  // namespace

// Lets the expected names travel through a QTest data column, which stores them in a QVariant.
Q_DECLARE_METATYPE(Names)

class FileListBoxTest : public QObject {
  Q_OBJECT

 private slots:
  void listsOnlyMatchingFiles_data();
  void listsOnlyMatchingFiles();
  void patternsNamingFoldersMatchNoName();
  void vanishedFolderCannotBeListed();
  void selectionSignalsFromCodeAndKeys();
  void refillKeepsOrDropsTheSelection();
  void doubleClickActivatesTheFile();
  void severalChosenFilesComeInListOrder();
  void namesKeepTheirBytes_data();
  void namesKeepTheirBytes();
  void slowFolderIsShownWhenRead();
  void modelHoldsToTheRulesInEveryFill_data();
  void modelHoldsToTheRulesInEveryFill();
};

void FileListBoxTest::listsOnlyMatchingFiles_data() {
  QTest::addColumn<QString>("pattern");
  QTest::addColumn<Names>("names");

  QTest::newRow("mp3 and wav, any letter case")
      << "*.mp3;*.wav" << Names{"a.mp3", "b.MP3", "c.Wav", "曲.mp3"};
  QTest::newRow("empty pattern lists every file")
      << "" << Names{"a.mp3", "b.MP3", "c.Wav", "d.txt", "noext", "曲.mp3"};
  QTest::newRow("one pattern") << "*.txt" << Names{"d.txt"};
  QTest::newRow("nothing matches") << "*.flac" << Names{};
}

void FileListBoxTest::listsOnlyMatchingFiles() {
  QFETCH(QString, pattern);
  QFETCH(Names, names);

  TempDir dir;
  MakeMixedFolder(dir);
  FileListBox box(sorvel::RealFileSystem());
  QVERIFY(box.setFolder(dir.path()));
  box.setPattern(pattern.toStdString());

  QCOMPARE(box.pattern(), pattern.toStdString());
  QCOMPARE(box.names(), names);
  QCOMPARE(box.fileCount(), static_cast<int>(names.size()));
  QStringList expectedShown;
  for (const std::string& name : names) expectedShown.append(QString::fromStdString(name));
  QCOMPARE(Shown(box), expectedShown);
  QCOMPARE(box.selectedIndex(), -1);
}

void FileListBoxTest::patternsNamingFoldersMatchNoName() {
  TempDir dir;
  MakeMixedFolder(dir);
  dir.mkdir("sub");
  dir.write("sub/inner.mp3", "x");
  FileListBox box(sorvel::RealFileSystem());
  QCOMPARE(box.pattern(), std::string("*.*"));
  QVERIFY(box.setFolder(dir.path()));
  box.setPattern("*.mp3");
  // These are a.mp3, b.MP3 and 曲.mp3; the folder sub.mp3 and the file .hidden.mp3 do not count.
  QCOMPARE(box.fileCount(), 3);

  // Kept as given; matched against names, never used as a path.
  for (const std::string& pattern :
       {std::string("sub/*.mp3"), std::string("../*"), std::string("*.mp3\0*.txt", 11)}) {
    box.setPattern(pattern);
    // The third pattern is 11 characters long with the null in its middle; it is built with a
    // length because a plain literal would end at the null. It must come back whole.
    QCOMPARE(box.pattern(), pattern);
  }
  box.setPattern("sub/*.mp3");
  // sub/inner.mp3 exists, so a pattern used as a path would have found it.
  QCOMPARE(box.fileCount(), 0);
}

void FileListBoxTest::vanishedFolderCannotBeListed() {
  TempDir dir;
  MakeMixedFolder(dir);
  const std::string folder = dir.mkdir("songs");
  dir.write("songs/x.mp3", "x");
  FileListBox box(sorvel::RealFileSystem());
  QVERIFY(box.setFolder(folder));
  QCOMPARE(box.fileCount(), 1);
  box.selectIndex(0);

  std::filesystem::remove_all(folder);
  QVERIFY(!box.refresh());
  QCOMPARE(box.fileCount(), 0);
  QCOMPARE(box.selectedIndex(), -1);
  QCOMPARE(box.selectedName(), std::string());
  // The box goes on naming the folder although it can no longer be listed.
  QCOMPARE(box.folder(), folder);
  QVERIFY(!box.setFolder(dir / "never-was"));
  QVERIFY(!box.setFolder(""));
}

void FileListBoxTest::selectionSignalsFromCodeAndKeys() {
  TempDir dir;
  MakeMixedFolder(dir);
  FileListBox box(sorvel::RealFileSystem());
  box.resize(240, 280);
  box.show();
  QVERIFY(box.setFolder(dir.path()));
  box.setPattern("*.mp3;*.wav");
  QSignalSpy changes(&box, &FileListBox::selectionChanged);

  box.activateWindow();
  // Keyboard focus takes effect only in an active window, and the window system activates it some
  // time after the request.
  QVERIFY(QTest::qWaitForWindowActive(&box));
  // With nothing selected the first arrow key press selects the first file.
  box.listView()->setFocus();
  QTest::keyClick(box.listView(), Qt::Key_Down);
  QCOMPARE(box.selectedIndex(), 0);
  QCOMPARE(changes.size(), 1);
  changes.clear();

  box.selectIndex(1);
  QCOMPARE(changes.size(), 1);
  QCOMPARE(box.selectedIndex(), 1);
  QCOMPARE(box.selectedName(), std::string("b.MP3"));

  box.selectIndex(1);  // no change, no signal
  QCOMPARE(changes.size(), 1);

  QTest::keyClick(box.listView(), Qt::Key_Down);
  QCOMPARE(changes.size(), 2);
  QCOMPARE(box.selectedName(), std::string("c.Wav"));

  QListView* list = box.listView();
  // The click goes to the viewport because visualRect gives its coordinates; row 3 is 曲.mp3.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                    list->visualRect(list->model()->index(3, 0)).center());
  QCOMPARE(changes.size(), 3);
  QCOMPARE(box.selectedName(), std::string("曲.mp3"));

  box.selectIndex(4);  // beyond the end selects nothing
  QCOMPARE(changes.size(), 4);
  QCOMPARE(box.selectedIndex(), -1);
  QCOMPARE(box.selectedName(), std::string());
}

void FileListBoxTest::refillKeepsOrDropsTheSelection() {
  TempDir dir;
  MakeMixedFolder(dir);
  const std::string other = dir.mkdir("other");
  dir.write("other/a.mp3", "x");
  FileListBox box(sorvel::RealFileSystem());
  QVERIFY(box.setFolder(dir.path()));
  box.selectIndex(2);  // c.Wav
  QSignalSpy changes(&box, &FileListBox::selectionChanged);

  dir.write("0-first.wav", "x");  // shifts c.Wav one row down
  QVERIFY(box.refresh());
  QCOMPARE(box.selectedName(), std::string("c.Wav"));
  QCOMPARE(box.selectedIndex(), 3);

  box.setPattern("*.wav");
  QCOMPARE(box.selectedName(), std::string("c.Wav"));
  // Only 0-first.wav and c.Wav are left, so the same file moves from row 3 to row 1.
  QCOMPARE(box.selectedIndex(), 1);

  box.setPattern("*.mp3");
  QCOMPARE(box.selectedIndex(), -1);

  box.selectIndex(0);
  // The one signal comes from selectIndex(0): the refills before it sent none, not even the one
  // that dropped the selection.
  QCOMPARE(changes.size(), 1);
  QVERIFY(box.setFolder(other));  // a.mp3 again, but a new folder selects nothing
  QCOMPARE(box.selectedIndex(), -1);
  // Still one, as the change of folder cleared the selection without a signal.
  QCOMPARE(changes.size(), 1);
}

void FileListBoxTest::doubleClickActivatesTheFile() {
  TempDir dir;
  MakeMixedFolder(dir);
  FileListBox box(sorvel::RealFileSystem());
  box.resize(240, 280);
  box.show();
  QVERIFY(box.setFolder(dir.path()));
  QSignalSpy activations(&box, &FileListBox::activated);
  std::string selectedWhenActivated;
  // Reads the selection while the signal is being sent, which shows that the file is already
  // selected by then.
  connect(&box, &FileListBox::activated, this, [&] { selectedWhenActivated = box.selectedName(); });

  QListView* list = box.listView();
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {},
                     list->visualRect(list->model()->index(3, 0)).center());
  QCOMPARE(activations.size(), 1);
  QCOMPARE(selectedWhenActivated, std::string("d.txt"));
}

// Chosen with Ctrl and Shift in any order, the files come back, are added by
// Return and by a double-click, and are dragged out in list order.
void FileListBoxTest::severalChosenFilesComeInListOrder() {
  TempDir dir;
  MakeMixedFolder(dir);  // a.mp3 b.MP3 c.Wav d.txt noext 曲.mp3
  FileListBox box(sorvel::RealFileSystem());
  box.resize(240, 280);
  box.show();
  box.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&box));
  QVERIFY(box.setFolder(dir.path()));
  QListView* list = box.listView();
  const auto at = [list](int row) {
    return list->visualRect(list->model()->index(row, 0)).center();
  };
  QSignalSpy activations(&box, &FileListBox::activated);

  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at(5));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, at(1));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ShiftModifier, at(3));
  QCOMPARE(box.selectedIndexes(), (std::vector<int>{1, 2, 3, 5}));
  QCOMPARE(box.selectedNames(), (Names{"b.MP3", "c.Wav", "d.txt", "曲.mp3"}));
  QCOMPARE(box.selectedIndex(), 3);  // the last clicked

  std::unique_ptr<QMimeData> mime(
      list->model()->mimeData(list->selectionModel()->selectedIndexes()));
  QVERIFY(mime);
  sorvel::ui::DraggedSongs dragged;
  QVERIFY(sorvel::ui::DecodeSongs(mime->data(sorvel::ui::kSongsMimeType), &dragged));
  QCOMPARE(dragged.folder, dir.path());
  QCOMPARE(dragged.names, box.selectedNames());

  list->setFocus();
  QTest::keyClick(list, Qt::Key_Return);
  QCOMPARE(activations.size(), 1);
  QCOMPARE(box.selectedNames().size(), std::size_t(4));

  // A double-click on one of them keeps them all; on another file, only it.
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at(2));
  QCOMPARE(activations.size(), 2);
  box.selectIndex(-1);
  QTest::keyClick(list, Qt::Key_Enter);  // nothing chosen: nothing to add
  QCOMPARE(activations.size(), 2);
}

// Names that are not UTF-8 are listed under a pattern, shown decoded and
// handed back as their own bytes.
void FileListBoxTest::namesKeepTheirBytes_data() {
  QTest::addColumn<QByteArray>("name");
  QTest::addColumn<QString>("shown");
  QTest::newRow("neither UTF-8 nor CP932")
      << QByteArray("\xff\xfe-song.mp3") << QStringLiteral("\uFFFD\uFFFD-song.mp3");
  QTest::newRow("Latin-1 before the extension")
      << QByteArray("caf\xe9.wav") << QStringLiteral("caf\uFFFD.wav");
  QTest::newRow("Shift-JIS") << QByteArray("\x8b\xc8\x95\x5c.mp3") << QStringLiteral("曲表.mp3");
}

void FileListBoxTest::namesKeepTheirBytes() {
  QFETCH(QByteArray, name);
  QFETCH(QString, shown);
  TempDir dir;
  const std::string bytes = name.toStdString();
  dir.write(bytes, "x");
  dir.write("other.txt", "x");
  FileListBox box(sorvel::RealFileSystem());
  QVERIFY(box.setFolder(dir.path()));
  box.setPattern("*.wav;*.mp3");
  QCOMPARE(box.fileCount(), 1);
  QCOMPARE(Shown(box), QStringList{shown});
  box.selectIndex(0);
  QCOMPARE(box.selectedName(), bytes);
  QVERIFY(std::filesystem::is_regular_file(dir / box.selectedName()));
}

QTEST_MAIN(FileListBoxTest)
#include "filelistbox_test.moc"

void FileListBoxTest::slowFolderIsShownWhenRead() {
  TempDir dir;
  MakeMixedFolder(dir);
  const std::string other = dir.mkdir("other");
  dir.write("other/x.mp3", "x");
  sorvel::ui::FolderReaders readers;
  {
    // The window goes on while the folder is read, and shows it once read.
    SlowFolder fs(dir.path());
    FileListBox box(fs, nullptr, readers.run());
    QVERIFY(box.setFolder(dir.path()));
    QCOMPARE(box.fileCount(), 0);
    fs.open();
    QTRY_COMPARE(Shown(box).size(), 6);
    QCOMPARE(box.selectedIndex(), -1);
  }
  {
    // A slow refresh keeps the selected file, as a quick one does.
    const std::string slow = dir.mkdir("slow");
    dir.write("slow/a.mp3", "x");
    dir.write("slow/b.mp3", "x");
    SlowFolder fs(slow);
    FileListBox box(fs, nullptr, readers.run());
    fs.open();
    QVERIFY(box.setFolder(slow));
    QTRY_COMPARE(box.fileCount(), 2);
    box.selectIndex(1);
    fs.close();
    QVERIFY(box.refresh());
    QCOMPARE(box.fileCount(), 0);
    fs.open();
    QTRY_COMPARE(box.fileCount(), 2);
    QCOMPARE(box.selectedName(), std::string("b.mp3"));
  }
  {
    // A folder chosen while the slow one is read wins, whichever ends first.
    SlowFolder fs(dir.path());
    FileListBox box(fs, nullptr, readers.run());
    QSignalSpy changes(&box, &FileListBox::selectionChanged);
    box.setFolder(dir.path());
    QVERIFY(box.setFolder(other));
    QTRY_COMPARE(Shown(box), QStringList{QStringLiteral("x.mp3")});
    fs.open();
    QTest::qWait(100);
    QCOMPARE(Shown(box), QStringList{QStringLiteral("x.mp3")});
    QCOMPARE(changes.size(), 0);
  }
  {
    // A box closed while its folder is read waits for the read, which uses
    // the file system it was lent.
    auto fs = std::make_unique<SlowFolder>(dir.path());
    auto box = std::make_unique<FileListBox>(*fs, nullptr, readers.run());
    box->setFolder(dir.path());
    std::thread opener([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      fs->open();
    });
    box.reset();
    opener.join();
    fs.reset();
    QCoreApplication::processEvents();
  }
}

// The view's model checked by Qt's own model tester on every change, which
// stops the test at the first broken rule (rows, indexes, resets, data).
void FileListBoxTest::modelHoldsToTheRulesInEveryFill_data() {
  QTest::addColumn<QString>("fill");
  QTest::newRow("empty folder") << "empty";
  QTest::newRow("big folder read in the background, shown a screen at a time") << "big";
  QTest::newRow("refresh with files added and gone, selection kept") << "refresh";
  QTest::newRow("names that are not UTF-8") << "bytes";
}

void FileListBoxTest::modelHoldsToTheRulesInEveryFill() {
  QFETCH(QString, fill);
  TempDir dir;
  sorvel::ui::FolderReaders readers;
  SlowFolder fs(dir.path());
  if (fill != QLatin1String("big")) fs.open();
  FileListBox box(fs, nullptr, readers.run());
  box.resize(240, 120);  // a few rows in view
  box.show();
  QAbstractItemModelTester tester(box.listView()->model(),
                                  QAbstractItemModelTester::FailureReportingMode::Fatal);

  if (fill == QLatin1String("empty")) {
    QVERIFY(box.setFolder(dir.path()));
    QCOMPARE(box.fileCount(), 0);
    box.setPattern("*.mp3");
    QVERIFY(box.refresh());
    QCOMPARE(Shown(box), QStringList{});
  } else if (fill == QLatin1String("big")) {
    for (int i = 0; i < 3000; ++i) dir.write("song" + std::to_string(100000 + i) + ".mp3", "x");
    QVERIFY(box.setFolder(dir.path()));
    QCOMPARE(box.fileCount(), 0);
    fs.open();
    QTRY_COMPARE(box.fileCount(), 3000);
    QListView* list = box.listView();
    for (int row : {0, 1500, 2999}) {
      list->scrollTo(list->model()->index(row, 0));
      QCoreApplication::processEvents();
    }
    box.selectIndex(2999);
    QCOMPARE(list->model()->index(2999, 0).data().toString(), QStringLiteral("song102999.mp3"));
  } else if (fill == QLatin1String("refresh")) {
    // A loaded machine can take longer than the box waits, so every fill
    // may come late; the rules must hold either way.
    MakeMixedFolder(dir);
    QVERIFY(box.setFolder(dir.path()));
    QTRY_COMPARE(box.fileCount(), 6);
    box.selectIndex(1);  // b.MP3
    dir.write("0-first.mp3", "x");
    std::filesystem::remove(dir / "a.mp3");
    QVERIFY(box.refresh());
    QTRY_COMPARE(box.selectedName(), std::string("b.MP3"));
    box.setPattern("*.wav");
    QTRY_COMPARE(Shown(box), QStringList{QStringLiteral("c.Wav")});
  } else {
    dir.write("\xff\xfe-song.mp3", "x");
    dir.write("caf\xe9.wav", "x");
    dir.write("\x8b\xc8\x95\x5c.mp3", "x");
    QVERIFY(box.setFolder(dir.path()));
    QTRY_COMPARE(box.fileCount(), 3);
    for (int row = 0; row < 3; ++row) {
      box.selectIndex(row);
      QVERIFY(std::filesystem::is_regular_file(dir / box.selectedName()));
    }
    QVERIFY(!Shown(box).contains(QString()));
  }
}
