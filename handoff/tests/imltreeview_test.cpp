/*
 * Drives the folder tree control against an in-memory file system, a desktop that records messages
 * and a locator of well-known folders whose answers the tests choose. Fresh fakes with the same
 * small tree are set up before a test function, which may shape them further; its first call of
 * view() then builds the control on them. Nodes are named by key, a path ending in a slash, and a
 * folder not read yet holds a single placeholder child. The checks compare the reads counted by
 * the fake, the written path, the current node, the signals raised and the messages shown.
 */
#include <QAction>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTranslator>
#include <QTreeWidget>
#include <cstring>
#include <map>
#include <memory>

#include "desktop/qtext.h"
#include "handoff/imltreeview.h"
#include "handoff/tests/faketreefs.h"
#include "tests/support/fakedesktop.h"
#include "tests/support/fakefolders.h"

using sorvel::MsgButtons;
using sorvel::MsgIcon;
using sorvel::handoff::FailureText;
using sorvel::handoff::imlTreeView;
using sorvel::handoff::TreeError;
using sorvel::handoff::testing::FakeTreeFileSystem;
using sorvel::testing::FakeDesktop;
using sorvel::testing::FakeFolders;

namespace {

// With the escapes resolved this is two backslashes, DUMMY and two more backslashes. The
// placeholder's key is the folder's key, this text and a slash, so under "/docs/" it is
// /docs/\\DUMMY\\/.
const std::string kDummy = "\\\\DUMMY\\\\";

// The system's description of an error number in the running locale (the
// users' own Japanese one too), then the number's part of the message.
QString Described(int code, const QString& numberPart) {
  // strerror answers in the locale's encoding, hence fromLocal8Bit. In an English locale ENOENT
  // with ": &H2" gives "No such file or directory: &H2".
  return QString::fromLocal8Bit(std::strerror(code)) + numberPart;
}

using sorvel::ui::FromUtf8;

// A catalogue of the tree's texts in another language, the pattern of the
// missing folder's message turned round so that the name no longer ends it.
class OtherLanguage : public QTranslator {
 public:
  // A QTranslator without a loaded catalogue counts as empty, and installTranslator returns false
  // for an empty one, which the test's QVERIFY would take as a failure.
  bool isEmpty() const override { return false; }
  QString translate(const char* context, const char* source, const char*, int) const override {
    // A null string means "no translation here", so Qt falls back to the source text for
    // everything outside the tree's own context.
    if (QLatin1String(context) != QLatin1String("sorvel::handoff::imlTreeView")) return {};
    static const std::map<QString, QString> texts = {
        {QStringLiteral("DeskTop"), QStringLiteral("Desktop")},
        {QStringLiteral("お気に入り"), QStringLiteral("Favorites")},
        {QStringLiteral("フォルダ「%1」が見つかりません。"), QStringLiteral("«%1» is missing.")},
    };
    const auto found = texts.find(QString::fromUtf8(source));
    // A text of the tree that is not in the map stays Japanese in the same way.
    return found == texts.end() ? QString() : found->second;
  }
};

}  // namespace

// QTest calls init before and cleanup after a test function, and for a data-driven one around each
// row, so neither tests nor rows see each other's tree, counts or messages.
class TestImlTreeView : public QObject {
  Q_OBJECT

 private:
  FakeDesktop m_desktop;
  FakeFolders m_locator;
  FakeTreeFileSystem m_fs;
  // Declared after the fakes, so it is destroyed before them; the control is built on these very
  // objects.
  std::unique_ptr<imlTreeView> m_view;

