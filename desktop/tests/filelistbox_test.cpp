#include <QListWidget>
#include <QSignalSpy>
#include <QTest>

#include <filesystem>
#include <string>
#include <vector>

#include "desktop/filelistbox.h"
#include "tests/support/tempdir.h"

using sorvel::testing::TempDir;
using sorvel::ui::FileListBox;

namespace {

using Names = std::vector<std::string>;

// A folder of songs and other things a file list must sort out.
void MakeMixedFolder(const TempDir& dir) {
  for (const char* name : {"a.mp3", "b.MP3", "c.Wav", "d.txt", "noext", ".hidden.mp3", "曲.mp3"})
    dir.write(name, "x");
  dir.mkdir("sub.mp3");
  dir.mkdir(".git");
}

QStringList Shown(const FileListBox& box) {
  QStringList shown;
  for (int row = 0; row < box.listWidget()->count(); ++row)
    shown.append(box.listWidget()->item(row)->text());
  return shown;
}

}  // namespace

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
  void namesKeepTheirBytes();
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
  QCOMPARE(box.fileCount(), 3);

  // Kept as given; matched against names, never used as a path.
  for (const std::string& pattern :
       {std::string("sub/*.mp3"), std::string("../*"), std::string("*.mp3\0*.txt", 11)}) {
    box.setPattern(pattern);
    QCOMPARE(box.pattern(), pattern);
  }
  box.setPattern("sub/*.mp3");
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
  QVERIFY(QTest::qWaitForWindowActive(&box));
  // With nothing selected the first arrow key press selects the first file.
  box.listWidget()->setFocus();
  QTest::keyClick(box.listWidget(), Qt::Key_Down);
  QCOMPARE(box.selectedIndex(), 0);
  QCOMPARE(changes.size(), 1);
  changes.clear();

  box.selectIndex(1);
  QCOMPARE(changes.size(), 1);
  QCOMPARE(box.selectedIndex(), 1);
  QCOMPARE(box.selectedName(), std::string("b.MP3"));

  box.selectIndex(1);  // no change, no signal
  QCOMPARE(changes.size(), 1);

  QTest::keyClick(box.listWidget(), Qt::Key_Down);
  QCOMPARE(changes.size(), 2);
  QCOMPARE(box.selectedName(), std::string("c.Wav"));

  QListWidget* list = box.listWidget();
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                    list->visualItemRect(list->item(3)).center());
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
  QCOMPARE(box.selectedIndex(), 1);

  box.setPattern("*.mp3");
  QCOMPARE(box.selectedIndex(), -1);

  box.selectIndex(0);
  QCOMPARE(changes.size(), 1);
  QVERIFY(box.setFolder(other));  // a.mp3 again, but a new folder selects nothing
  QCOMPARE(box.selectedIndex(), -1);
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
  connect(&box, &FileListBox::activated, this, [&] { selectedWhenActivated = box.selectedName(); });

  QListWidget* list = box.listWidget();
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {},
                     list->visualItemRect(list->item(3)).center());
  QCOMPARE(activations.size(), 1);
  QCOMPARE(selectedWhenActivated, std::string("d.txt"));
}

void FileListBoxTest::namesKeepTheirBytes() {
  TempDir dir;
  const std::string broken = "\xff\xfe-song.mp3";  // not UTF-8
  dir.write(broken, "x");
  FileListBox box(sorvel::RealFileSystem());
  QVERIFY(box.setFolder(dir.path()));
  QCOMPARE(box.fileCount(), 1);
  box.selectIndex(0);
  QCOMPARE(box.selectedName(), broken);
  QVERIFY(std::filesystem::is_regular_file(dir / box.selectedName()));
}

QTEST_MAIN(FileListBoxTest)
#include "filelistbox_test.moc"
