/*
 * Drives the main window through its real widgets and checks what the user and the desktop would
 * get: list entries, status bar texts, message boxes, the hand-off file and the request to open
 * it. The window is built at the first call of main(), so whatever it must see while being built
 * has to be set up before that. The desktop, folders, file system, song lengths and timer are
 * doubles; a test queues answers in them, presses a button and then reads what they recorded. Real
 * files are made in temporary folders that init() creates and cleanup() removes. Table tests take
 * their rows from the function of the same name ending in _data.
 */
#include <sys/stat.h>
#include <unistd.h>
#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>
#include <QTranslator>
#include <filesystem>
#include <map>
#include <memory>

#include "core/paths.h"
#include "core/playlist/playlist.h"
#include "desktop/filelistbox.h"
#include "desktop/playlistview.h"
#include "desktop/qtext.h"
#include "desktop/statusbar.h"
#include "desktop/twips.h"
#include "handoff/imltreeview.h"
#include "handoff/mainwindow.h"
#include "handoff/tests/faketreefs.h"
#include "tests/support/currentfolder.h"
#include "tests/support/fakedesktop.h"
#include "tests/support/fakefolders.h"
#include "tests/support/fakesonginfo.h"
#include "tests/support/faketimer.h"
#include "tests/support/faultyfs.h"
#include "tests/support/tempdir.h"

using sorvel::MsgButtons;
using sorvel::MsgIcon;
using sorvel::MsgResult;
using sorvel::ShowCommand;
using sorvel::handoff::Main;
using sorvel::handoff::testing::FakeTreeFileSystem;
using sorvel::testing::CurrentFolder;
using sorvel::testing::FakeDesktop;
using sorvel::testing::FakeFolders;
using sorvel::testing::FaultyFileSystem;
using sorvel::testing::TempDir;
using sorvel::ui::FileListBox;

Q_DECLARE_METATYPE(sorvel::MsgResult)

namespace {

using sorvel::ui::FromUtf8;

QStringList L(std::initializer_list<const char*> items) {
  QStringList out;
  for (const char* item : items) out << FromUtf8(item);
  return out;
}

// In the order the file list shows them, which tests rely on: row 1 is b.mp3 and notes.txt is the
// last row. The pattern test also uses the number of names.
const char* const kMusic[] = {"a.mp3", "b.mp3", "c.wav", "d.mp3", "LIST.M3U", "notes.txt"};

// A few of the window's texts in another language, whose patterns put the
// filled-in part first.
class OtherLanguage : public QTranslator {
 public:
  // QTranslator calls itself empty until a catalogue is loaded, and installTranslator() returns
  // false for an empty one, so without this the texts below would not count as a translation.
  bool isEmpty() const override { return false; }
  // The key is context and source text together. A null string tells Qt that there is no
  // translation here, so texts outside the table keep their Japanese source.
  QString translate(const char* context, const char* source, const char*, int) const override {
    static const std::map<std::pair<QString, QString>, QString> texts = {
        {{QStringLiteral("sorvel::handoff::Main"), QStringLiteral("印刷")},
         QStringLiteral("Print")},
        {{QStringLiteral("sorvel::handoff::Main"),
          QStringLiteral("プレイリストを %1 に渡しました")},
         QStringLiteral("%1 has the play list")},
        {{QStringLiteral("sorvel::handoff::Main"), QStringLiteral("既定のプレーヤー")},
         QStringLiteral("The default player")},
        {{QStringLiteral("HandOff"), QStringLiteral("プレイリストを書き込めませんでした。\r\n%1")},
         QStringLiteral("%1\r\ncannot be written.")},
    };
    const auto found = texts.find({QString::fromUtf8(context), QString::fromUtf8(source)});
    return found == texts.end() ? QString() : found->second;
  }
};

}  // namespace