  // Built on first use, so that a test can shape the file system first.
  imlTreeView& view() {
    if (!m_view) {
      m_view = std::make_unique<imlTreeView>(m_desktop, m_locator, m_fs);
      // The size of layout's first row, which leaves the tree 209 × 259 pixels under the toolbar.
      m_view->resize(209, 281);
    }
    return *m_view;
  }
  QTreeWidgetItem* node(const std::string& key) { return view().node(key); }
  // Empty when no node is current; the writePath rows for a missing folder and a relative text
  // expect just that.
  std::string currentKey() {
    QTreeWidgetItem* item = view().tree()->currentItem();
    return item ? imlTreeView::keyOf(item) : std::string();
  }
  // A missing node gives an empty list, the same as a folder known to be empty, so a test that
  // cares about the difference has to check node() as well. For an unread folder the list holds
  // the placeholder's key.
  std::vector<std::string> childKeys(const std::string& key) {
    std::vector<std::string> keys;
    QTreeWidgetItem* item = node(key);
    for (int i = 0; item && i < item->childCount(); ++i) {
      keys.push_back(imlTreeView::keyOf(item->child(i)));
    }
    return keys;
  }
  // True for exactly one child that is the placeholder by flag, text and key. A folder known to be
  // empty has no child at all and so is not unread; a missing node gives false.
  bool unread(const std::string& key) {
    QTreeWidgetItem* item = node(key);
    return item && item->childCount() == 1 && imlTreeView::isPlaceholder(item->child(0)) &&
           item->child(0)->text(0) == FromUtf8(kDummy) &&
           imlTreeView::keyOf(item->child(0)) == key + kDummy + "/";
  }
  void showView() {
    // Clicks and pixel checks need rows that are laid out on an exposed window. A failed check
    // here returns from the helper only, so the calling test runs on, already marked as failed.
    view().show();
    QVERIFY(QTest::qWaitForWindowExposed(&view()));
  }
  void click(const std::string& key, Qt::MouseButton button = Qt::LeftButton) {
    QTreeWidgetItem* item = node(key);
    QVERIFY2(item, key.c_str());
    const QRect rect = view().tree()->visualItemRect(item);
    // The rectangle is invalid when the node lies under a closed parent; a test must open the
    // ancestors before it clicks.
    QVERIFY2(rect.isValid(), key.c_str());
    // Sent to the viewport, because visualItemRect gives viewport coordinates and the rows take
    // their mouse events there.
    QTest::mouseClick(view().tree()->viewport(), button, {}, rect.center());
  }

 private slots:
  void init() {
    // The fakes are assigned, not rebuilt, so their addresses stay the same. No control exists at
    // this moment, so none can be left with nodes of the earlier tree.
    m_desktop = FakeDesktop();
    m_locator = FakeFolders();
    m_fs = FakeTreeFileSystem();
    // add() creates the missing ancestors, so the root lists docs, empty, music and media in this
    // order: four children, with "/media/" last. Several tests count on both.
    for (const char* folder : {"/docs/old", "/empty", "/music/live/2019", "/music/live/2020/disc1",
                               "/music/studio", "/media/stick/a", "/media/cd"}) {
      m_fs.add(folder);
    }
    // Matched as prefixes, so "/media/stick/a/" is on a removable volume while "/media/" itself
    // still counts as a fixed disk.
    m_fs.removable = {"/media/stick/", "/media/cd/"};
  }
  // Runs after a failed test too, so the control is gone before init replaces the fakes under it.
  void cleanup() { m_view.reset(); }

  void creationReadsNothing() {
    m_fs.label = "rootfs";
    QTreeWidget* tree = view().tree();
    QCOMPARE(tree->topLevelItemCount(), 1);
    QCOMPARE(imlTreeView::keyOf(tree->topLevelItem(0)), std::string("/"));
    QCOMPARE(tree->topLevelItem(0)->text(0), QStringLiteral("rootfs"));
    QVERIFY(unread("/"));
    QCOMPARE(view().Path(), std::string());
    // The fake enters a folder in these maps at its first counted read, so empty maps prove that
    // nothing was read. Looking a key up with [] would add a zero entry, so this check must not
    // follow such a lookup.
    QVERIFY(m_fs.lists.empty() && m_fs.probes.empty() && m_fs.tests.empty());
    QVERIFY(tree->currentItem() == nullptr);
  }

  // The column "selected" is the key of the current node, empty for none. A folder that is found
  // is kept without its trailing slashes, but its node's key has one: "/music//" gives the path
  // "/music" and the key "/music/".
  void writePath_data() {
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("selected");
    QTest::newRow("trailing separator dropped") << "/music/"
                                                << "/music"
                                                << "/music/";
    QTest::newRow("without separator") << "/music"
                                       << "/music"
                                       << "/music/";
    QTest::newRow("root keeps its separator") << "/"
                                              << "/"
                                              << "/";
    QTest::newRow("empty text writes the root") << ""
                                                << "/"
                                                << "/";
    QTest::newRow("doubled separator") << "/music//"
                                       << "/music"
                                       << "/music/";
    QTest::newRow("deep folder") << "/music/live/2020"
                                 << "/music/live/2020"
                                 << "/music/live/2020/";
    QTest::newRow("missing folder") << "/nowhere/x"
                                    << "/nowhere/x"
                                    << "";
    QTest::newRow("relative text") << "music"
                                   << "music"
                                   << "";
  }
  void writePath() {
    QFETCH(QString, written);
    QFETCH(QString, path);
    QFETCH(QString, selected);
    QSignalSpy change(&view(), &imlTreeView::Change);
    view().setPath(written.toStdString());
    // One Change for one write, also when the folder does not exist.
    QCOMPARE(change.count(), 1);
    // Path is not derived from the current node: after "/nowhere/x" it returns that text although
    // no node is current.
    QCOMPARE(FromUtf8(view().Path()), path);
    QCOMPARE(FromUtf8(currentKey()), selected);
    QVERIFY(m_desktop.messages.empty());
  }

