// The folder tree on the machine's own file system, in a temporary folder.
#include <QTest>
#include <QTreeWidget>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "handoff/imltreeview.h"
#include "handoff/treefilesystem.h"
#include "tests/support/fakedesktop.h"
#include "tests/support/fakefolders.h"
#include "tests/support/tempdir.h"

using sorvel::handoff::imlTreeView;
using sorvel::handoff::RealTreeFileSystem;
using sorvel::handoff::TreeError;
using sorvel::testing::FakeDesktop;
using sorvel::testing::FakeFolders;
using sorvel::testing::TempDir;

// The folders are made once and only read afterwards, so the tests do not depend on their order.
class TestTreeFileSystem : public QObject {
  Q_OBJECT

 private:
  TempDir m_dir;
  RealTreeFileSystem m_fs;

  // Folder arguments end with a slash, so key("") is the temporary folder itself with its slash,
  // while setPath takes key("alpha") without one.
  std::string key(const char* relative) const { return m_dir.path() + "/" + relative; }

 private slots:
  void initTestCase() {
    m_dir.mkdir("alpha/inner");
    // Beta holds nothing but a hidden folder, so it has to be listed yet count as having no
    // subfolders.
    m_dir.mkdir("Beta/.secret");
    m_dir.mkdir(".hidden/deep");
    m_dir.mkdir("曲");
    m_dir.write("gamma.mp3", "x");
    std::filesystem::create_directory_symlink(m_dir / "alpha", m_dir / "link");
  }

  void listsVisibleSubfoldersSorted() {
    TreeError error;
    const auto names = m_fs.listSubfolders(key(""), error);
    QVERIFY(!error.failed());
    QCOMPARE(names, (std::vector<std::string>{"alpha", "Beta", "link", "曲"}));
  }

  // hasSubfolders is overridden in RealTreeFileSystem, so the rules for hidden folders and links
  // are checked for it separately from the listing.
  void probes_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("has");
    QTest::newRow("with a subfolder") << "alpha/" << true;
    QTest::newRow("a hidden subfolder counts as none") << "Beta/" << false;
    QTest::newRow("through a link") << "link/" << true;
    QTest::newRow("without any") << "alpha/inner/" << false;
  }
  void probes() {
    QFETCH(QString, folder);
    QFETCH(bool, has);
    TreeError error;
    const bool found = m_fs.hasSubfolders(key(folder.toUtf8().constData()), error);
    QVERIFY(!error.failed());
    QCOMPARE(found, has);
  }

  void missingFolderGivesTheSystemsError() {
    const TreeError tested = m_fs.testList(key("nowhere/"));
    QCOMPARE(tested.code, ENOENT);
    QCOMPARE(tested.description, std::string(std::strerror(ENOENT)));
    TreeError listed;
    // gamma.mp3 exists but is a plain file, so using it as a folder gives ENOTDIR, where a missing
    // name gives ENOENT.
    QVERIFY(m_fs.listSubfolders(key("gamma.mp3/"), listed).empty());
    QCOMPARE(listed.code, ENOTDIR);
  }

  void volumes() {
    // The path lies below the mount point /proc, so the answer has to come from the mount that
    // holds it, not from one at that very path.
    QVERIFY(!m_fs.isFixedVolume("/proc/self/"));  // a kernel file system, not a disk
  }

  void treeMapsTheRootAndFullPaths() {
    FakeDesktop desktop;
    FakeFolders folders;
    imlTreeView view(desktop, folders, m_fs);
    QCOMPARE(view.tree()->topLevelItemCount(), 1);
    QCOMPARE(imlTreeView::keyOf(view.tree()->topLevelItem(0)), std::string("/"));
    // The label can differ between machines, so it is compared with what m_fs itself reports.
    QCOMPARE(view.tree()->topLevelItem(0)->text(0), QString::fromStdString(m_fs.rootLabel()));

    view.setPath(key("alpha"));
    QCOMPARE(view.Path(), key("alpha"));
    QTreeWidgetItem* alpha = view.node(key("alpha/"));
    QVERIFY(alpha);
    QCOMPARE(view.tree()->currentItem(), alpha);
    QCOMPARE(alpha->childCount(), 1);
    QCOMPARE(imlTreeView::keyOf(alpha->child(0)), key("alpha/inner/"));
    QCOMPARE(alpha->child(0)->childCount(), 0);
    QVERIFY(view.node(key("Beta/")) && view.node(key("Beta/"))->childCount() == 0);
    // link has not been opened, so its first child is only a placeholder for what lies below; Beta
    // has no child at all, since its one subfolder is hidden.
    QVERIFY(imlTreeView::isPlaceholder(view.node(key("link/"))->child(0)));
    QVERIFY(view.node(key(".hidden/")) == nullptr);
    QVERIFY(view.node(key("gamma.mp3/")) == nullptr);
    QCOMPARE(view.node(key("曲/"))->text(0), QStringLiteral("曲"));
    QVERIFY(desktop.messages.empty());
  }
};

QTEST_MAIN(TestTreeFileSystem)
#include "treefilesystem_test.moc"