// One object runs every test and every table row, so its fields outlive a test unless init() or
// cleanup() resets them. The helpers go through main(), which means the first helper called in a
// test may be what builds the window.
class TestMainWindow : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<TempDir> m_music;
  std::unique_ptr<TempDir> m_temp;
  std::unique_ptr<TempDir> m_program;  // the program's folder, with its blank track
  QByteArray m_runtimeDir;             // $XDG_RUNTIME_DIR before the test
  FakeDesktop m_desktop;
  FakeFolders m_folders;
  FakeTreeFileSystem m_treeFs;
  std::unique_ptr<FaultyFileSystem> m_fs;
  int m_versionShown = 0;
  std::vector<sorvel::ui::PrintRequest> m_printed;
  sorvel::testing::FakeSongInfo m_lengths;
  sorvel::testing::FakeTimer m_handOffTimer;
  // Declared last so that it goes before the doubles it was given, also when the object itself is
  // destroyed.
  std::unique_ptr<Main> m_main;

  // Builds the window at the first call in a test and hands back the same one afterwards, until
  // cleanup() drops it. The version window and the print dialog are replaced by callbacks that
  // count or record, so nothing waits for a user.
  Main& main() {
    if (!m_main) {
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
    }
    return *m_main;
  }
  // The main window with the music folder chosen in the tree.
  Main& browsing() {
    // Safe to call after main(), as it changes the folder of the existing window instead of
    // building another.
    main().dirList()->setPath(m_music->path());
    return main();
  }
  std::string song(const std::string& name) { return m_music->path() + "/" + name; }
  FileListBox* fileList() { return main().fileList(); }
  // Looks the name up by its exact bytes and selects its row. QVERIFY2 returns from this helper
  // alone, so after a missing name the test is marked as failed but runs on.
  void selectFile(const std::string& name) {
    const auto& names = fileList()->names();
    const auto found = std::find(names.begin(), names.end(), name);
    QVERIFY2(found != names.end(), name.c_str());
    fileList()->selectIndex(static_cast<int>(found - names.begin()));
  }
  // click() runs the connected code before it returns, so answers for a box must be queued before
  // the press and results can be read right after it.
  void press(const char* name) {
    auto* button = main().findChild<QAbstractButton*>(QString::fromLatin1(name));
    QVERIFY2(button, name);
    button->click();
  }
  QString songCount() {
    return main().findChild<sorvel::ui::SongCountStatusBar*>()->songCountText();
  }
  QString statusMessage() {
    return main().findChild<sorvel::ui::SongCountStatusBar*>()->currentMessage();
  }
  QString fileinfo() { return main().findChild<QLineEdit*>(QStringLiteral("Fileinfo"))->text(); }
  // The play list's paths, with the music folder written as "~".
  QStringList entries() {
    // Gives numbered rows such as "01: ~/a.mp3". Replacing the folder keeps the expected texts
    // free of the temporary folder's changing name.
    QStringList out;
    const QString folder = FromUtf8(m_music->path());
    for (const std::string& entry : main().playList().entries()) {
      out << FromUtf8(entry).replace(folder, QStringLiteral("~"));
    }
    return out;
  }
  // Where the list is written when the temporary folder belongs to this user alone; the shared
  // folder test reads the place from the shell request instead.
  std::string handOffPath() { return m_temp->path() + "/Sorvel.m3u"; }
  std::string blankTrack() { return m_program->path() + "/Blank.mp3"; }
  // The hand-off file with the blank track's path written as "<Blank>", and
  // the music folder as "/m".
  QString handOffText(const std::string& file) {
    return FromUtf8(TempDir::read(file))
        .replace(FromUtf8(blankTrack()), QStringLiteral("<Blank>"))
        .replace(FromUtf8(m_music->path()), QStringLiteral("/m"));
  }
  // A song named "/m/<name>": a file of that name made in the music folder,
  // so that the hand-off finds a song there.
  std::string m(const std::string& path) {
    if (!path.starts_with("/m/")) return path;
    return m_music->write(path.substr(3), "x");
  }
  // lstat() looks at a link itself, not at its target. The mask keeps the permission bits with
  // set-id and sticky bits; a missing file gives 0, which no test expects as a mode.
  static unsigned Mode(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
  }

 private slots:
  // Runs before every test and every table row. The window is not built here, so a test can still
  // change the environment, the doubles or the language first.
  void init() {
    m_music = std::make_unique<TempDir>();
    for (const char* name : kMusic) m_music->write(name, "x");
    m_music->write("LIST.M3U", "/songs/one.mp3\r\n/songs/two.mp3\r\n");
    m_temp = std::make_unique<TempDir>();
    m_desktop = FakeDesktop();
    m_handOffTimer.stop();
    m_handOffTimer.starts.clear();
    m_folders = FakeFolders();
    // Ends in a slash, while handOffPath() adds its own to the bare path: the two must meet in one
    // and the same name with a single slash.
    m_folders.temp = m_temp->path() + "/";
    m_program = std::make_unique<TempDir>();
    m_program->write("Blank.mp3", "silence");
    // Has to follow the assignment of a fresh FakeDesktop above, which would otherwise wipe the
    // folder again.
    m_desktop.facts.programFolder = m_program->path();
    // qgetenv() gives a null array for an unset variable and an empty one for a variable set to
    // nothing; cleanup() needs that difference to put things back.
    m_runtimeDir = qgetenv("XDG_RUNTIME_DIR");
    m_treeFs = FakeTreeFileSystem();
    m_fs = std::make_unique<FaultyFileSystem>();
    m_versionShown = 0;
    m_printed.clear();
    m_lengths = sorvel::testing::FakeSongInfo();
  }
  // The window goes first, while the doubles and folders it was given still exist.
  void cleanup() {
    m_main.reset();
    m_fs.reset();
    m_music.reset();
    m_temp.reset();
    m_program.reset();
    if (m_runtimeDir.isNull()) {
      qunsetenv("XDG_RUNTIME_DIR");
    } else {
      qputenv("XDG_RUNTIME_DIR", m_runtimeDir);
    }
  }

  // The state before any folder is chosen: the tree has no path, while the file list already shows
  // the process's current folder.
  void loadState() {
    QCOMPARE(main().windowTitle(), QStringLiteral("Sorvel Ver.3.0.0"));
    QCOMPARE(main().findChild<QLabel*>(QStringLiteral("lblLogo"))->text(),
             QStringLiteral("Sorvel Ver.3.0.0"));
    QCOMPARE(songCount(), QStringLiteral("全0曲"));
    QCOMPARE(main().dirList()->Path(), std::string());
    QCOMPARE(FromUtf8(fileList()->folder()), QDir::currentPath());
    QCOMPARE(fileList()->pattern(), std::string("*.*"));
    QCOMPARE(main().findChild<sorvel::ui::PlayListView*>()->horizontalExtent(), 1000);

    QStringList menus;
    QList<bool> enabled;
    for (QAction* action : main().menuBar()->actions()) {
      menus << action->text();
      enabled << action->isEnabled();
    }
    QCOMPARE(menus, (QStringList{QStringLiteral("ﾌｧｲﾙ(&F)"), QStringLiteral("編集(&E)"),
                                 QStringLiteral("ｵﾌﾟｼｮﾝ(&O)"), QStringLiteral("ﾍﾙﾌﾟ(&H)")}));
    // In the order of the captions above: only the file and help menus can be opened at the start.
    QCOMPARE(enabled, (QList<bool>{true, false, false, true}));

    QStringList toolbar;
    for (QAction* action : main().findChild<QToolBar*>(QStringLiteral("Toolbar"))->actions()) {
      // Separators have no text, so they are written as "|" to pin down where the groups split.
      toolbar << (action->isSeparator() ? QStringLiteral("|") : action->text());
    }
    QCOMPARE(toolbar.join(u' '),
             QStringLiteral("新規 開く 保存 印刷 | 追加 取消 順先 順後 | About"));
  }

  // Positions are in twips and go through the same conversion as the window's layout helpers when
  // compared. The caption column counts for buttons alone; for other controls it is left empty and
  // not looked at.
  void controls_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("twips");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("toolTip");
    const auto row = [](const char* name, QRect twips, const char* caption, const char* toolTip) {
      QTest::newRow(name) << QString::fromUtf8(name) << twips << QString::fromUtf8(caption)
                          << QString::fromUtf8(toolTip);
    };
    row("Fileinfo", QRect(0, 840, 6855, 270), "", "選択中のファイル名です");
    row("DirList", QRect(0, 1200, 3135, 4215), "", "");
    row("FileList", QRect(3240, 1200, 3615, 4230), "", "");
    row("btnADD", QRect(7080, 1080, 615, 855), "追加", "曲を追加します");
    row("btnDEL", QRect(7080, 2040, 615, 855), "取消", "追加した曲を取り消します");
    row("btnFirst", QRect(6960, 3000, 855, 855), "曲順 先", "曲順を先にします");
    row("btnLast", QRect(6960, 3960, 855, 855), "曲順 後", "曲順を後にします");
    row("PlayList", QRect(7920, 840, 3615, 4380), "", "プレイリスト(曲順リスト)です");
    row("BtnCrear", QRect(9600, 5520, 855, 615), "やり直す",
        "プレイリスト(曲順リスト)を全て消します");
    row("btnPlay", QRect(10680, 5280, 855, 855), "全てよし", "");
    row("Toolbar", QRect(0, 0, 11580, 555), "", "");
  }
  void controls() {
    QFETCH(QString, name);
    QFETCH(QRect, twips);
    QFETCH(QString, caption);
    QFETCH(QString, toolTip);
    QWidget* control = main().findChild<QWidget*>(name);
    QVERIFY(control);
    QCOMPARE(control->geometry(),
             sorvel::ui::TwipsRect(twips.x(), twips.y(), twips.width(), twips.height()));
    QCOMPARE(control->toolTip(), toolTip);
    // Only buttons have a caption to compare, so the cast skips the lists, the text field and the
    // toolbar.
    if (auto* button = qobject_cast<QAbstractButton*>(control)) QCOMPARE(button->text(), caption);
    // The logo at its place, or just so much higher that it shows whole above
    // the status bar, and clear of the folder tree.
    const QWidget* logo = main().findChild<QLabel*>(QStringLiteral("lblLogo"));
    const QPoint place = sorvel::ui::TwipsPoint(120, 5520);
    QCOMPARE(logo->x(), place.x());
    QVERIFY(logo->y() <= place.y());
    // QRect::bottom() is the last row inside the rectangle, y + height - 1, hence the + 1 when
    // comparing with the parent's height. A logo that had to move up must end exactly at the
    // parent's lower edge.
    QVERIFY(logo->y() == place.y() ||
            logo->geometry().bottom() + 1 == logo->parentWidget()->height());
    QVERIFY(logo->geometry().bottom() < logo->parentWidget()->height());
    QVERIFY(logo->y() >=
            main().findChild<QWidget*>(QStringLiteral("DirList"))->geometry().bottom());
  }

  void toolbarButtons_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("toolTip");
    const auto row = [](const char* key, const char* caption, const char* toolTip) {
      QTest::newRow(key) << QString::fromUtf8(key) << QString::fromUtf8(caption)
                         << QString::fromUtf8(toolTip);
    };
    row("ToolNew", "新規", "プレイリスト(曲順リスト)を全て消します");
    row("ToolOpen", "開く", "保存してあるプレイリスト(曲順リスト)を読み込みます");
    row("ToolSave", "保存", "プレイリスト(曲順リスト)を保存します");
    row("ToolPrint", "印刷", "プレイリスト(曲順リスト)を印刷します");
    row("ToolAdd", "追加", "曲を追加します");
    row("ToolDel", "取消", "追加した曲を取り消します");
    row("ToolUp", "順先", "曲順を先にします");
    row("ToolDown", "順後", "曲順を後にします");
    row("ToolAbout", "About", "このソフトの情報・URLを表示します");
  }
  void toolbarButtons() {
    QFETCH(QString, key);
    QFETCH(QString, caption);
    QFETCH(QString, toolTip);
    // The search starts at the toolbar, so an action that belonged to the window alone would not
    // be found.
    QAction* action =
        main().findChild<QToolBar*>(QStringLiteral("Toolbar"))->findChild<QAction*>(key);
    QVERIFY(action);
    QCOMPARE(action->text(), caption);
    QCOMPARE(action->toolTip(), toolTip);
  }

  // Commands: "song:NAME" puts a song in the play list directly (the panel is
  // not written, so it shows only what the buttons wrote), "sel:N"
  // selects play list entry N, "file:NAME" selects a file, "ok"/"cancel"
  // answer the next box; "add", "del", "up", "down", "clear" press buttons.
  void bindings_data() {
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QString>("count");
    QTest::addColumn<int>("messages");

    const QStringList six = L({"01: ~/1", "02: ~/2", "03: ~/3", "04: ~/4", "05: ~/5", "06: ~/6"});
    // Puts the six songs in front of a script. They bypass the buttons, so the count panel still
    // says 0 until a button that writes it is pressed.
    const auto withSix = [](const char* script) {
      return QStringLiteral("song:1 song:2 song:3 song:4 song:5 song:6") +
             QString::fromUtf8(script);
    };
    // With no file selected, the first press only moves the selection to the first file. That is
    // why three presses in the next row add two songs, a.mp3 and b.mp3.
    QTest::newRow("add with no file selected only selects the first")
        << "add" << L({}) << -1 << "全0曲" << 0;
    QTest::newRow("repeated adds take the folder's songs in turn")
        << "add add add" << L({"01: ~/a.mp3", "02: ~/b.mp3"}) << -1 << "全2曲" << 0;
    QTest::newRow("the same file may be added again")
        << "file:b.mp3 add file:b.mp3 add" << L({"01: ~/b.mp3", "02: ~/b.mp3"}) << -1 << "全2曲"
        << 0;
    // Entry 3 is the fourth song. Once it is gone, the selection is 2, the song before it, and the
    // rest are numbered again from 04.
    QTest::newRow("remove renumbers and selects the one before")
        << withSix(" sel:3 del") << L({"01: ~/1", "02: ~/2", "03: ~/3", "04: ~/5", "05: ~/6"}) << 2
        << "全5曲" << 0;
    // The one before entry 0 would be -1, which is also the value for no selection.
    QTest::newRow("removing the first leaves no selection")
        << "song:1 song:2 sel:0 del" << L({"01: ~/2"}) << -1 << "全1曲" << 0;
    // Nothing is removed, yet the panel goes from 0 to 2, as the button writes the count either
    // way.
    QTest::newRow("remove with nothing selected rewrites the panel only")
        << "song:1 song:2 del" << L({"01: ~/1", "02: ~/2"}) << -1 << "全2曲" << 0;
    // Two steps up take the third song from index 2 to 0, and the selection goes with it. The
    // count stays at 0 because moving a song does not write the panel.
    QTest::newRow("earlier moves the song and follows it")
        << withSix(" sel:2 up up")
        << L({"01: ~/3", "02: ~/1", "03: ~/2", "04: ~/4", "05: ~/5", "06: ~/6"}) << 0 << "全0曲"
        << 0;
    QTest::newRow("earlier then later gives the list back")
        << withSix(" sel:4 up down") << six << 4 << "全0曲" << 0;
    QTest::newRow("earlier on the first changes nothing")
        << withSix(" sel:0 up") << six << 0 << "全0曲" << 0;
    QTest::newRow("later on the last changes nothing")
        << withSix(" sel:5 down") << six << 5 << "全0曲" << 0;
    QTest::newRow("later with nothing selected changes nothing")
        << withSix(" down") << six << -1 << "全0曲" << 0;
    QTest::newRow("clear answered OK empties the list")
        << withSix(" sel:1 ok clear") << L({}) << -1 << "全0曲" << 1;
    // A refused clear leaves the panel alone too: it still shows 0 with six songs in the list.
    QTest::newRow("clear answered Cancel keeps every song")
        << withSix(" cancel clear") << six << -1 << "全0曲" << 1;
    QTest::newRow("clear on an empty list asks nothing") << "clear" << L({}) << -1 << "全0曲" << 0;
  }
  void bindings() {
    QFETCH(QString, script);
    QFETCH(QStringList, expected);
    QFETCH(int, selected);
    QFETCH(QString, count);
    QFETCH(int, messages);
    browsing();
    // Commands run from left to right, so "ok" or "cancel" has to stand before the press that
    // brings up the box.
    for (const QString& command : script.split(u' ', Qt::SkipEmptyParts)) {
      const std::string arg = command.section(u':', 1).toStdString();
      if (command.startsWith(QStringLiteral("song:"))) {
        main().playList().AppendEntry(song(arg));
      } else if (command.startsWith(QStringLiteral("sel:"))) {
        main().playList().select(std::stoi(arg));
      } else if (command.startsWith(QStringLiteral("file:"))) {
        selectFile(arg);
      } else if (command == QStringLiteral("ok")) {
        m_desktop.messageAnswers.push_back(MsgResult::Ok);
      } else if (command == QStringLiteral("cancel")) {
        m_desktop.messageAnswers.push_back(MsgResult::Cancel);
      } else {
        static const QMap<QString, const char*> kButtons = {{QStringLiteral("add"), "btnADD"},
                                                            {QStringLiteral("del"), "btnDEL"},
                                                            {QStringLiteral("up"), "btnFirst"},
                                                            {QStringLiteral("down"), "btnLast"},
                                                            {QStringLiteral("clear"), "BtnCrear"}};
        // A misspelt command ends the test here instead of passing as a step that does nothing.
        QVERIFY2(kButtons.contains(command), qPrintable(command));
        press(kButtons[command]);
      }
    }
    QCOMPARE(entries(), expected);
    QCOMPARE(main().playList().selected(), selected);
    QCOMPARE(songCount(), count);
    QCOMPARE(int(m_desktop.messages.size()), messages);
    if (messages > 0) {
      const auto& asked = m_desktop.messages.front();
      QCOMPARE(FromUtf8(asked.text),
               QStringLiteral("プレイリスト(曲順リスト)が全て消えます。\r\nよろしいですか？"));
      QVERIFY(asked.icon == MsgIcon::Question && asked.buttons == MsgButtons::OkCancel);
      QCOMPARE(FromUtf8(asked.title), QStringLiteral("プレイリスト削除"));
    }
  }

  // An add normally moves the selection on to the next file. At the last one there is none, so the
  // selection and the name shown stay where they are.
  void addAtTheLastFileKeepsItSelected() {
    browsing();
    selectFile("notes.txt");
    const int last = fileList()->selectedIndex();
    QCOMPARE(last, fileList()->fileCount() - 1);
    press("btnADD");
    QCOMPARE(entries(), L({"01: ~/notes.txt"}));
    QCOMPARE(fileList()->selectedIndex(), last);
    QCOMPARE(fileinfo(), QStringLiteral("notes.txt"));
  }

  void theHundredthAddIsRefused() {
    browsing();
    // Filled directly up to the limit of 99, so that the press below is the first add to be
    // checked against it.
    for (int i = 0; i < sorvel::kMaxSongs; ++i) main().playList().AppendEntry(song("a.mp3"));
    selectFile("b.mp3");
    const int before = fileList()->selectedIndex();
    press("btnADD");
    QCOMPARE(main().playList().count(), 99);
    // A refused add must not move on to the next file, or the user would lose the place.
    QCOMPARE(fileList()->selectedIndex(), before);
    QCOMPARE(m_desktop.messages.size(), std::size_t(1));
    QCOMPARE(FromUtf8(m_desktop.lastMessage().text),
             QStringLiteral("どあほ。そんなにはいるわけねぇだろ"));
    QCOMPARE(FromUtf8(m_desktop.lastMessage().title), QStringLiteral("えらーだっつーの"));
    QVERIFY(m_desktop.lastMessage().icon == MsgIcon::Error);
    QVERIFY(m_desktop.lastMessage().buttons == MsgButtons::Ok);
  }

  // Lengths are summed in milliseconds and rounded for display. With a blank of 4.6 s, a.mp3 gives
  // 61 + 4.6 = 65.6 s, shown as 1:06.
  void runLengthPanelCountsABlankTrackAfterEverySong() {
    sorvel::ui::SongCountStatusBar* bar = main().findChild<sorvel::ui::SongCountStatusBar*>();
    QCOMPARE(bar->totalText(), QStringLiteral("合計 0:00"));
    QCOMPARE(bar->remainingText(), QString());  // no medium in this edition
    m_lengths.presetMs(sorvel::path::JoinPath(m_desktop.app().programFolder, "Blank.mp3"), 4600);
    m_lengths.presetMs(song("a.mp3"), 61'000);
    browsing();
    selectFile("a.mp3");
    press("btnADD");
    QCOMPARE(bar->totalText(), QStringLiteral("合計 1:06"));
    press("btnADD");  // b.mp3, still being read
    // b.mp3 has no length yet, but its blank already counts: 65.6 + 4.6 = 70.2 s, shown as 1:10,
    // with 以上 to say that it is at least that much.
    QCOMPARE(bar->totalText(), QStringLiteral("合計 1:10 以上"));
    m_lengths.finish(song("b.mp3"), sorvel::SongLength::Of(120'000));
    // Now 70.2 + 120 = 190.2 s, shown as 3:10, without 以上 since every length is known.
    QCOMPARE(bar->totalText(), QStringLiteral("合計 3:10"));
    main().playList().select(0);
    press("btnDEL");
    // a.mp3 leaves together with its blank: 120 + 4.6 = 124.6 s, shown as 2:05.
    QCOMPARE(bar->totalText(), QStringLiteral("合計 2:05"));
  }

  // A song joined to the next from the entry's menu has no blank after it.
  void runLengthPanelCountsNoBlankAfterAJoinedSong() {
    sorvel::ui::SongCountStatusBar* bar = main().findChild<sorvel::ui::SongCountStatusBar*>();
    m_lengths.presetMs(sorvel::path::JoinPath(m_desktop.app().programFolder, "Blank.mp3"), 4600);
    m_lengths.presetMs(song("a.mp3"), 61'000);
    m_lengths.presetMs(song("b.mp3"), 120'000);
    browsing();
    selectFile("a.mp3");
    press("btnADD");
    press("btnADD");
    QCOMPARE(bar->totalText(), QStringLiteral("合計 3:10"));
    // The signal is sent directly in place of opening the entry's menu. One blank of 4.6 s drops
    // out: 61 + 120 + 4.6 = 185.6 s, shown as 3:06 where it was 3:10.
    emit main().findChild<sorvel::ui::PlayListView*>()->joinChosen(0, true);
    QVERIFY(main().playList().joinedToNext(0));
    QCOMPARE(bar->totalText(), QStringLiteral("合計 3:06"));
  }

  // Loading replaces the songs instead of adding to them, so a list that is already full with 99
  // entries is no obstacle.
  void addingAPlayListFileLoadsIt_data() {
    QTest::addColumn<int>("songs");
    QTest::addColumn<int>("questions");
    QTest::addColumn<QString>("file");
    QTest::newRow("empty list: loaded without a question") << 0 << 0 << "LIST.M3U";
    QTest::newRow("full list: loaded after the question") << 99 << 1 << "LIST.M3U";
    QTest::newRow("an .m3u8 list like an .m3u") << 0 << 0 << "list.m3u8";
  }
  void addingAPlayListFileLoadsIt() {
    QFETCH(int, songs);
    QFETCH(int, questions);
    QFETCH(QString, file);
    // Unlike LIST.M3U this one has plain LF line ends and an #EXTM3U line, which must not turn up
    // as an entry.
    m_music->write("list.m3u8", "#EXTM3U\n/songs/one.mp3\n/songs/two.mp3\n");
    browsing();
    for (int i = 0; i < songs; ++i) main().playList().AppendEntry(song("a.mp3"));
    // Queued in every row; with an empty list it goes unused, which the count of messages shows.
    m_desktop.messageAnswers.push_back(MsgResult::Ok);
    selectFile(file.toStdString());
    press("btnADD");
    QCOMPARE(entries(), (L({"01: /songs/one.mp3", "02: /songs/two.mp3"})));
    QCOMPARE(songCount(), QStringLiteral("全2曲"));
    QCOMPARE(int(m_desktop.messages.size()), questions);
    if (questions) QVERIFY(m_desktop.lastMessage().icon == MsgIcon::Question);
  }

  // The first call of main() falls inside the first block, so the window starts out with the music
  // folder as its current folder and keeps showing it after the block.
  void addsBeforeAnyFolderIsChosenUseTheCurrentFolder() {
    Main* window = nullptr;
    {
      CurrentFolder inMusic(m_music->path());
      QVERIFY(inMusic.entered());
      window = &main();
    }
    QCOMPARE(FromUtf8(window->fileList()->folder()), FromUtf8(m_music->path()));
    {
      CurrentFolder inMusic(m_music->path());
      QVERIFY(inMusic.entered());
      // The first press selects a.mp3 and the second adds it, so two presses leave one entry.
      press("btnADD");
      press("btnADD");
    }
    QCOMPARE(entries(), L({"01: ~/a.mp3"}));
  }

  // A double click on a file adds it, and one on a play list entry removes it. The window must be
  // laid out and exposed first, as the click points come from the rows' places on screen.
  void doubleClicks() {
    browsing();
    main().playList().AppendEntry(song("x"));
    main().playList().AppendEntry(song("y"));
    main().resize(main().sizeHint());
    main().show();
    QVERIFY(QTest::qWaitForWindowExposed(&main()));

    QListView* files = fileList()->listView();
    // Sent to the viewport, since that is the widget which receives mouse events in an item view.
    // Row 1 is b.mp3.
    QTest::mouseDClick(files->viewport(), Qt::LeftButton, {},
                       files->visualRect(files->model()->index(1, 0)).center());
    QCOMPARE(entries(), (L({"01: ~/x", "02: ~/y", "03: ~/b.mp3"})));

    QListView* list = main().findChild<sorvel::ui::PlayListView*>()->listView();
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {},
                       list->visualRect(list->model()->index(0, 0)).center());
    QCOMPARE(entries(), (L({"01: ~/y", "02: ~/b.mp3"})));
    QCOMPARE(songCount(), QStringLiteral("全2曲"));
  }

  // Choosing another folder empties the name field and the tool tip, so that neither goes on
  // naming a file that is no longer listed.
  void fileClickAndFolderChange() {
    browsing();
    selectFile("c.wav");
    QCOMPARE(fileinfo(), QStringLiteral("c.wav"));
    QCOMPARE(fileList()->toolTip(), QStringLiteral("c.wav"));
    TempDir other;
    other.write("z.mp3", "z");
    main().dirList()->setPath(other.path());
    QCOMPARE(fileinfo(), QString());
    QCOMPARE(fileList()->toolTip(), QString());
    QCOMPARE(fileList()->names(), std::vector<std::string>{"z.mp3"});
  }

  // A name from an old archive: shown decoded, added and handed off by its
  // own bytes.
  void aSongNamedInAnotherEncodingIsHandedOffByItsBytes() {
    const std::string name = "caf\xe9 \x8b\xc8.mp3";  // neither UTF-8 nor CP932 as a whole
    const std::string path = m_music->write(name, "x");
    browsing();
    selectFile(name);
    // Each of the three bytes that cannot be decoded shows as one U+FFFD, while the play list
    // below keeps the original bytes.
    QCOMPARE(fileinfo(), QStringLiteral("caf\uFFFD \uFFFD\uFFFD.mp3"));
    press("btnADD");
    QCOMPARE(main().playList().path(0), path);
    m_desktop.messageAnswers.assign(1, MsgResult::Yes);
    press("btnPlay");
    const std::string handedOff = TempDir::read(handOffPath());
    // Compared as raw bytes. handOffText() would decode the name first and could not tell one
    // undecodable byte from another.
    QVERIFY2(handedOff.starts_with(path + "\r\n"), handedOff.c_str());
  }

  void patternBox() {
    browsing();
    m_desktop.inputAnswers = {"*.mp3;*.WAV", ""};
    main().findChild<QAction*>(QStringLiteral("MenuFileExt"))->trigger();
    // "*.WAV" finds c.wav, so case does not matter, and the semicolon separates two patterns.
    QCOMPARE(fileList()->names(), (std::vector<std::string>{"a.mp3", "b.mp3", "c.wav", "d.mp3"}));
    QCOMPARE(m_desktop.inputs.size(), std::size_t(1));
    QCOMPARE(FromUtf8(m_desktop.inputs[0].prompt),
             QStringLiteral("表示したい拡張子を *.mp3 というような形式で指定してください。"
                            "複数指定する場合は ; で区切ることで可能です。"));
    QCOMPARE(m_desktop.inputs[0].title, std::string("Sorvel"));
    QCOMPARE(m_desktop.inputs[0].answer, std::string("*.*"));

    // A pattern that names a folder is applied as given and matches no name.
    m_desktop.inputAnswers.push_front("../*");
    main().findChild<QAction*>(QStringLiteral("MenuFileExt"))->trigger();
    QCOMPARE(fileList()->pattern(), std::string("../*"));
    QCOMPARE(fileList()->fileCount(), 0);
    QVERIFY(m_desktop.messages.empty());

    // Cancel gives the empty pattern, which lists every file.
    main().findChild<QAction*>(QStringLiteral("MenuFileExt"))->trigger();
    // Each box offers the pattern in force as its answer: *.* in the first one, and here the
    // folder pattern just set.
    QCOMPARE(m_desktop.inputs[2].answer, std::string("../*"));
    QCOMPARE(fileList()->fileCount(), int(std::size(kMusic)));
  }

  // Each caption does what its row says; the state after it is summed up as
  // entries|play list selection|boxes|dialogs|version windows.
  void toolbar_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("state");
    QTest::newRow("新規 presses BtnCrear") << "ToolNew"
                                           << "||Q||0";
    QTest::newRow("開く opens the open dialog") << "ToolOpen"
                                                << "1 2 3|1||O|0";
    QTest::newRow("保存 opens the save dialog") << "ToolSave"
                                                << "1 2 3|1||S|0";
    QTest::newRow("印刷 opens the print dialog") << "ToolPrint"
                                                 << "1 2 3|1|||0";
    QTest::newRow("追加 presses btnADD") << "ToolAdd"
                                         << "1 2 3 a.mp3|1|||0";
    // Entry 1, the song named 2, is removed and the selection falls back to 0.
    QTest::newRow("取消 presses btnDEL") << "ToolDel"
                                         << "1 3|0|||0";
    QTest::newRow("順先 presses btnFirst") << "ToolUp"
                                           << "2 1 3|0|||0";
    QTest::newRow("順後 presses btnLast") << "ToolDown"
                                          << "1 3 2|2|||0";
    QTest::newRow("About shows the version window") << "ToolAbout"
                                                    << "1 2 3|1|||1";
    QTest::newRow("the menu item shows it too") << "MenuAbout"
                                                << "1 2 3|1|||1";
  }
  void toolbar() {
    QFETCH(QString, key);
    QFETCH(QString, state);
    browsing();
    for (const char* name : {"1", "2", "3"}) main().playList().AppendEntry(song(name));
    main().playList().select(1);
    selectFile("a.mp3");
    // Needed by 新規, which asks before it clears. The other rows raise no box, as their empty third
    // part shows.
    m_desktop.messageAnswers.push_back(MsgResult::Ok);
    QAction* action = main().findChild<QAction*>(key);
    QVERIFY(action);
    action->trigger();

    QStringList names;
    for (const std::string& entry : main().playList().entries()) {
      names << FromUtf8(sorvel::path::FileNamePart(sorvel::EntryPath(entry)));
    }
    QString boxes, dialogs;
    for (const auto& m : m_desktop.messages) boxes += m.icon == MsgIcon::Question ? u'Q' : u'M';
    for (const auto& d : m_desktop.dialogs) {
      dialogs += d.kind == FakeDesktop::Dialog::Open ? u'O' : u'S';
      // Both dialogs start in the folder chosen in the tree, with *.m3u as the name.
      QCOMPARE(FromUtf8(d.initial), FromUtf8(song("*.m3u")));
    }
    const int selected = main().playList().selected();
    const QString got = names.join(u' ') + u'|' +
                        (selected < 0 ? QString() : QString::number(selected)) + u'|' + boxes +
                        u'|' + dialogs + u'|' + QString::number(m_versionShown);
    QCOMPARE(got, state);
    QCOMPARE(m_printed.size(), key == QStringLiteral("ToolPrint") ? 1u : 0u);
  }

  // The request carries the songs in list order with numbers from 1, their titles and lengths, a
  // title for the whole list and a folder.
  void printHandsOverTheListAndItsFileName() {
    browsing();
    // The songs have no tags: their base names are their titles.
    for (const char* name : {"b.mp3", "a.mp3"}) main().playList().AppendEntry(song(name));
    m_lengths.presetMs(song("b.mp3"), 200'000);
    // Called with the caption, not with the action's object name as in the table test above.
    main().Toolbar_ButtonClick(QStringLiteral("印刷"));
    QCOMPARE(m_printed.size(), 1u);
    QCOMPARE(m_printed[0].songs.size(), 2u);
    QCOMPARE(m_printed[0].songs[0].lengthMs, std::optional<std::int64_t>(200'000));
    // No length was set for a.mp3, so its field is empty rather than 0.
    QVERIFY(!m_printed[0].songs[1].lengthMs);
    QCOMPARE(FromUtf8(m_printed[0].songs[0].title), QStringLiteral("b"));
    QCOMPARE(m_printed[0].songs[1].number, 2);
    QCOMPARE(FromUtf8(m_printed[0].songs[1].title), QStringLiteral("a"));
    QCOMPARE(FromUtf8(m_printed[0].title), QString());
    QCOMPARE(m_printed[0].folder, m_music->path());

    // Once a play list file is loaded, the title line starts with its name.
    const std::string list = m_temp->write("夏の MD.m3u", song("d.mp3") + "\r\n");
    m_desktop.messageAnswers.push_back(MsgResult::Ok);
    main().playListFiles().LoadThePlayList(list);
    main().Toolbar_ButtonClick(QStringLiteral("印刷"));
    QCOMPARE(m_printed.size(), 2u);
    QCOMPARE(FromUtf8(m_printed[1].title), QStringLiteral("夏の MD"));
    // The folder changes with the title: first the music folder, now the one that holds the loaded
    // list.
    QCOMPARE(m_printed[1].folder, m_temp->path());
    QCOMPARE(FromUtf8(m_printed[1].songs.at(0).title), QStringLiteral("d"));
  }

  // Each song takes a line for its path and a line for the blank track, both ended by CR LF.
  void handOffFile_data() {
    QTest::addColumn<QStringList>("songs");
    QTest::addColumn<QString>("bytes");
    QTest::addColumn<int>("questions");  // each press asks first, answered Yes
    QTest::newRow("one song: two lines") << L({"/m/a.mp3"}) << "/m/a.mp3\r\n<Blank>\r\n" << 1;
    QTest::newRow("the blank track after every song, the last included")
        << L({"/m/a.mp3", "/m/曲.mp3"}) << "/m/a.mp3\r\n<Blank>\r\n/m/曲.mp3\r\n<Blank>\r\n"
        << 1;
    // Three questions over two presses: the first press asks about the empty path, the second
    // about the repeated hand-off and then about the path again.
    QTest::newRow("an empty path, once let through, still gets its blank track")
        << L({"", "/m/b.mp3"}) << "\r\n<Blank>\r\n/m/b.mp3\r\n<Blank>\r\n"
        << 3;
  }
  void handOffFile() {
    QFETCH(QStringList, songs);
    QFETCH(QString, bytes);
    QFETCH(int, questions);
    for (const QString& s : songs) main().playList().AppendEntry(m(s.toStdString()));
    main().playList().select(0);
    // One Yes for each expected question; without them the second press would write and send
    // nothing.
    m_desktop.messageAnswers.assign(std::size_t(questions), MsgResult::Yes);
    press("btnPlay");
    press("btnPlay");  // a second press replaces the file; it never grows
    QCOMPARE(handOffText(handOffPath()), bytes);
    // Readable and writable for this user alone, since the list names the user's files.
    QCOMPARE(Mode(handOffPath()), 0600u);
    QCOMPARE(m_desktop.shellRequests.size(), std::size_t(2));
    QCOMPARE(m_desktop.shellRequests[0].target, handOffPath());
    QVERIFY(m_desktop.shellRequests[0].show == ShowCommand::NoActivate);
    QCOMPARE(int(m_desktop.messages.size()), questions);
    // The hand-off takes neither songs nor the selection away from the window.
    QCOMPARE(main().playList().count(), int(songs.size()));
    QCOMPARE(main().playList().selected(), 0);
  }

  // A web address, a missing file, a folder and a list between songs: each
  // would leave a hole in the recording, and is named before anything is
  // written; a folder or a list would be played out whole without blanks.
  void handOffOfWhatCannotBePlayed_data() {
    QTest::addColumn<MsgResult>("answer");
    QTest::addColumn<QString>("bytes");  // empty: nothing written
    QTest::newRow("No writes nothing") << MsgResult::No << QString();
    QTest::newRow("Yes: without the folder and the list")
        << MsgResult::Yes
        << "/m/a.mp3\r\n<Blank>\r\nhttp://radio.example.org/stream.mp3\r\n<Blank>\r\n"
           "/m/gone.mp3\r\n<Blank>\r\n/m/b.mp3\r\n<Blank>\r\n";
  }
  void handOffOfWhatCannotBePlayed() {
    QFETCH(MsgResult, answer);
    QFETCH(QString, bytes);
    // The folder really holds a song, so it is refused for being a folder and not for being empty.
    const std::string album = m_music->mkdir("album");
    m_music->write("album/1.mp3", "x");
    const std::string list = m_music->write("mix.m3u8", "/m/x.mp3\n");
    for (const std::string& entry :
         {m("/m/a.mp3"), std::string("http://radio.example.org/stream.mp3"), song("gone.mp3"),
          album, list, m("/m/b.mp3")}) {
      main().playList().AppendEntry(entry);
    }
    m_desktop.messageAnswers = {answer};
    press("btnPlay");
    // One box names all four entries in list order, instead of one box for each.
    QCOMPARE(m_desktop.messages.size(), std::size_t(1));
    QCOMPARE(FromUtf8(m_desktop.lastMessage().text),
             QStringLiteral("次の曲は再生できないため、録音に穴があきます:\r\n"
                            "http://radio.example.org/stream.mp3\r\n") +
                 FromUtf8(song("gone.mp3") + "\r\n" + album + "\r\n" + list + "\r\n") +
                 QStringLiteral("このまま渡しますか？"));
    QVERIFY(m_desktop.lastMessage().icon == MsgIcon::Warning);
    QVERIFY(m_desktop.lastMessage().buttons == MsgButtons::YesNo);
    QCOMPARE(m_desktop.lastMessage().title, std::string("Sorvel"));
    // After No there is no file, no request, no note and no running timer, so the next press
    // starts over as if this one had not happened.
    if (bytes.isEmpty()) {
      QVERIFY(!std::filesystem::exists(handOffPath()));
      QVERIFY(m_desktop.shellRequests.empty());
      QVERIFY(statusMessage().isEmpty());
      QVERIFY(!m_handOffTimer.isActive());
    } else {
      QCOMPARE(handOffText(handOffPath()), bytes);
      QCOMPARE(m_desktop.shellRequests.size(), std::size_t(1));
    }
    QCOMPARE(main().playList().count(), 6);  // the list itself keeps them all
  }

  // A joined song runs into the next with no blank between; a join that led
  // into a folder left out goes with it.
  void handOffOfJoinedSongs() {
    const std::string album = m_music->mkdir("album");
    for (const std::string& entry :
         {m("/m/a.mp3"), m("/m/b.mp3"), m("/m/c.mp3"), album, m("/m/d.mp3")}) {
      main().playList().AppendEntry(entry);
    }
    main().playList().setJoinedToNext(0, true);
    main().playList().setJoinedToNext(2, true);
    // Answers the question about the folder, which cannot be played as a song.
    m_desktop.messageAnswers = {MsgResult::Yes};
    press("btnPlay");
    QCOMPARE(handOffText(handOffPath()),
             QStringLiteral("/m/a.mp3\r\n/m/b.mp3\r\n<Blank>\r\n/m/c.mp3\r\n<Blank>\r\n"
                            "/m/d.mp3\r\n<Blank>\r\n"));
  }

  // The status bar names the player; for 10 s another press asks first, as a
  // player that adds to its own list would play the songs twice.
  void secondHandOffWithinTenSeconds_data() {
    QTest::addColumn<QString>("player");
    QTest::addColumn<QString>("note");
    QTest::newRow("the player's name") << "VLC メディアプレーヤー"
                                       << "プレイリストを VLC メディアプレーヤー に渡しました";
    QTest::newRow("no name known") << ""
                                   << "プレイリストを 既定のプレーヤー に渡しました";
  }
  void secondHandOffWithinTenSeconds() {
    QFETCH(QString, player);
    QFETCH(QString, note);
    const QString again = QStringLiteral(
        "プレイリストは今渡したところです。もう一度渡すと 2 回重ねて再生されることがあります。"
        "渡しますか？");
    // An empty name stands for a player the desktop cannot name; the note then uses a general
    // wording.
    m_desktop.programName = player.toStdString();
    main().playList().AppendEntry(m("/m/a.mp3"));
    press("btnPlay");
    QCOMPARE(statusMessage(), note);
    // The fake timer records the requested milliseconds and runs out only when the test calls
    // fire(), so no test waits 10 s.
    QCOMPARE(m_handOffTimer.starts, std::vector<int>{10000});
    QVERIFY(m_desktop.messages.empty());

    // No: nothing written again.
    std::filesystem::remove(handOffPath());
    // No answer is queued for this press, and the box then counts as not answered with Yes.
    press("btnPlay");
    QCOMPARE(m_desktop.messages.size(), std::size_t(1));
    QCOMPARE(FromUtf8(m_desktop.lastMessage().text), again);
    QVERIFY(m_desktop.lastMessage().buttons == MsgButtons::YesNo);
    QVERIFY(!std::filesystem::exists(handOffPath()));
    QCOMPARE(m_desktop.shellRequests.size(), std::size_t(1));

    // Yes: handed off again, and the 10 s start anew.
    m_desktop.messageAnswers = {MsgResult::Yes};
    press("btnPlay");
    QCOMPARE(m_desktop.messages.size(), std::size_t(2));
    QVERIFY(std::filesystem::exists(handOffPath()));
    QCOMPARE(m_desktop.shellRequests.size(), std::size_t(2));
    // A second start in the record shows that the 10 s run anew from the repeated hand-off.
    QCOMPARE(m_handOffTimer.starts, (std::vector<int>{10000, 10000}));

    // Once they are over, the note goes and nothing is asked.
    m_handOffTimer.fire();
    QVERIFY(statusMessage().isEmpty());
    QVERIFY(!m_handOffTimer.isActive());
    press("btnPlay");
    // Still two boxes, so this third hand-off went through without a question.
    QCOMPARE(m_desktop.messages.size(), std::size_t(2));
    QCOMPARE(m_desktop.shellRequests.size(), std::size_t(3));
  }

  // Only a list handed to a player counts: a failed write, or no player.
  void noNoteWithoutAHandOff() {
    m_desktop.shellHasProgram = false;
    main().playList().AppendEntry(m("/m/a.mp3"));
    press("btnPlay");
    QVERIFY(statusMessage().isEmpty());
    QVERIFY(!m_handOffTimer.isActive());
    m_desktop.shellHasProgram = true;
    // Makes the next atomic write fail once, with a player available again.
    m_fs->failNext(FaultyFileSystem::Op::WriteFileAtomic);
    press("btnPlay");
    QVERIFY(!m_handOffTimer.isActive());
    QCOMPARE(m_desktop.messages.size(), std::size_t(2));  // the two error boxes
  }

  void handOffOfNinetyNineSongs() {
    for (int i = 0; i < 99; ++i) main().playList().AppendEntry(m("/m/" + std::to_string(i)));
    press("btnPlay");
    const QStringList lines = handOffText(handOffPath()).split(QStringLiteral("\r\n"));
    // Splitting after the last CR LF yields one more, empty piece: 2 x 99 + 1 = 199. Song number i
    // stands at index 2 x i, so the last one, 98, is at 196.
    QCOMPARE(lines.size(), 199);  // 198 lines, each ended by CR LF
    QCOMPARE(lines[196], QStringLiteral("/m/98"));
    QCOMPARE(lines[197], QStringLiteral("<Blank>"));
    QCOMPARE(lines[198], QString());
  }

  // The file must be replaced under its name, not written through the link: the link's target
  // keeps its text and the name becomes a regular file.
  void handOffReplacesALinkPlantedAtItsName() {
    const std::string victim = m_music->write("victim.txt", "keep me");
    std::filesystem::create_symlink(victim, handOffPath());
    main().playList().AppendEntry(m("/m/a.mp3"));
    press("btnPlay");
    QCOMPARE(TempDir::read(victim), std::string("keep me"));
    QVERIFY(!std::filesystem::is_symlink(handOffPath()));
    QCOMPARE(handOffText(handOffPath()), QStringLiteral("/m/a.mp3\r\n<Blank>\r\n"));
  }

  void handOffOfAnEmptyList() {
    press("btnPlay");
    QCOMPARE(m_desktop.messages.size(), std::size_t(1));
    QCOMPARE(FromUtf8(m_desktop.lastMessage().text), QStringLiteral("曲が登録されていません。"));
    QVERIFY(m_desktop.lastMessage().icon == MsgIcon::Information);
    QVERIFY(m_desktop.lastMessage().buttons == MsgButtons::Ok);
    QCOMPARE(m_desktop.lastMessage().title, std::string("Sorvel"));
    // Not even an empty file is left, and no player is started.
    QVERIFY(!std::filesystem::exists(handOffPath()));
    QVERIFY(m_desktop.shellRequests.empty());
  }

  // A caption from the catalogue still runs its button; the filled-in parts go
  // where the catalogue's patterns put them.
  void inAnotherLanguage() {
    OtherLanguage language;
    // Before the first call of main(), so that the window takes its captions from the translator
    // while it is built.
    QVERIFY(QCoreApplication::installTranslator(&language));
    QAction* print = main().findChild<QAction*>(QStringLiteral("ToolPrint"));
    QVERIFY(print);
    QCOMPARE(print->text(), QStringLiteral("Print"));
    print->trigger();
    QCOMPARE(m_printed.size(), 1u);

    m_desktop.programName.clear();
    main().playList().AppendEntry(m("/m/a.mp3"));
    press("btnPlay");
    // The translated pattern has %1 at its front and the player's part is itself translated, so
    // joining fixed pieces in the Japanese order would fail here.
    QCOMPARE(statusMessage(), QStringLiteral("The default player has the play list"));

    // Ends the 10 s of the first hand-off; otherwise the next press would ask its question first
    // and the failing write would not be the only box.
    m_handOffTimer.fire();
    m_fs->failNext(FaultyFileSystem::Op::WriteFileAtomic);
    press("btnPlay");
    QCoreApplication::removeTranslator(&language);
    QCOMPARE(m_desktop.messages.size(), std::size_t(1));
    QCOMPARE(FromUtf8(m_desktop.lastMessage().text),
             FromUtf8(handOffPath()) + QStringLiteral("\r\ncannot be written."));
  }

  void handOffThatCannotBeWritten_data() {
    QTest::addColumn<bool>("noTempFolder");
    QTest::newRow("the write fails") << false;
    QTest::newRow("no temporary folder") << true;
  }
  void handOffThatCannotBeWritten() {
    QFETCH(bool, noTempFolder);
    std::string file = handOffPath();
    if (noTempFolder) {
      // With no folder to put before it, the name in the error box is the bare file name.
      m_folders.temp.clear();
      file = "Sorvel.m3u";
    } else {
      m_fs->failNext(FaultyFileSystem::Op::WriteFileAtomic);
    }
    main().playList().AppendEntry(m("/m/a.mp3"));
    press("btnPlay");
    QCOMPARE(m_desktop.messages.size(), std::size_t(1));
    QCOMPARE(FromUtf8(m_desktop.lastMessage().text),
             QStringLiteral("プレイリストを書き込めませんでした。\r\n") + FromUtf8(file));
    QVERIFY(m_desktop.lastMessage().icon == MsgIcon::Error);
    QVERIFY(m_desktop.shellRequests.empty());
    QVERIFY(!std::filesystem::exists(handOffPath()));
    // A bare name would mean the current folder, so the test makes sure that nothing was written
    // there either.
    QVERIFY(!std::filesystem::exists("Sorvel.m3u"));
  }

  // Without the blank track the player would run the songs together.
  void handOffWithoutItsBlankTrack() {
    // Taken away after init() made it. The check must come before the write, as there is neither a
    // file nor a request afterwards.
    std::filesystem::remove(blankTrack());
    main().playList().AppendEntry(m("/m/a.mp3"));
    press("btnPlay");
    QCOMPARE(m_desktop.messages.size(), std::size_t(1));
    QCOMPARE(
        FromUtf8(m_desktop.lastMessage().text),
        QStringLiteral("曲間の無音ファイルが見つからないため、プレイリストを渡せません。\r\n") +
            FromUtf8(blankTrack()));
    QVERIFY(m_desktop.lastMessage().icon == MsgIcon::Error);
    QVERIFY(!std::filesystem::exists(handOffPath()));
    QVERIFY(m_desktop.shellRequests.empty());
  }

  void handOffOfASongWithALineBreak_data() {
    QTest::addColumn<QString>("song");
    QTest::addColumn<QString>("shown");
    // In the box each break shows as ↵, which keeps the name on one line.
    QTest::newRow("LF") << QStringLiteral("/m/a\nb.mp3") << QStringLiteral("/m/a↵b.mp3");
    QTest::newRow("CR") << QStringLiteral("/m/a\r.mp3") << QStringLiteral("/m/a↵.mp3");
  }
  // A line break would give the player another, relative file to play.
  void handOffOfASongWithALineBreak() {
    QFETCH(QString, song);
    QFETCH(QString, shown);
    // This path names no existing file, yet there is a single box and it is about the line break:
    // that refusal comes before the question about songs that cannot be played.
    main().playList().AppendEntry("/m/first.mp3");
    main().playList().AppendEntry(song.toStdString());
    press("btnPlay");
    QCOMPARE(m_desktop.messages.size(), std::size_t(1));
    QCOMPARE(FromUtf8(m_desktop.lastMessage().text),
             QStringLiteral("ファイル名に改行を含む曲があるため、プレイリストを渡せません。\r\n") +
                 shown);
    QVERIFY(!std::filesystem::exists(handOffPath()));
    QVERIFY(m_desktop.shellRequests.empty());
  }

  void addOfAFileWithALineBreakIsRefused_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");
    QTest::newRow("LF") << QStringLiteral("two\nlines.mp3") << QStringLiteral("two↵lines.mp3");
    // CR and LF are replaced one by one, so the pair gives two signs.
    QTest::newRow("CR LF") << QStringLiteral("end\r\n.mp3") << QStringLiteral("end↵↵.mp3");
  }
  void addOfAFileWithALineBreakIsRefused() {
    QFETCH(QString, name);
    QFETCH(QString, shown);
    m_music->write(name.toStdString(), "x");
    browsing();
    selectFile(name.toStdString());
    press("btnADD");
    // Refused at the add already, so a name that the hand-off could not write does not get into
    // the list this way.
    QVERIFY(main().playList().empty());
    QCOMPARE(songCount(), QStringLiteral("全0曲"));
    QCOMPARE(m_desktop.messages.size(), std::size_t(1));
    QCOMPARE(FromUtf8(m_desktop.lastMessage().text),
             QStringLiteral("ファイル名に改行を含む曲は、プレイリストに追加できません。\r\n") +
                 FromUtf8(m_music->path()) + QLatin1Char('/') + shown);
    QVERIFY(m_desktop.lastMessage().icon == MsgIcon::Error);
  }

  // The shared /tmp: another user's Sorvel.m3u there is neither in the way
  // nor touched, and the list goes where only this user can reach it.
  void handOffOnASharedTemporaryFolder_data() {
    // The list goes to the runtime folder if there is one, else to sorvel-<uid>, and if that name
    // is taken by something unfit, to a new folder with six more characters.
    QTest::addColumn<bool>("runtimeDir");  // $XDG_RUNTIME_DIR is set
    QTest::addColumn<QString>("planted");  // what another user left at sorvel-<uid>
    QTest::addColumn<QString>("folder");   // where the list goes
    QTest::newRow("the runtime folder") << true << ""
                                        << "runtime";
    QTest::newRow("no runtime folder: a folder of ours in the shared one") << false << ""
                                                                           << "sorvel-uid";
    QTest::newRow("our folder from an earlier hand-off is taken again") << false << "ours"
                                                                        << "sorvel-uid";
    QTest::newRow("a link planted at our folder's name") << false << "link"
                                                         << "sorvel-uid-XXXXXX";
    QTest::newRow("another user's folder at that name") << false << "folder"
                                                        << "sorvel-uid-XXXXXX";
    QTest::newRow("a folder that others may enter") << false << "open"
                                                    << "sorvel-uid-XXXXXX";
  }
  void handOffOnASharedTemporaryFolder() {
    QFETCH(bool, runtimeDir);
    QFETCH(QString, planted);
    QFETCH(QString, folder);
    // Mode 1777, as /tmp has: anyone may create files there, but the sticky bit lets only an owner
    // remove or rename them.
    std::filesystem::permissions(m_temp->path(),
                                 std::filesystem::perms::all | std::filesystem::perms::sticky_bit);
    const std::string theirs = m_temp->write("Sorvel.m3u", "their list\r\n");
    // Gives the file to another user id, which needs root; run as an ordinary user, the test stops
    // at this line.
    QVERIFY(::chown(theirs.c_str(), 65534, 65534) == 0);
    TempDir runtime;
    TempDir elsewhere;  // what a planted link points at
    if (runtimeDir) {
      qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(runtime.path()));
    } else {
      qunsetenv("XDG_RUNTIME_DIR");
    }
    // Uses the effective user id, the one that new files and folders belong to.
    const std::string ours = m_temp->path() + "/sorvel-" + std::to_string(::geteuid());
    if (planted == QStringLiteral("ours")) {
      QVERIFY(::mkdir(ours.c_str(), 0700) == 0);
    } else if (planted == QStringLiteral("link")) {
      std::filesystem::create_directory_symlink(elsewhere.path(), ours);
    } else if (planted == QStringLiteral("folder")) {
      QVERIFY(::mkdir(ours.c_str(), 0700) == 0 && ::chown(ours.c_str(), 65534, 65534) == 0);
    } else if (planted == QStringLiteral("open")) {
      // mkdir() has its mode cut down by the umask, so chmod() sets 0777 exactly.
      QVERIFY(::mkdir(ours.c_str(), 0700) == 0 && ::chmod(ours.c_str(), 0777) == 0);
    }

    main().playList().AppendEntry(m("/m/a.mp3"));
    press("btnPlay");

    QVERIFY(m_desktop.messages.empty());
    QCOMPARE(m_desktop.shellRequests.size(), std::size_t(1));
    const std::string file = m_desktop.shellRequests[0].target;
    const std::string where = std::filesystem::path(file).parent_path().string();
    if (folder == QStringLiteral("runtime")) {
      QCOMPARE(where, runtime.path());
    } else if (folder == QStringLiteral("sorvel-uid")) {
      QCOMPARE(where, ours);
    } else {
      // The extra seven characters are the hyphen and the six that stand as XXXXXX in the table.
      QVERIFY2(where.starts_with(ours + "-") && where.size() == ours.size() + 7, where.c_str());
    }
    // The runtime folder keeps the mode it had; a folder of our own must be closed to everyone
    // else.
    QCOMPARE(Mode(where), folder == QStringLiteral("runtime") ? Mode(runtime.path()) : 0700u);
    QCOMPARE(handOffText(file), QStringLiteral("/m/a.mp3\r\n<Blank>\r\n"));
    QCOMPARE(Mode(file), 0600u);
    QCOMPARE(TempDir::read(theirs), std::string("their list\r\n"));
    // Empty means that nothing was written through the planted link.
    QVERIFY(elsewhere.listing().empty());
    // Removes the folder with the extra characters; the runtime folder and sorvel-<uid> are left
    // to the temporary folders that hold them.
    if (where != runtime.path() && where != ours) std::filesystem::remove_all(where);
  }

  void handOffWithNoPlayerForPlayLists_data() {
    QTest::addColumn<bool>("hasProgram");  // the desktop names a program for .m3u
    QTest::addColumn<int>("requests");
    // Without a registered program the desktop is not even asked, hence 0 requests. In the other
    // row it is asked once and refuses, and both end in the same box.
    QTest::newRow("no program is registered") << false << 0;
    QTest::newRow("the desktop refuses the request") << true << 1;
  }
  void handOffWithNoPlayerForPlayLists() {
    QFETCH(bool, hasProgram);
    QFETCH(int, requests);
    m_desktop.shellHasProgram = hasProgram;
    m_desktop.shellAccepts = false;
    main().playList().AppendEntry(m("/m/a.mp3"));
    press("btnPlay");
    QCOMPARE(int(m_desktop.shellRequests.size()), requests);
    QCOMPARE(m_desktop.messages.size(), std::size_t(1));
    QCOMPARE(
        FromUtf8(m_desktop.lastMessage().text),
        QStringLiteral("プレイリスト(.m3u)を開くプログラムが登録されていません。\r\n"
                       "音楽プレーヤーを入れ、ファイルマネージャーで .m3u ファイルを右クリックし"
                       "て「別のアプリケーションで開く」から選び、既定にしてください。\r\n"
                       "プレイリストは次の場所に書き込みました。\r\n") +
            FromUtf8(handOffPath()));
    QVERIFY(m_desktop.lastMessage().icon == MsgIcon::Error);
    // The list stays written in both cases, as the box tells the user where to find it.
    QCOMPARE(handOffText(handOffPath()), QStringLiteral("/m/a.mp3\r\n<Blank>\r\n"));
  }

  // The path needs no real file, as nothing is handed off. close() must return true with songs
  // still in the list and without a box.
  void closingWithSongsAsksNothing() {
    main().playList().AppendEntry("/m/a.mp3");
    main().show();
    QVERIFY(main().close());
    QVERIFY(m_desktop.messages.empty());
  }
};

QTEST_MAIN(TestMainWindow)
#include "mainwindow_test.moc"
