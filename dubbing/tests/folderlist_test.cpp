/*
 * Tests the folder list against real folders, most of them made in a temporary directory.
 * setPath() fills the list with the chain from / down to the current folder, followed by that
 * folder's subfolders; entering an item by double-click or Enter does the same for that item's
 * path. Items() and Chain() turn the list and the expected chain into "path@depth" texts, so that
 * order, path and depth are compared in one go. An item's path is kept apart from its shown text,
 * as a folder name need not be valid text.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include <QSignalSpy>
#include <QTest>

#include "desktop/qtext.h"
#include "dubbing/folderlist.h"
#include "tests/support/tempdir.h"

using sorvel::dubbing::FolderList;
using sorvel::testing::TempDir;

namespace {

// "path@depth" of every item, in order.
QStringList Items(const FolderList& list) {
  QStringList out;
  for (int i = 0; i < list.count(); ++i) {
    const QListWidgetItem* item = list.item(i);
    out << QString::fromStdString(FolderList::itemPath(item)) + QLatin1Char('@') +
               QString::number(item->data(Qt::UserRole + 1).toInt());
  }
  return out;
}

using sorvel::ui::FromUtf8;

// A double-click as a person makes it: a click, then the second press.
void DoubleClick(QWidget* viewport, QPoint at) {
  // The item view takes a double-click as one only when the press before it hit the same item, so
  // the single click has to come first.
  QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
  QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
}

// The chain of folders from "/" down to `folder`, "path@depth" each.
QStringList Chain(const std::string& folder) {
  QStringList chain;
  std::filesystem::path p(folder);
  std::vector<std::string> steps;
  // Each parent goes in at the front, so an entry's index ends up as its depth: /tmp/x gives /@0,
  // /tmp@1, /tmp/x@2. The folder must come without a trailing slash, as the parent_path() of
  // /tmp/x/ is /tmp/x and the folder would count twice.
  for (; p != p.root_path(); p = p.parent_path()) steps.insert(steps.begin(), p.string());
  steps.insert(steps.begin(), "/");
  for (std::size_t i = 0; i < steps.size(); ++i)
    chain << FromUtf8(steps[i]) + QStringLiteral("@%1").arg(i);
  return chain;
}

}  // namespace

class TestFolderList : public QObject {
  Q_OBJECT

 private slots:
  void showsTheChainThenTheSubfolders() {
    TempDir dir;
    // Made before a-sub, so that the order of creation cannot pass for the sorted order expected
    // below.
    dir.mkdir("top/b-sub");
    dir.mkdir("top/a-sub");
    dir.mkdir("top/.hidden");
    dir.write("top/file.mp3", "not a folder");

    FolderList list(sorvel::RealFileSystem());
    QSignalSpy changed(&list, &FolderList::changed);
    QVERIFY(list.setPath(dir / "top/"));  // a trailing separator is dropped
    QCOMPARE(FromUtf8(list.path()), FromUtf8(dir / "top"));
    QCOMPARE(changed.count(), 1);

    QStringList expected = Chain(dir / "top");
    // With N folders in the chain the current one has depth N - 1 and its subfolders N: for
    // /tmp/x/top that is 4 entries, with top at row 3 and a-sub at depth 4.
    const int depth = static_cast<int>(expected.size());
    expected << FromUtf8(dir / "top/a-sub") + QStringLiteral("@%1").arg(depth)
             << FromUtf8(dir / "top/b-sub") + QStringLiteral("@%1").arg(depth);
    QCOMPARE(Items(list), expected);
    QCOMPARE(list.currentRow(), depth - 1);  // the current folder is the one highlighted
    QCOMPARE(list.item(0)->text(), QStringLiteral("/"));
    QCOMPARE(list.item(depth - 1)->text(), QStringLiteral("top"));
  }

  void theRootListsItsFolders() {
    FolderList list(sorvel::RealFileSystem());
    QVERIFY(list.setPath("/"));
    QCOMPARE(FromUtf8(list.path()), QStringLiteral("/"));
    QCOMPARE(Items(list).first(), QStringLiteral("/@0"));
    QVERIFY(Items(list).contains(QStringLiteral("/usr@1")));
  }

  void aFolderThatCannotBeListedChangesNothing() {
    TempDir dir;
    dir.mkdir("here");
    FolderList list(sorvel::RealFileSystem());
    QVERIFY(list.setPath(dir / "here"));
    const QStringList before = Items(list);
    // Connected after the first setPath(), so only signals from the two refused calls would be
    // counted.
    QSignalSpy changed(&list, &FolderList::changed);

    QVERIFY(!list.setPath(dir / "missing"));
    QVERIFY(!list.setPath(dir.write("file.txt", "x")));
    QCOMPARE(FromUtf8(list.path()), FromUtf8(dir / "here"));
    QCOMPARE(Items(list), before);
    QCOMPARE(changed.count(), 0);
  }

  void activatingAFolderMakesItCurrent() {
    TempDir dir;
    dir.mkdir("top/sub/deeper");
    FolderList list(sorvel::RealFileSystem());
    // The double-click below aims at an item's rectangle in the viewport, so the list needs a size
    // and has to be on screen first.
    list.resize(300, 400);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QVERIFY(list.setPath(dir / "top"));
    QSignalSpy changed(&list, &FolderList::changed);

    QListWidgetItem* sub = list.item(list.count() - 1);
    DoubleClick(list.viewport(), list.visualItemRect(sub).center());
    QCOMPARE(FromUtf8(list.path()), FromUtf8(dir / "top/sub"));
    QCOMPARE(changed.count(), 1);

    // Going up: Enter on the folder two levels above.
    list.setCurrentRow(list.currentRow() - 1);
    // Parents come before their children in the chain, so the row above top/sub is top.
    QTest::keyClick(&list, Qt::Key_Return);
    QCOMPARE(FromUtf8(list.path()), FromUtf8(dir / "top"));
  }

  // Names the file system holds, whatever their bytes: shown as UTF-8, else
  // CP932, else with replacement characters, and entered by their bytes.
  void foldersAreEnteredByTheirBytes_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("shown");
    QTest::newRow("neither UTF-8 nor CP932")
        << QByteArray("bad\xff\xfename") << QStringLiteral("bad\uFFFD\uFFFDname");
    QTest::newRow("Shift-JIS") << QByteArray("\x89\xb9\x8a\x79") << QStringLiteral("音楽");
  }
  void foldersAreEnteredByTheirBytes() {
    QFETCH(QByteArray, name);
    QFETCH(QString, shown);
    TempDir dir;
    const std::string folder = dir.mkdir("top/" + name.toStdString());
    // The list can show inner only when the folder was opened by its own bytes; a path rebuilt
    // from a shown text with U+FFFD in it would name no folder here.
    dir.mkdir("top/" + name.toStdString() + "/inner");
    FolderList list(sorvel::RealFileSystem());
    list.resize(300, 400);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QVERIFY(list.setPath(dir / "top"));
    QListWidgetItem* item = list.item(list.count() - 1);
    QCOMPARE(item->text(), shown);
    DoubleClick(list.viewport(), list.visualItemRect(item).center());
    QCOMPARE(list.path(), folder);
    QCOMPARE(list.item(list.currentRow())->text(), shown);
    QCOMPARE(list.item(list.count() - 1)->text(), QStringLiteral("inner"));
  }

  // A folder whose path is longer than the system takes is listed but
  // cannot be entered: the list stays, and says which folder it refused.
  void aFolderTheSystemRefusesIsNamed() {
    TempDir dir;
    std::string parent = dir.path();
    // Each round adds 101 bytes, so the loop ends with 3900 to 4000, still short enough to open
    // where PATH_MAX is 4096. A slash and a 255-byte name then bring the path to at least 4156.
    while (parent.size() < 3900) {
      parent += "/" + std::string(100, 'd');
      QVERIFY(std::filesystem::create_directory(parent));
    }
    const std::string name(255, 'x');
    // mkdirat() gets only the short name, relative to the open parent, so the limit on the length
    // of a whole path does not stop it.
    const int parentFd = ::open(parent.c_str(), O_RDONLY | O_DIRECTORY);
    QVERIFY(parentFd >= 0);
    QCOMPARE(::mkdirat(parentFd, name.c_str(), 0755), 0);
    const std::string tooLong = parent + "/" + name;
    QVERIFY(tooLong.size() >= PATH_MAX);

    FolderList list(sorvel::RealFileSystem());
    list.resize(300, 400);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    QVERIFY(list.setPath(parent));
    QSignalSpy refused(&list, &FolderList::refused);
    QListWidgetItem* item = list.item(list.count() - 1);
    QCOMPARE(FolderList::itemPath(item), tooLong);
    DoubleClick(list.viewport(), list.visualItemRect(item).center());
    QCOMPARE(refused.count(), 1);
    QCOMPARE(refused.first().first().toByteArray().toStdString(), tooLong);
    QCOMPARE(list.path(), parent);
    ::unlinkat(parentFd, name.c_str(), AT_REMOVEDIR);  // beyond what the clean-up can reach
    ::close(parentFd);
  }

  void refreshFailsOnceTheFolderIsGone() {
    TempDir dir;
    dir.mkdir("top");
    FolderList list(sorvel::RealFileSystem());
    QVERIFY(list.setPath(dir / "top"));
    dir.mkdir("top/new");
    QVERIFY(list.refresh());
    // Items() puts the depth after the path, hence startsWith().
    QVERIFY(Items(list).last().startsWith(FromUtf8(dir / "top/new")));
    std::filesystem::remove_all(dir / "top");
    QVERIFY(!list.refresh());
  }
};

QTEST_MAIN(TestFolderList)
#include "folderlist_test.moc"