  // A folder's name is shown decoded (UTF-8, else CP932, else with
  // replacement characters) and the node keeps the name's own bytes.
  void namesOfAnyBytes_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("shown");
    QTest::newRow("Shift-JIS") << QByteArray("\x89\xb9\x8a\x79") << QStringLiteral("音楽");
    // 0xFF and 0xFE can start no character in either encoding, and each of them becomes one
    // U+FFFD.
    QTest::newRow("neither UTF-8 nor CP932")
        << QByteArray("bad\xff\xfename") << QStringLiteral("bad\uFFFD\uFFFDname");
  }
  void namesOfAnyBytes() {
    QFETCH(QByteArray, name);
    QFETCH(QString, shown);
    // toStdString copies the bytes of a QByteArray unchanged; going through QString would already
    // lose the names this test is about.
    const std::string folder = "/music/" + name.toStdString();
    m_fs.add(folder + "/inner");
    view().setPath(folder);
    QTreeWidgetItem* item = node(folder + "/");
    QVERIFY(item);
    QCOMPARE(item->text(0), shown);
    // The node's text is the decoded name, but the key and the path must still be the raw bytes,
    // or the folder could no longer be found on the disk.
    QCOMPARE(currentKey(), folder + "/");
    QCOMPARE(view().Path(), folder);
  }

  void walkReadsAncestorsAndTheFolderOnly() {
    QSignalSpy change(&view(), &imlTreeView::Change);
    // The walk lists "/", "/music/" and "/music/live/" once each. While a folder is filled its
    // subfolders are only probed, which decides whether a child gets a placeholder ("/docs/") or
    // no child at all ("/empty/").
    view().setPath("/music/live");
    QCOMPARE(m_fs.lists["/"], 1);
    QCOMPARE(m_fs.lists["/music/"], 1);
    QCOMPARE(m_fs.lists["/music/live/"], 1);
    QCOMPARE(m_fs.lists["/music/live/2020/"], 0);  // probed only
    QCOMPARE(m_fs.probes["/music/live/2020/"], 1);
    // readsOf adds listings and probes, so zero means that this folder was not touched in either
    // way.
    QCOMPARE(m_fs.readsOf("/music/live/2020/disc1/"), 0);
    QVERIFY(unread("/docs/"));
    QCOMPARE(node("/empty/")->childCount(), 0);  // known empty: no expand mark
    QCOMPARE(childKeys("/music/live/"),
             (std::vector<std::string>{"/music/live/2019/", "/music/live/2020/"}));
    QCOMPARE(node("/music/live/2019/")->childCount(), 0);
    QVERIFY(unread("/music/live/2020/"));
    QVERIFY(node("/")->isExpanded());
    QVERIFY(node("/music/")->isExpanded());
    QVERIFY(!node("/music/live/")->isExpanded());  // read, not opened
    QCOMPARE(currentKey(), std::string("/music/live/"));

    // Writing the same folder again raises Change again and reads nothing more.
    view().setPath("/music/live/");
    // The spy counts from before the first write, so 2 stands for one Change per write.
    QCOMPARE(change.count(), 2);
    QCOMPARE(m_fs.lists["/music/live/"], 1);
    QCOMPARE(m_fs.lists["/"], 1);
  }

  void walkSkipsAFailingFillSilently() {
    m_fs.add("/big/a");
    m_fs.add("/big/b");
    m_fs.add("/big/c");
    // The listing gives a and b and then fails with EIO, so c never gets a node although it is in
    // the fake tree.
    m_fs.breaksAfter["/big/"] = 2;
    QSignalSpy change(&view(), &imlTreeView::Change);
    // Writing a path keeps quiet about the error, unlike opening the node, which shows a message
    // for the same failure in fillFailingHalfWay.
    view().setPath("/big/c");
    QVERIFY(m_desktop.messages.empty());
    QCOMPARE(change.count(), 1);
    QCOMPARE(view().Path(), std::string("/big/c"));
    QCOMPARE(childKeys("/big/"), (std::vector<std::string>{"/big/a/", "/big/b/"}));
    QVERIFY(node("/big/c/") == nullptr);
  }

  void openingAFolderWithoutSubfolders() {
    // Replaces the standard tree with a bare root; this has to come before the first view().
    m_fs.folders = {{"/", {}}};
    QVERIFY(unread("/"));  // an expand mark before the root was read
    // The control reads a folder when its node is expanded, by code as well as by the user. The
    // listing is empty, so the placeholder goes and nothing takes its place.
    node("/")->setExpanded(true);
    QCOMPARE(node("/")->childCount(), 0);
    QVERIFY(m_desktop.messages.empty());
  }

  void closeAndReopen_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("readAgain");
    QTest::newRow("fixed disk keeps what it read") << "/docs/" << false;
    QTest::newRow("removable volume is read afresh") << "/media/stick/" << true;
  }
  void closeAndReopen() {
    QFETCH(QString, folder);
    QFETCH(bool, readAgain);
    const std::string key = folder.toStdString();
    // Reads the folder, which is the first listing, but leaves its node closed.
    view().setPath(key);
    node(key)->setExpanded(true);
    // Closing is the step that matters: on a removable volume the children are dropped and the
    // placeholder comes back, while a fixed disk keeps its children.
    node(key)->setExpanded(false);
    QCOMPARE(unread(key), readAgain);
    m_fs.add(key + "new");  // the medium changed while the node was closed
    node(key)->setExpanded(true);
    // The first opening finds the children already read and lists nothing. The second lists again
    // for "/media/stick/", making 2, and "/docs/" stays at 1, so its new folder is not seen.
    QCOMPARE(m_fs.lists[key], readAgain ? 2 : 1);
    QCOMPARE(node(key + "new/") != nullptr, readAgain);
    QVERIFY(node(key)->isExpanded());
    QVERIFY(m_desktop.messages.empty());
  }

  void openingAnUnreadableFolder_data() {
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");  // after the system's description
    // ENOMEDIUM is 123 on Linux, 7B in hexadecimal.
    QTest::newRow("removable volume without a medium") << "/media"
                                                       << "/media/cd/" << ENOMEDIUM << ": &H7B";
    // EACCES is 13, a single hexadecimal digit D.
    QTest::newRow("folder on a fixed disk without permission") << "/"
                                                               << "/docs/" << EACCES << ": &HD";
  }
  void openingAnUnreadableFolder() {
    QFETCH(QString, parent);
    QFETCH(QString, folder);
    QFETCH(int, code);
    QFETCH(QString, text);
    const std::string key = folder.toStdString();
    m_fs.failing[key] = FakeTreeFileSystem::Error(code);
    // Reads the parent, so that the folder gets a node. Its probe already fails here, yet the node
    // has a placeholder and can be opened, which is where the error is shown.
    view().setPath(parent.toStdString());
    QVERIFY(unread(key));
    node(key)->setExpanded(true);
    QCOMPARE(m_desktop.messages.size(), std::size_t(1));
    QCOMPARE(FromUtf8(m_desktop.lastMessage().text), Described(code, text));
    QVERIFY(m_desktop.lastMessage().icon == MsgIcon::Error);
    QVERIFY(m_desktop.lastMessage().buttons == MsgButtons::Ok);
    QCOMPARE(m_desktop.lastMessage().title, std::string("Sorvel"));
    // The node must fall back to closed, or the placeholder would show as if it were a subfolder.
    QVERIFY(!node(key)->isExpanded());
    QVERIFY(unread(key));  // the user can try again

    m_fs.failing.clear();
    m_fs.add(key + "track");
    node(key)->setExpanded(true);
    QVERIFY(node(key)->isExpanded());
    // Compared with the fake's own list, as the rows differ: "/docs/" now has old and track,
    // "/media/cd/" has track alone.
    QCOMPARE(childKeys(key).size(), m_fs.folders[key].size());
    QVERIFY(node(key + "track/") != nullptr);
  }

  void fillFailingHalfWay_data() {
    QTest::addColumn<bool>("removable");
    QTest::newRow("fixed disk keeps the children added") << false;
    QTest::newRow("removable volume reads again") << true;
  }
  void fillFailingHalfWay() {
    QFETCH(bool, removable);
    for (const char* f : {"/big/a", "/big/b", "/big/c", "/big/d"}) m_fs.add(f);
    // Must come before the first view() below, like the break in the listing; the same folder then
    // counts as removable.
    if (removable) m_fs.removable.push_back("/big/");
    m_fs.breaksAfter["/big/"] = 2;
    // Opening the root creates the node of "/big/" with a placeholder; its own listing, the one
    // that breaks off, starts with the next opening.
    node("/")->setExpanded(true);
    QVERIFY(unread("/big/"));
    node("/big/")->setExpanded(true);
    QCOMPARE(m_desktop.messages.size(), std::size_t(1));
    QCOMPARE(FromUtf8(m_desktop.lastMessage().text), Described(EIO, QStringLiteral(": &H5")));
    QVERIFY(!node("/big/")->isExpanded());

    m_fs.breaksAfter.clear();
    if (!removable) {
      // A fill that breaks off on a fixed disk still counts as read: a and b stay, and opening the
      // node again shows these two without a new listing, even though the disk has recovered.
      QCOMPARE(childKeys("/big/"), (std::vector<std::string>{"/big/a/", "/big/b/"}));
      node("/big/")->setExpanded(true);
      QCOMPARE(m_fs.lists["/big/"], 1);  // not read again in this run
      QCOMPARE(childKeys("/big/").size(), std::size_t(2));
    } else {
      QVERIFY(unread("/big/"));
      node("/big/")->setExpanded(true);
      // The placeholder was put back after the failure, so the second opening lists again and now
      // finds all four.
      QCOMPARE(m_fs.lists["/big/"], 2);
      QCOMPARE(childKeys("/big/").size(), std::size_t(4));
    }
  }

  void subfolderThatCannotBeProbedKeepsTheFillGoing() {
    // The error hits the probe made while the root is filled. It must neither raise a message nor
    // cost the root any of its four children.
    m_fs.failing["/docs/"] = FakeTreeFileSystem::Error(EACCES);
    node("/")->setExpanded(true);
    QVERIFY(m_desktop.messages.empty());
    QCOMPARE(childKeys("/").size(), std::size_t(4));
    QVERIFY(unread("/docs/"));  // opening it tells why it cannot be read
  }

  // "changes" is the number of Change signals from the click alone. Clicking the current folder
  // again raises Change, except on the root.
  void nodeClick_data() {
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("clicked");
    QTest::addColumn<int>("changes");
    QTest::addColumn<QString>("path");
    QTest::newRow("another folder") << "/music"
                                    << "/docs/" << 1 << "/docs";
    QTest::newRow("the current folder again") << "/docs"
                                              << "/docs/" << 1 << "/docs";
    QTest::newRow("the current root does nothing") << "/"
                                                   << "/" << 0 << "/";
    QTest::newRow("the root from a folder") << "/docs"
                                            << "/" << 1 << "/";
  }
  void nodeClick() {
    QFETCH(QString, current);
    QFETCH(QString, clicked);
    QFETCH(int, changes);
    QFETCH(QString, path);
    // Besides choosing the folder, writing "/docs" or "/music" opens the root, so that the rows
    // below it can be clicked. It comes before the spies, which must not count its own Change.
    view().setPath(current.toStdString());
    showView();
    QSignalSpy change(&view(), &imlTreeView::Change);
    QSignalSpy clickSpy(&view(), &imlTreeView::Click);
    click(clicked.toStdString());
    QCOMPARE(change.count(), changes);
    // Click is raised even when Change is not, as for the root that is already current.
    QCOMPARE(clickSpy.count(), 1);
    QCOMPARE(FromUtf8(view().Path()), path);
    QCOMPARE(FromUtf8(currentKey()), clicked);
    QVERIFY(m_desktop.messages.empty());
  }

  void clickOnAVanishedFolderReturnsToTheCurrentOne() {
    view().setPath("/music");
    showView();
    // Taken away after the root was read, so the node is still in the tree and can be clicked
    // although its folder is gone.
    m_fs.remove("/docs/");
    QSignalSpy change(&view(), &imlTreeView::Change);
    click("/docs/");
    QCOMPARE(m_desktop.messages.size(), std::size_t(1));
    QCOMPARE(FromUtf8(m_desktop.lastMessage().text), Described(ENOENT, QStringLiteral(": &H2")));
    QVERIFY(m_desktop.lastMessage().icon == MsgIcon::Error);
    // The way back to "/music" raises Change too, although the path ends up as it was; a listener
    // is told of the folder again.
    QCOMPARE(change.count(), 1);
    QCOMPARE(view().Path(), std::string("/music"));
    QCOMPARE(currentKey(), std::string("/music/"));
  }

  void failedClickWithNoFolderChosenLeavesNothingChosen() {
    // Opens the root without writing a path, so the rows are there but no folder is chosen to go
    // back to.
    node("/")->setExpanded(true);
    showView();
    m_fs.failing["/docs/"] = FakeTreeFileSystem::Error(EACCES);
    QSignalSpy change(&view(), &imlTreeView::Change);
    click("/docs/");
    QCOMPARE(m_desktop.messages.size(), std::size_t(1));
    QCOMPARE(change.count(), 0);
    QCOMPARE(view().Path(), std::string());
    // Qt selects a node as it is clicked, so after the failure the control has to clear the
    // selection itself. With no folder to return to, no Change is raised either.
    QVERIFY(view().tree()->selectedItems().isEmpty());
  }

  void enterKeyIsANodeClick() {
    view().setPath("/music");
    showView();
    view().tree()->setCurrentItem(node("/docs/"));  // moved there with the arrow keys
    // Moving the current node does not choose the folder: Path stays behind until Enter or a
    // click.
    QCOMPARE(view().Path(), std::string("/music"));
    QSignalSpy change(&view(), &imlTreeView::Change);
    QTest::keyClick(view().tree(), Qt::Key_Return);
    QCOMPARE(change.count(), 1);
    QCOMPARE(view().Path(), std::string("/docs"));
  }

  void rightClickIsNoNodeClick() {
    view().setPath("/music");
    showView();
    QSignalSpy change(&view(), &imlTreeView::Change);
    click("/docs/", Qt::RightButton);
    QCOMPARE(change.count(), 0);
    QCOMPARE(view().Path(), std::string("/music"));
    // The folder is not even tested for being readable, so the right button costs no access to the
    // disk.
    QCOMPARE(m_fs.tests["/docs/"], 0);
  }

  // "name" is an object name. The menu's actions share the name MenuFolders and are told apart by
  // their Index property: 0 documents, 1 favourites, 2 the temporary folder.
  void wellKnownFolders_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("index");  // of MenuFolders; -1 for the toolbar's own
    QTest::addColumn<QString>("desktop");
    QTest::addColumn<QString>("favorites");
    QTest::addColumn<QString>("path");     // empty: the tree stays where it was
    QTest::addColumn<QString>("message");  // empty: none
    const QString desk = QStringLiteral("/home/u/Desktop");
    const QString music = QStringLiteral("/home/u/Music");
    const QString gone = QStringLiteral("/home/u/Gone");
    QTest::newRow("DeskTop button") << "tbDesktop" << -1 << desk << music << desk << "";
    QTest::newRow("DeskTop button: no desktop folder")
        << "tbDesktop" << -1 << gone << music << ""
        << "フォルダ「/home/u/Gone」が見つかりません。";
    QTest::newRow("drop-down documents") << "tbMyDoc" << -1 << desk << music << "/home/u/Documents"
                                         << "";
    QTest::newRow("drop-down favourites: the music folder")
        << "tbFavorites" << -1 << desk << music << music << "";
    QTest::newRow("drop-down favourites: not there")
        << "tbFavorites" << -1 << desk << gone << ""
        << "フォルダ「/home/u/Gone」が見つかりません。";
    // With no path to name, the message quotes the entry's own text instead.
    QTest::newRow("drop-down favourites: none named") << "tbFavorites" << -1 << desk << ""
                                                      << ""
                                                      << "フォルダ「お気に入り」が見つかりません。";
    // The locator answers "/tmp/" with its slash, and the path comes out as "/tmp".
    QTest::newRow("drop-down temporary folder") << "tbTemp" << -1 << desk << music << "/tmp"
                                                << "";
    QTest::newRow("menu documents") << "MenuFolders" << 0 << desk << music << "/home/u/Documents"
                                    << "";
    QTest::newRow("menu favourites: not there") << "MenuFolders" << 1 << desk << gone << ""
                                                << "フォルダ「/home/u/Gone」が見つかりません。";
    QTest::newRow("menu temporary folder") << "MenuFolders" << 2 << desk << music << "/tmp"
                                           << "";
  }
  void wellKnownFolders() {
    QFETCH(QString, name);
    QFETCH(int, index);
    QFETCH(QString, desktop);
    QFETCH(QString, favorites);
    QFETCH(QString, path);
    QFETCH(QString, message);
    // "/home/u/Gone" is left out on purpose: the rows that use it are about a folder that is named
    // but does not exist.
    for (const char* folder : {"/home/u/Desktop", "/home/u/Documents", "/home/u/Music", "/tmp"})
      m_fs.add(folder);
    m_locator.desktop = desktop.toStdString();
    m_locator.personal = "/home/u/Documents";
    m_locator.favorites = favorites.toStdString();
    m_locator.temp = "/tmp/";
    // A known starting point, so that a failed choice can be seen to leave path and node alone.
    // The spy comes after it and counts the choice only.
    view().setPath("/music");
    QSignalSpy change(&view(), &imlTreeView::Change);
    // Some entries are tool buttons, others are actions of a menu, so a button of that name is
    // tried first.
    if (auto* button = view().findChild<QToolButton*>(name)) {
      button->click();
    } else {
      QAction* chosen = nullptr;
      for (QAction* action : view().findChildren<QAction*>(name)) {
        // An index of -1 accepts an action by name alone; otherwise the Index property has to
        // match.
        if (index < 0 || action->property("Index").toInt() == index) chosen = action;
      }
      QVERIFY(chosen);
      chosen->trigger();
    }
    if (message.isEmpty()) {
      QVERIFY(m_desktop.messages.empty());
      QCOMPARE(change.count(), 1);
      QCOMPARE(FromUtf8(view().Path()), path);
    } else {
      QCOMPARE(m_desktop.messages.size(), std::size_t{1});
      QCOMPARE(FromUtf8(m_desktop.lastMessage().text), message);
      QCOMPARE(m_desktop.lastMessage().buttons, MsgButtons::Ok);
      QCOMPARE(change.count(), 0);
      QCOMPARE(FromUtf8(view().Path()), QStringLiteral("/music"));
      QCOMPARE(currentKey(), std::string("/music/"));
    }
  }

  // Each entry and the message come from the catalogue; a path goes into the
  // message byte for byte, also when it is not UTF-8.
  void wellKnownFoldersInAnotherLanguage_data() {
    // The paths and the message are byte arrays because they need not be valid UTF-8; only the
    // entry's label is compared as a QString.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("desktop");
    QTest::addColumn<QByteArray>("favorites");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("no folder named: the entry's own name")
        << "tbFavorites" << QByteArray("/home/u/Desktop") << QByteArray() << "Favorites"
        << QByteArray("«Favorites» is missing.");
    // 0xE9 is é in Latin-1 but no valid UTF-8 before a "t". Had the message been put together as a
    // QString, the byte would have come out as a replacement character.
    QTest::newRow("a path in Latin-1")
        << "tbFavorites" << QByteArray("/home/u/Desktop") << QByteArray("/home/u/Musique-\xe9t\xe9")
        << "Favorites" << QByteArray("«/home/u/Musique-\xe9t\xe9» is missing.");
    QTest::newRow("the DeskTop button") << "tbDesktop" << QByteArray("/home/u/Gone") << QByteArray()
                                        << "Desktop" << QByteArray("«/home/u/Gone» is missing.");
  }
  void wellKnownFoldersInAnotherLanguage() {
    QFETCH(QString, name);
    QFETCH(QByteArray, desktop);
    QFETCH(QByteArray, favorites);
    QFETCH(QString, shown);
    QFETCH(QByteArray, message);
    OtherLanguage language;
    // Installed before the first view(), so that the control is built with the other language in
    // place.
    QVERIFY(QCoreApplication::installTranslator(&language));
    // None of these paths is in the fake tree, so in every row the choice ends in the message
    // about a missing folder.
    m_locator.desktop = desktop.toStdString();
    m_locator.favorites = favorites.toStdString();
    auto* button = view().findChild<QToolButton*>(name);
    QAction* entry = view().findChild<QAction*>(name);
    QVERIFY(button || entry);
    QCOMPARE(button ? button->text() : entry->text(), shown);
    if (button) {
      button->click();
    } else {
      entry->trigger();
    }
    // Taken out only after the click, because the message is put together during it.
    QCoreApplication::removeTranslator(&language);
    QCOMPARE(m_desktop.messages.size(), std::size_t{1});
    QCOMPARE(QByteArray::fromStdString(m_desktop.lastMessage().text), message);
  }

  void foldersButtonPopsUpTheMenu() {
    showView();
    auto* button = view().findChild<QToolButton*>(QStringLiteral("tbFolders"));
    auto* menu = view().findChild<QMenu*>(QStringLiteral("MenuFolder"));
    QVERIFY(button && menu);
    QCOMPARE(menu->title(), QStringLiteral("メニュー"));
    QStringList texts;
    for (QAction* action : menu->actions()) texts << action->text();
    // The order matters: it is the order of the Index values 0, 1 and 2 that wellKnownFolders
    // uses.
    QCOMPARE(texts, (QStringList{QStringLiteral("マイドキュメント"), QStringLiteral("お気に入り"),
                                 QStringLiteral("テンポラリ")}));
    // In this mode Qt opens a menu from the arrow part alone; a click on the button itself pops it
    // up only because the control does so.
    QCOMPARE(button->popupMode(), QToolButton::MenuButtonPopup);
    button->click();
    QTRY_VERIFY(menu->isVisible());
    // The menu's top left corner meets the button's bottom left corner.
    QCOMPARE(menu->pos(), button->mapToGlobal(QPoint(0, button->height())));
    menu->close();
    // Closing the menu without a choice leaves the path unwritten.
    QCOMPARE(view().Path(), std::string());
  }

  void layout_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("tree");
    // The toolbar takes the top 22 pixels, and 281 - 22 leaves 259 for the tree.
    QTest::newRow("main window's place") << QSize(209, 281) << QRect(0, 22, 209, 259);
    // 10 - 22 would be -12; the tree's height stops at 0 and the toolbar keeps its 22 pixels.
    QTest::newRow("shorter than the toolbar") << QSize(100, 10) << QRect(0, 22, 100, 0);
  }
  void layout() {
    QFETCH(QSize, size);
    QFETCH(QRect, tree);
    view().resize(size);
    showView();
    QCOMPARE(view().tree()->geometry(), tree);
    QCOMPARE(view().findChild<QToolBar*>(QStringLiteral("tbToolBarExplorer"))->geometry(),
             QRect(0, 0, size.width(), 22));
  }

  // Dotted lines join the nodes: a level's line runs on down past a node that
  // has later siblings and stops at the last one; the root, alone at the top,
  // has nothing above it.
  void linesJoinTheNodes() {
    // Opens the root and "/music/", so that rows of three levels are on view.
    view().setPath("/music/live");
    showView();
    QTreeWidget* tree = view().tree();
    const QImage image = tree->viewport()->grab().toImage();
    const QColor base = tree->palette().color(QPalette::Base);
    // Counts the pixels of column x that differ from the background in the upper or lower half of
    // a node's row. Leaving out 6 pixels on either side of the middle keeps the expand mark from
    // being taken for a line.
    const auto inked = [&](int x, const std::string& key, bool upperHalf) {
      const QRect row = tree->visualItemRect(node(key));
      // Clear of the expand mark in the middle of the row.
      const int from = upperHalf ? row.top() : row.center().y() + 6;
      const int to = upperHalf ? row.center().y() - 6 : row.bottom();
      int count = 0;
      for (int y = from; y <= to; ++y) count += image.pixelColor(x, y) != base ? 1 : 0;
      return count;
    };
    const int indent = tree->indentation();
    const int level0 = indent / 2;
    // A level's line runs down the middle of its indentation: with an indentation of 20 the levels
    // 0, 1 and 2 are at x = 10, 30 and 50.
    const int level1 = indent + indent / 2;
    QVERIFY(inked(level0, "/", true) == 0);
    QVERIFY(inked(level1, "/docs/", true) > 0);
    QVERIFY(inked(level1, "/docs/", false) > 0);   // on to its later siblings
    QVERIFY(inked(level0, "/docs/", false) == 0);  // the root has no later sibling
    // "/media/" in the standard tree: its line comes down from above and ends at the middle of the
    // row.
    const std::string last = childKeys("/").back();
    QVERIFY(inked(level1, last, true) > 0);
    QVERIFY(inked(level1, last, false) == 0);  // the last child ends the line
    // The third level, for a node under "/music/"; it has a line above it even though it is the
    // first child there.
    QVERIFY(inked(indent * 2 + indent / 2, "/music/live/", true) > 0);
  }

  // The descriptions are fixed texts, not strerror's, so the expected strings hold in any locale.
  // The number is written in hexadecimal after "&H": 123 is 7 × 16 + 11, which gives 7B.
  void failureText_data() {
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("text");
    QTest::newRow("single digit") << 2 << "No such file or directory"
                                  << "No such file or directory: &H2";
    QTest::newRow("upper-case hexadecimal") << 123 << "No medium found"
                                            << "No medium found: &H7B";
    QTest::newRow("no leading zeros") << 255 << "x"
                                      << "x: &HFF";
  }
  void failureText() {
    QFETCH(int, code);
    QFETCH(QString, description);
    QFETCH(QString, text);
    QCOMPARE(FromUtf8(FailureText(TreeError{code, description.toStdString()})), text);
  }
};

// Creates the application object that widgets need and runs the private slots in the order they
// are declared.
QTEST_MAIN(TestImlTreeView)
#include "imltreeview_test.moc"
