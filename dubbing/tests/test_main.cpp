/*
 * Runs a real main window over a real temporary folder tree and checks both what the user sees and
 * what is left on disk. A test builds a Harness, prepares files, settings and scripted answers,
 * creates the window, and then works its controls by object name, while fakes record the dialogs,
 * messages, print requests, recording starts and file operations. The play list, the copies in the
 * work folder and the settings file, which is written on close, are the state that has to stay in
 * step. Answers must be set before the action that asks, because the question is answered inside
 * that same call.
 */
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>

#include <QAbstractButton>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>

#include "core/paths.h"
#include "desktop/filelistbox.h"
#include "desktop/playlistview.h"
#include "desktop/statusbar.h"
#include "desktop/toolbar.h"
#include "desktop/twips.h"
#include "dubbing/drivelist.h"
#include "dubbing/folderlist.h"
#include "dubbing/mainwindow.h"
#include "tests/support/fakedesktop.h"
#include "tests/support/fakefolders.h"
#include "tests/support/fakesonginfo.h"
#include "tests/support/faultyfs.h"
#include "tests/support/tempdir.h"

using namespace sorvel;
using sorvel::WorkCopies;
using sorvel::dubbing::Main;
using sorvel::testing::FakeDesktop;
using sorvel::testing::FakeFolders;
using sorvel::testing::FaultyFileSystem;
using sorvel::testing::TempDir;
using Op = FaultyFileSystem::Op;

namespace {

constexpr const char* kClearQuestion =
    "作業用の情報(曲順・一時保存した音楽ファイル)を全て消します。よろしいですか？";
constexpr const char* kCopyError = "ファイルコピー時に何らかのエラーが発生。";

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

// A double-click as a person makes it: a click, then the second press.
void DoubleClick(QWidget* viewport, QPoint at) {
  QTest::mouseClick(viewport, Qt::LeftButton, {}, at);
  QTest::mouseDClick(viewport, Qt::LeftButton, {}, at);
}

// A folder dialog that is never answered would be asked for ever: fail instead.
class ScriptedDesktop : public FakeDesktop {
 public:
  ScriptedDesktop() {
    facts.major = 2;
    facts.programFileName = "Sorvel2";
  }
  // The counter is raised before the test, so 20 calls are passed on and the 21st throws. It is
  // separate from the recorded dialogs, so clearing the records in the middle of a test does not
  // set it back.
  std::string browseFolder(const std::string& initialFolder, const std::string& prompt) override {
    if (++m_folderDialogs > 20) throw std::runtime_error("the folder dialog is asked for ever");
    return FakeDesktop::browseFolder(initialFolder, prompt);
  }
  // Counts the folder dialogs among the recorded ones, since open and save dialogs are kept in the
  // same list. After clearRecords() the count starts at zero again.
  int folderDialogs() const {
    int n = 0;
    for (const auto& d : dialogs) n += d.kind == Dialog::Folder ? 1 : 0;
    return n;
  }

 private:
  int m_folderDialogs = 0;
};

class FakeLauncher : public dubbing::RecordingLauncher {
 public:
  void open(dubbing::MainWindowLink& main) override {
    opened = &main;
    // Taken during the call, because the window's visibility may change later. The field starts as
    // true, so a test that expects a hidden window also fails if open() was never reached.
    mainVisibleWhenOpened = main.isMainVisible();
    ++opens;
  }
  dubbing::MainWindowLink* opened = nullptr;
  bool mainVisibleWhenOpened = true;
  int opens = 0;
};

// A real temporary tree: bin/ (the settings file), work/ (the work folder),
// songs/ with three songs, each file holding its own name.
struct Harness {
  // Order matters in this struct: settings, work and songs are built from dir, and main is
  // declared last so that it is destroyed before the fakes, the file system and the volumes its
  // callbacks reach through this.
  TempDir dir;
  ScriptedDesktop desktop;
  FakeLauncher launcher;
  FakeFolders folders;
  FaultyFileSystem fs;
  std::string settings = dir / "bin/Sorvel2.ini";
  std::string work = dir.mkdir("work");
  std::string songs = dir.mkdir("songs");
  // The window gets a function that returns this list, not the list itself, so it sees what is
  // stored here at the time it asks. Tests that need more drives fill it before start().
  std::vector<Mount> volumes;
  int aboutShown = 0;
  std::vector<ui::PrintRequest> printed;
  std::vector<playback::OutputChoice> outputShown;     // what the output dialog was shown with
  std::optional<playback::OutputChoice> outputAnswer;  // none: cancelled
  sorvel::testing::FakeSongInfo lengths;
  std::unique_ptr<Main> main;

  Harness() {
    dir.mkdir("bin");
    for (const char* name : {"a.mp3", "b.mp3", "c.mp3"})
      dir.write(std::string("songs/") + name, name);
    volumes = {{"/dev/sda1", "/", "ext4"}};
  }

  void writeSettings(const std::string& text) const { dir.write("bin/Sorvel2.ini", text); }
  std::string savedSettings() const { return TempDir::read(settings); }

  // Creates and loads the window; the settings name `work` unless written otherwise.
  Main& start() {
    // Settings that are already there are left alone, so a test may write its own first and still
    // call start().
    if (!std::filesystem::exists(settings)) writeSettings("TempFolder = " + work + "\r\n");
    return create();
  }
  Main& create() {
    // Creates the window without touching the settings, so a test can begin with no file at all.
    // On a second call the new window is built before the old one is destroyed, as the assignment
    // comes after make_unique; the files, answers and records of the Harness carry over as in a
    // restart.
    main = std::make_unique<Main>(
        Main::Services{desktop, launcher, folders, fs, settings, [this] { return volumes; },
                       [this](QWidget&) { ++aboutShown; }, &lengths, nullptr,
                       [this](QWidget&, playback::OutputChoice& c) {
                         // The choice is recorded before it is replaced, so outputShown holds what
                         // the dialog was opened with. Returning false stands for cancel and
                         // leaves c as it was.
                         outputShown.push_back(c);
                         if (!outputAnswer) return false;
                         c = *outputAnswer;
                         return true;
                       }});
    // Set before the window loads, so that printing records a request and no real dialog waits for
    // the user.
    main->setPrintDialog(
        [this](QWidget*, ui::PrintRequest request) { printed.push_back(std::move(request)); });
    main->Form_Load();
    return *main;
  }
  // Starts the window and browses to a folder, then drops the dialogs, messages and file calls
  // made on the way. Counts in the tests therefore begin at zero with the first action of their
  // own.
  Main& startIn(const std::string& folder) {
    start();
    if (!dirList()->setPath(folder)) throw std::runtime_error("cannot browse " + folder);
    desktop.clearRecords();
    fs.calls.clear();
    return *main;
  }

  // Never returns null: a wrong name or type throws with the name in the text.
  template <typename T>
  T* child(const char* name) const {
    T* widget = main->findChild<T*>(QString::fromUtf8(name));
    if (!widget) throw std::runtime_error(std::string("no control ") + name);
    return widget;
  }
  dubbing::FolderList* dirList() const { return child<dubbing::FolderList>("DirList"); }
  ui::FileListBox* fileList() const { return child<ui::FileListBox>("FileList"); }
  QString fileinfo() const { return child<QLineEdit>("Fileinfo")->text(); }
  QString songCountPanel() const {
    return child<ui::SongCountStatusBar>("StatusBar")->songCountText();
  }
  ui::SongCountStatusBar* statusBar() const { return child<ui::SongCountStatusBar>("StatusBar"); }
  void click(const char* button) const { child<QAbstractButton>(button)->click(); }
  // The key is the button's internal name, such as ToolAdd, not the caption the user reads.
  void tool(const char* key) const {
    QToolButton* button = child<ui::CaptionToolBar>("Toolbar")->button(QString::fromUtf8(key));
    if (!button) throw std::runtime_error(std::string("no tool ") + key);
    button->click();
  }
  void menu(const char* item) const { child<QAction>(item)->trigger(); }
  // Selects by position in the file list and presses the add button. A successful add moves the
  // selection to the next file, so later plain clicks on btnADD go on from there.
  void add(int fileIndex) const {
    fileList()->selectIndex(fileIndex);
    click("btnADD");
  }
  QStringList entries() const {
    QStringList out;
    for (const std::string& e : main->playList().entries()) out << Q(e);
    return out;
  }
  // playList() hands out a const reference, so the cast is needed to select in the list directly,
  // without a click in the view. Positions start at 0, and -1 clears the selection.
  void selectEntry(int position) const { const_cast<PlayList&>(main->playList()).select(position); }
  bool exists(const std::string& path) const { return std::filesystem::exists(path); }
  void close() const { main->close(); }
};

// Builds the expected text with MakeEntry, so the tests do not depend on the layout of an entry.
// Numbers start at 1, so the entry at position 0 is Entry(1, ...).
QString Entry(int number, const std::string& path) {
  return Q(MakeEntry(number, path));
}

}  // namespace

class TestMain : public QObject {
  Q_OBJECT

 private slots:
  // ---- start and end ------------------------------------------------------

  void firstStartAsksUntilAFolderIsChosen() {
    Harness h;
    // A cancel, a folder that does not exist and a good folder with a trailing separator. The
    // first two make the window ask again, which gives the three dialogs, and the third is stored
    // without its separator.
    h.desktop.dialogAnswers = {"", h.dir / "not-there", h.work + "/"};
    Main& main = h.create();

    QCOMPARE(h.desktop.folderDialogs(), 3);
    for (const auto& dialog : h.desktop.dialogs) {
      QCOMPARE(Q(dialog.filterOrPrompt),
               QStringLiteral("一時的にファイルを保管するフォルダを指定してください。デスクトップに"
                              "作ったフォルダなどを指定することをおすすめします。"));
    }
    QCOMPARE(Q(h.desktop.dialogs[0].initial), QString());
    // The folder chosen before is offered again, less its trailing separator.
    QCOMPARE(Q(h.desktop.dialogs[2].initial), Q(h.dir / "not-there"));
    // Loading does not show the window. Tests that need it on the screen call show() themselves.
    QVERIFY(!main.isVisible());
    QCOMPARE(Q(main.workFolder()), Q(h.work));
    QCOMPARE(Q(h.fileList()->pattern()), QStringLiteral("*.*"));
    QVERIFY(!h.exists(h.settings));  // written only at the end

    // The pattern is changed through the menu so that the file created at close holds both keys.
    h.desktop.inputAnswers = {"*.mp3"};
    h.menu("MenuExtSetting");
    h.close();
    QCOMPARE(Q(h.savedSettings()), Q("TempFolder = " + h.work + "\r\nSelectExt = *.mp3\r\n"));
  }

  // Settings files as found at start ({work} is the work folder, {gone} a
  // folder that does not exist), and the file written at the end.
  void startWithSettings_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("dialogs");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("saved");

    QTest::newRow("stored folder exists: nothing asked")
        << "TempFolder = {work}\r\nSelectExt = *.mp3\r\n"
        << 0 << "*.mp3"
        << "TempFolder = {work}\r\nSelectExt = *.mp3\r\n";
    // The key is found whatever its case, and its line stays between the section header and the
    // comment. A file without SelectExt gives an empty pattern, whereas starting with no file
    // leaves *.* in place.
    QTest::newRow("stored folder gone: new folder in the key's own line and spelling")
        << "[Sorvel]\r\nTEMPFOLDER={gone}\r\n; end\r\n"
        << 1 << ""
        << "[Sorvel]\r\nTEMPFOLDER = {work}\r\n; end\r\n";
    // The SelectExt line stays where it was but is written with spaces around the equals sign. The
    // absent key goes to the end, spelled in lower case.
    QTest::newRow("key missing: added after the last line")
        << "; settings\r\nSelectExt=*.wav\r\n"
        << 1 << "*.wav"
        << "; settings\r\nSelectExt = *.wav\r\ntempfolder = {work}\r\n";
    QTest::newRow("a file where the folder should be counts as missing")
        << "TempFolder = {file}\r\n"
        << 1 << ""
        << "TempFolder = {work}\r\n";
    QTest::newRow("empty value counts as missing") << "TempFolder =\r\n"
                                                   << 1 << ""
                                                   << "TempFolder = {work}\r\n";
  }
  void startWithSettings() {
    QFETCH(QString, file);
    QFETCH(int, dialogs);
    QFETCH(QString, pattern);
    QFETCH(QString, saved);
    Harness h;
    // Takes the text by value, so replacing works on a copy. The input and the expected file go
    // through the same function, which keeps the data rows free of temporary paths.
    auto fill = [&](QString text) {
      return text.replace(QStringLiteral("{work}"), Q(h.work))
          .replace(QStringLiteral("{gone}"), Q(h.dir / "gone"))
          .replace(QStringLiteral("{file}"), Q(h.songs + "/a.mp3"))
          .toStdString();
    };
    h.writeSettings(fill(file));
    // One answer is enough for the rows that ask once. In the row that asks nothing it stays
    // unused, and the count of 0 dialogs shows that.
    h.desktop.dialogAnswers = {h.work};

    Main& main = h.create();
    QCOMPARE(h.desktop.folderDialogs(), dialogs);
    if (dialogs > 0) QCOMPARE(Q(h.desktop.dialogs[0].initial), QString());  // nothing preselected
    QCOMPARE(Q(main.workFolder()), Q(h.work));
    QCOMPARE(Q(h.fileList()->pattern()), pattern);

    h.close();
    QCOMPARE(Q(h.savedSettings()), Q(fill(saved)));
  }

  void unreadableSettingsStillEndWithAWorkFolder() {
    Harness h;
    const std::string other = h.dir.mkdir("other");
    h.writeSettings("TempFolder = " + other + "\r\nSelectExt = *.mp3\r\n");
    // The file on disk is good and names an existing folder, so only the failed read can lead to
    // the dialogs. Had the stored folder been used, workFolder() would be other and nothing would
    // be asked.
    h.fs.failNext(Op::ReadFile);
    h.desktop.dialogAnswers = {"", h.work};

    Main& main = h.create();
    // Nothing read counts: a cancel does not end the asking, the pattern stays.
    QCOMPARE(h.desktop.folderDialogs(), 2);
    QCOMPARE(Q(main.workFolder()), Q(h.work));
    QCOMPARE(Q(h.fileList()->pattern()), QStringLiteral("*.*"));
    h.close();
    // SelectExt is gone from the saved file, because what could not be read is not carried over.
    QCOMPARE(Q(h.savedSettings()), Q("TempFolder = " + h.work + "\r\n"));
  }

  // A settings file over 1 MiB is not read: the work folder is asked for.
  void aHugeSettingsFileIsRefusedUnread() {
    Harness h;
    const std::string other = h.dir.mkdir("other");
    // The filler alone is 1 << 20 = 1048576 characters, exactly 1 MiB, so the lines around it push
    // the file over the limit. The valid TempFolder stands at the very front: reading just the
    // beginning would find other and fail the test.
    const std::string huge =
        "TempFolder = " + other + "\r\n; " + std::string(1 << 20, 'x') + "\r\n";
    h.writeSettings(huge);
    h.desktop.dialogAnswers = {"", h.work};

    Main& main = h.create();
    QCOMPARE(h.desktop.messages.size(), std::size_t(1));
    QVERIFY(h.desktop.messages[0].text.find("Sorvel2.ini") != std::string::npos);
    QVERIFY(h.desktop.messages[0].icon == MsgIcon::Error);
    QCOMPARE(h.desktop.folderDialogs(), 2);  // a cancel does not end the asking
    QCOMPARE(Q(main.workFolder()), Q(h.work));
    // Once a folder is chosen, the settings written at the end hold it.
    h.close();
    QCOMPARE(Q(h.savedSettings()), Q("TempFolder = " + h.work + "\r\n"));
  }

  void aFolderWhoseNameHoldsALineBreakIsRefusedAndAskedAgain_data() {
    QTest::addColumn<QString>("name");
    // The settings file holds one key to a line, so either character inside a folder name would
    // cut the value in two.
    QTest::newRow("LF") << "two\nlines";
    QTest::newRow("CR") << "two\rlines";
  }
  void aFolderWhoseNameHoldsALineBreakIsRefusedAndAskedAgain() {
    QFETCH(QString, name);
    Harness h;
    // The folder really exists, so it is refused for its name and not because it is missing.
    const std::string broken = h.dir.mkdir(name.toStdString());
    h.desktop.dialogAnswers = {broken, h.work};
    Main& main = h.create();
    QCOMPARE(h.desktop.folderDialogs(), 2);
    QCOMPARE(h.desktop.messages.size(), std::size_t(1));
    QCOMPARE(Q(h.desktop.lastMessage().text),
             QStringLiteral("改行を含む名前のフォルダは一時保存フォルダにできません。"
                            "別のフォルダを指定してください。"));
    QCOMPARE(Q(main.workFolder()), Q(h.work));

    // From the menu as well; the cancel after it keeps the folder.
    h.desktop.clearRecords();
    h.desktop.dialogAnswers = {broken, ""};
    h.menu("MenuOptionChangeTemp");
    QCOMPARE(h.desktop.folderDialogs(), 2);
    QCOMPARE(Q(main.workFolder()), Q(h.work));
    h.close();
    QCOMPARE(Q(h.savedSettings()), Q("TempFolder = " + h.work + "\r\n"));
  }

  void windowShowsTitleControlsAndPlaces() {
    Harness h;
    Main& main = h.start();
    QCOMPARE(main.windowTitle(), QStringLiteral("Sorvel Ver.2.0.0"));
    auto* logo = h.child<QLabel>("lblLogo");
    QCOMPARE(logo->text(), QStringLiteral("Sorvel Ver.2.0.0"));
    QVERIFY(logo->font().italic());
    QCOMPARE(logo->font().pointSize(), 36);
    QCOMPARE(logo->palette().color(QPalette::WindowText), QColor(128, 128, 128));
    QCOMPARE(h.songCountPanel(), QStringLiteral("全0曲"));
    QCOMPARE(main.playList().count(), 0);

    const QStringList menus = {QStringLiteral("ﾌｧｲﾙ(&F)"), QStringLiteral("ｵﾌﾟｼｮﾝ(&O)"),
                               QStringLiteral("ﾍﾙﾌﾟ(&H)")};
    QStringList shown;
    for (QAction* action : main.menuBar()->actions()) shown << action->text();
    QCOMPARE(shown, menus);
    QStringList fileItems;
    for (QAction* item : h.child<QMenu>("MenuFile")->actions()) fileItems << item->text();
    QCOMPARE(fileItems, (QStringList{QStringLiteral("表示する拡張子を限定(&E)"),
                                     QStringLiteral("印刷(&P)...")}));
    QCOMPARE(h.child<QAction>("MenuOptionChangeTemp")->text(),
             QStringLiteral("一時保存フォルダ(作業スペース)のパスを変更(&F)"));
    QCOMPARE(h.child<QAction>("MenuAbout")->text(), QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報(&A)"));

    // The client area below the menu bar is 11580 x 6600 twips, and it keeps
    // that size when the window is restored.
    QCOMPARE(main.centralWidget()->size(), QSize(772, 440));
    // The outer size, frame contents and menu bar included, is compared before and after
    // minimizing, so a layout that lets the window shrink or grow on restore is noticed.
    const QSize outer = main.size();
    main.showMinimized();
    main.showNormal();
    QCOMPARE(main.size(), outer);
  }

  void controlsStandAtTheirPlaces_data() {
    // The places are kept in twips, 15 to a pixel: 11580 twips are 772 pixels. For btnADD the left
    // edge 6360 becomes 424 and the width 615 becomes 41. The status bar ends at 6345 + 255 =
    // 6600, the bottom edge of the client area.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("twips");
    auto row = [](const char* name, int l, int t, int w, int hgt) {
      QTest::newRow(name) << QString::fromUtf8(name) << QRect(l, t, w, hgt);
    };
    row("Toolbar", 0, 0, 11580, 555);
    row("Fileinfo", 0, 840, 6135, 270);
    row("Drive", 0, 1200, 2055, 300);
    row("DirList", 0, 1560, 2055, 3870);
    row("FileList", 2040, 1200, 4095, 4230);
    row("btnADD", 6360, 1080, 615, 855);
    row("btnDEL", 6360, 2040, 615, 855);
    row("btnFirst", 6240, 3000, 855, 855);
    row("btnLast", 6240, 3960, 855, 855);
    row("btnGotoDesktop", 1320, 4920, 375, 375);
    row("btnRefresh", 5520, 5040, 495, 255);
    row("PlayList", 7200, 840, 4335, 4380);
    row("BtnCrear", 9600, 5640, 855, 495);
    row("btnPlay", 10680, 5280, 855, 855);
    row("StatusBar", 0, 6345, 11580, 255);
  }
  void controlsStandAtTheirPlaces() {
    QFETCH(QString, name);
    QFETCH(QRect, twips);
    Harness h;
    h.start();
    const QWidget* control = h.child<QWidget>(name.toUtf8().constData());
    // Position and size are converted one by one with the same function the controls use for their
    // units, so a change there moves both sides together; the literal pixel size in the test
    // before this one pins the scale.
    QCOMPARE(control->geometry(), QRect(ui::Twips(twips.x()), ui::Twips(twips.y()),
                                        ui::Twips(twips.width()), ui::Twips(twips.height())));
  }

  void captionsAndTooltips() {
    Harness h;
    h.start();
    h.main->show();
    // The toolbar buttons are compared by their x positions further down, so the window has to be
    // on the screen with its layout done.
    QVERIFY(QTest::qWaitForWindowExposed(h.main.get()));
    struct Expected {
      const char* name;
      const char* caption;
      const char* tooltip;
    };
    const Expected buttons[] = {
        {"btnADD", "追加", "曲を追加します"},
        {"btnDEL", "取消", "追加した曲を取り消します"},
        {"btnFirst", "曲順 先", "曲順を先にします"},
        {"btnLast", "曲順 後", "曲順を後にします"},
        {"btnGotoDesktop", "", "ﾃﾞｽｸﾄｯﾌﾟを表示します"},
        {"btnRefresh", "更新", ""},
        {"BtnCrear", "やり直す", "プレイリスト(曲順リスト)を全て消します"},
        {"btnPlay", "全てよし", ""},
    };
    for (const Expected& e : buttons) {
      const auto* button = h.child<QAbstractButton>(e.name);
      QCOMPARE(button->text(), QString::fromUtf8(e.caption));
      QCOMPARE(button->toolTip(), QString::fromUtf8(e.tooltip));
    }
    QCOMPARE(h.child<QLineEdit>("Fileinfo")->toolTip(), QStringLiteral("選択中のファイル名です"));
    QCOMPARE(h.child<QWidget>("PlayList")->toolTip(),
             QStringLiteral("プレイリスト(曲順リスト)です"));

    const char* tools[][3] = {
        {"ToolNew", "新規", "プレイリスト(曲順リスト)を全て消します"},
        {"ToolOpen", "開く", "保存してあるプレイリスト(曲順リスト)を読み込みます"},
        {"ToolSave", "保存", "プレイリスト(曲順リスト)を保存します"},
        {"TemporaryFolder", "一時", "一時的に音楽データを格納するﾌｫﾙﾀﾞを指定します。"},
        {"ToolAdd", "追加", "曲を追加します"},
        {"ToolDel", "取消", "追加した曲を取り消します"},
        {"ToolUp", "順先", "曲順を先にします"},
        {"ToolDown", "順後", "曲順を後にします"},
        {"ToolDesktop", "ﾃﾞｽｸﾄｯﾌﾟ", "ﾃﾞｽｸﾄｯﾌﾟﾌｫﾙﾀﾞを表示します"},
        {"ToolAbout", "About", "このソフトの情報・URLを表示します"},
    };
    auto* toolbar = h.child<ui::CaptionToolBar>("Toolbar");
    // Starts below zero so that a first button at x = 0 passes. Each button must then stand to the
    // right of the one before it.
    int left = -1;
    for (const auto& tool : tools) {
      QToolButton* button = toolbar->button(QString::fromUtf8(tool[0]));
      QVERIFY2(button, tool[0]);
      QCOMPARE(button->text(), QString::fromUtf8(tool[1]));
      QCOMPARE(button->toolTip(), QString::fromUtf8(tool[2]));
      QVERIFY2(button->x() > left, tool[0]);  // in the table's order
      left = button->x();
    }
  }

  void unload_data() {
    QTest::addColumn<int>("answer");
    // Says what happens to the files in the work folder. The window closes and reports unloaded
    // once under either answer, so the question decides about the copies, not about closing.
    QTest::addColumn<bool>("copiesKept");
    QTest::newRow("Yes deletes the work copies") << int(MsgResult::Yes) << false;
    QTest::newRow("No keeps them") << int(MsgResult::No) << true;
  }
  void unload() {
    QFETCH(int, answer);
    QFETCH(bool, copiesKept);
    Harness h;
    h.startIn(h.songs);
    h.add(0);
    h.add(1);
    QSignalSpy unloaded(h.main.get(), &Main::unloaded);
    std::filesystem::remove(h.settings);  // the save writes it anew
    h.desktop.messageAnswers = {MsgResult(answer)};

    h.close();
    // The question comes once for the whole list, not once for each of the two entries.
    QCOMPARE(h.desktop.messages.size(), std::size_t(1));
    QCOMPARE(Q(h.desktop.lastMessage().text), QString::fromUtf8(kClearQuestion));
    QCOMPARE(Q(h.desktop.lastMessage().title), QStringLiteral("プレイリスト削除"));
    QVERIFY(h.desktop.lastMessage().icon == MsgIcon::Question);
    QVERIFY(h.desktop.lastMessage().buttons == MsgButtons::YesNo);
    QCOMPARE(h.exists(h.work + "/a.mp3"), copiesKept);
    QCOMPARE(h.exists(h.work + "/b.mp3"), copiesKept);
    QCOMPARE(Q(h.savedSettings()), Q("TempFolder = " + h.work + "\r\n"));
    QCOMPARE(unloaded.count(), 1);
  }

  void unloadWithAnEmptyListAsksNothing() {
    Harness h;
    h.start();
    h.desktop.clearRecords();
    h.close();
    QVERIFY(h.desktop.messages.empty());
  }

  void settingsThatCannotBeSavedAreReported() {
    Harness h;
    h.start();
    QSignalSpy unloaded(h.main.get(), &Main::unloaded);
    // Set after the start, so that loading is not affected. The play list is empty, so the
    // question about clearing it does not come up and the one message is the failed save.
    h.fs.failAlways(Op::WriteFileAtomic);
    h.main->show();
    QVERIFY(h.main->close());  // never refused
    QVERIFY(!h.main->isVisible());
    QCOMPARE(h.desktop.messages.size(), std::size_t(1));
    QCOMPARE(Q(h.desktop.lastMessage().text), QStringLiteral("設定ファイルが保存できません。"));
    QVERIFY(h.desktop.lastMessage().icon == MsgIcon::Error);
    QVERIFY(h.desktop.lastMessage().buttons == MsgButtons::Ok);
    QCOMPARE(Q(h.desktop.lastMessage().title), QStringLiteral("Sorvel"));
    QCOMPARE(unloaded.count(), 1);
  }

  // ---- work copies ---------------------------------------------------------

  void addCopiesIntoTheWorkFolder() {
    Harness h;
    Main& main = h.startIn(h.songs);
    h.add(0);
    // The entry names the copy in the work folder, not the song that was picked.
    QCOMPARE(h.entries(), QStringList{Entry(1, h.work + "/a.mp3")});
    QCOMPARE(Q(TempDir::read(h.work + "/a.mp3")), QStringLiteral("a.mp3"));
    QCOMPARE(h.fileList()->selectedIndex(), 1);  // repeated adds walk down the folder
    QCOMPARE(h.fileinfo(), QStringLiteral("b.mp3"));
    QCOMPARE(h.songCountPanel(), QStringLiteral("全1曲"));
    // Adding does not select the new entry, so a remove straight after an add has nothing selected
    // to work on.
    QCOMPARE(main.playList().selected(), -1);

    // b.mp3 is selected after the first add. The first click adds b and moves to c, the second
    // adds c and finds no next file, and the third adds c once more. Entries 3 and 4 name the same
    // path, as a song added twice shares its copy.
    h.click("btnADD");
    h.click("btnADD");
    h.click("btnADD");  // the last file stays selected and is added again
    QCOMPARE(h.entries(), (QStringList{Entry(1, h.work + "/a.mp3"), Entry(2, h.work + "/b.mp3"),
                                       Entry(3, h.work + "/c.mp3"), Entry(4, h.work + "/c.mp3")}));
    QCOMPARE(h.fileList()->selectedIndex(), 2);
    QCOMPARE(h.songCountPanel(), QStringLiteral("全4曲"));
    QVERIFY(h.desktop.messages.empty());
  }

  void addWithNothingSelectedSelectsTheFirstFile() {
    Harness h;
    h.startIn(h.songs);
    // With -1 there is no file to add, so the click merely puts the selection on the first one.
    // The next click would add it.
    h.fileList()->selectIndex(-1);
    h.click("btnADD");
    QVERIFY(h.entries().isEmpty());
    QCOMPARE(h.fileList()->selectedIndex(), 0);
    QCOMPARE(h.songCountPanel(), QStringLiteral("全0曲"));
    QCOMPARE(h.fs.count(Op::CopyFile), 0);
  }

  void doubleClicksAddAndRemove() {
    Harness h;
    h.startIn(h.songs);
    h.main->show();
    QVERIFY(QTest::qWaitForWindowExposed(h.main.get()));
    // The mouse events go to the viewport of the inner list widget, because item rectangles are
    // given in its coordinates. They need a window that is already laid out, hence the wait above.
    QListWidget* files = h.fileList()->listWidget();
    DoubleClick(files->viewport(), files->visualItemRect(files->item(1)).center());
    QCOMPARE(h.entries(), QStringList{Entry(1, h.work + "/b.mp3")});

    QListView* list = h.child<ui::PlayListView>("PlayList")->listView();
    DoubleClick(list->viewport(), list->visualRect(list->model()->index(0, 0)).center());
    QVERIFY(h.entries().isEmpty());
    QVERIFY(!h.exists(h.work + "/b.mp3"));
  }

  void removeDeletesTheCopyOfTheSelectedEntry() {
    Harness h;
    Main& main = h.startIn(h.songs);
    h.add(0);
    h.add(1);
    h.add(2);
    // Removing the middle of a, b, c closes the gap: c goes from number 3 to 2. The selection
    // moves to position 0, the entry before the removed one.
    h.selectEntry(1);
    h.click("btnDEL");
    QCOMPARE(h.entries(), (QStringList{Entry(1, h.work + "/a.mp3"), Entry(2, h.work + "/c.mp3")}));
    QVERIFY(!h.exists(h.work + "/b.mp3"));
    // The copy is deleted, while the song it was made from stays.
    QVERIFY(h.exists(h.songs + "/b.mp3"));
    QCOMPARE(main.playList().selected(), 0);
    QCOMPARE(h.songCountPanel(), QStringLiteral("全2曲"));

    h.selectEntry(-1);
    h.click("btnDEL");  // nothing selected: only the panel is written
    QCOMPARE(h.entries().size(), 2);
  }

  void theSameSongTwiceSharesOneCopyUntilBothAreRemoved() {
    Harness h;
    h.startIn(h.songs);
    h.add(0);
    h.add(0);
    QCOMPARE(h.entries(), (QStringList{Entry(1, h.work + "/a.mp3"), Entry(2, h.work + "/a.mp3")}));
    // A copy is deleted with the last entry that names it. Deleting it with the first would leave
    // the second entry pointing at nothing.
    h.selectEntry(0);
    h.click("btnDEL");
    QVERIFY(h.exists(h.work + "/a.mp3"));  // the other entry still names it
    h.selectEntry(0);
    h.click("btnDEL");
    QVERIFY(!h.exists(h.work + "/a.mp3"));
  }

  void songsOfOneNameFromTwoFoldersKeepTheirOwnCopies() {
    Harness h;
    // The two files share a name but differ in content, so reading the copies tells which song
    // each one came from.
    h.dir.write("songs/x/曲.mp3", "song from x");
    h.dir.write("songs/y/曲.mp3", "song from y");
    h.startIn(h.songs + "/x");
    h.add(0);
    h.dirList()->setPath(h.songs + "/y");
    h.add(0);
    h.add(0);  // the same song again: its own copy once more
    // The second song cannot take the name that is in use and gets " (2)". The third add
    // recognises its source and names that copy again instead of making " (3)".
    QCOMPARE(h.entries(),
             (QStringList{Entry(1, h.work + "/曲.mp3"), Entry(2, h.work + "/曲 (2).mp3"),
                          Entry(3, h.work + "/曲 (2).mp3")}));
    QCOMPARE(Q(TempDir::read(h.work + "/曲.mp3")), QStringLiteral("song from x"));
    QCOMPARE(Q(TempDir::read(h.work + "/曲 (2).mp3")), QStringLiteral("song from y"));

    // Takes away the one entry that names the first copy. The other copy, still named by two
    // entries, must stay.
    h.selectEntry(0);
    h.click("btnDEL");
    QVERIFY(!h.exists(h.work + "/曲.mp3"));
    QVERIFY(h.exists(h.work + "/曲 (2).mp3"));
  }

  void aSongThatLayInTheWorkFolderIsNeverDeleted() {
    Harness h;
    h.dir.write("work/mine.mp3", "the user's own");
    // Browsing the work folder itself means the picked file already lies where a copy would go. It
    // is added in place, which the count of 0 copies confirms.
    h.startIn(h.work);
    h.add(0);
    QCOMPARE(h.entries(), QStringList{Entry(1, h.work + "/mine.mp3")});
    QCOMPARE(h.fs.count(Op::CopyFile), 0);
    h.add(0);
    // Tries both ways a file could be deleted: removing one of the two entries, then clearing the
    // list with Yes. The last check counts the remove calls, so even a failed attempt would show.
    h.selectEntry(0);
    h.click("btnDEL");
    h.desktop.messageAnswers = {MsgResult::Yes};
    h.click("BtnCrear");
    QVERIFY(h.entries().isEmpty());
    QCOMPARE(Q(TempDir::read(h.work + "/mine.mp3")), QStringLiteral("the user's own"));
    QCOMPARE(h.fs.count(Op::RemoveFile), 0);
  }

  // The counterpart of the test before: here too the file is picked from the work folder, but the
  // program made it. What counts is who created the file, not how its entry got into the list.
  void aCopyPickedAgainFromTheWorkFolderIsStillDeleted() {
    Harness h;
    h.startIn(h.songs);
    h.add(0);
    h.dirList()->setPath(h.work);
    h.add(0);  // the copy itself, as the work folder lists it
    QCOMPARE(h.entries(), (QStringList{Entry(1, h.work + "/a.mp3"), Entry(2, h.work + "/a.mp3")}));
    h.desktop.messageAnswers = {MsgResult::Yes};
    h.click("BtnCrear");
    QVERIFY(!h.exists(h.work + "/a.mp3"));
    QVERIFY(h.exists(h.songs + "/a.mp3"));
  }

  void entriesLoadedFromAFileDeleteOnlyOurCopies() {
    Harness h;
    // Left in the work folder by an older version, which kept no record.
    const std::string inWork = h.dir.write("work/old copy.mp3", "left from before");
    const std::string elsewhere = h.songs + "/a.mp3";
    // A folder of its own whose name differs from the work folder's in case only.
    const std::string likeWork = h.dir.write("Work/a.mp3", "the user's song");
    const std::string list =
        h.dir.write("lists/old.m3u", inWork + "\r\n" + elsewhere + "\r\n" + likeWork + "\r\n");
    h.startIn(h.songs);
    h.desktop.dialogAnswers = {list};
    h.tool("ToolOpen");
    QCOMPARE(h.entries(), (QStringList{Entry(1, inWork), Entry(2, elsewhere), Entry(3, likeWork)}));
    QCOMPARE(h.fs.count(Op::CopyFile), 0);  // loading copies nothing
    QCOMPARE(h.songCountPanel(), QStringLiteral("全3曲"));

    // None of the three files was copied by the program, so clearing empties the list and leaves
    // the disk alone. Lying in the work folder is not enough to be deleted, and neither is a
    // folder name that matches when case is ignored.
    h.desktop.messageAnswers = {MsgResult::Yes};
    h.click("BtnCrear");
    QVERIFY(h.entries().isEmpty());
    QVERIFY(h.exists(inWork));
    QVERIFY(h.exists(elsewhere));
    QVERIFY(h.exists(likeWork));
  }

  // The user's mine.mp3 lies in the work folder; it is added beside a copy,
  // the list saved, the program ended and started again, the list loaded.
  void afterARestartOnlyOurCopiesAreDeleted() {
    Harness h;
    const std::string mine = h.dir.write("work/mine.mp3", "the user's own");
    const std::string list = h.dir / "lists/kept.m3u";
    h.dir.mkdir("lists");
    // Begins in the work folder so that mine.mp3 is added in place, then moves to songs so that
    // a.mp3 is really copied. The saved list holds two paths in the same folder, and nothing in
    // them tells the copy from the user's file.
    h.startIn(h.work);
    h.add(0);
    h.dirList()->setPath(h.songs);
    h.add(0);
    QCOMPARE(h.entries(), (QStringList{Entry(1, mine), Entry(2, h.work + "/a.mp3")}));
    h.desktop.dialogAnswers = {list};
    h.tool("ToolSave");
    h.desktop.messageAnswers = {MsgResult::No};  // keep the working data
    h.close();

    // Uses the settings written at close, so the work folder is known and not asked for. The new
    // window never made a copy itself, so it can tell the two files apart only by a record that
    // outlived the old window.
    h.create();
    h.desktop.dialogAnswers = {list};
    h.tool("ToolOpen");
    QCOMPARE(h.entries(), (QStringList{Entry(1, mine), Entry(2, h.work + "/a.mp3")}));
    h.selectEntry(0);
    h.click("btnDEL");
    QCOMPARE(Q(TempDir::read(mine)), QStringLiteral("the user's own"));
    // After the first removal the copy has moved up to position 0, so the same position is
    // selected again.
    h.selectEntry(0);
    h.click("btnDEL");
    QVERIFY(!h.exists(h.work + "/a.mp3"));
  }

  void twoEntriesNamingOneCopyThroughALinkKeepIt() {
    Harness h;
    // sp and work are two paths to one folder. Comparing the entries as text would take sp/a.mp3
    // for another file and delete the copy while it is still listed.
    std::filesystem::create_directory_symlink(h.work, h.dir / "sp");
    h.startIn(h.songs);
    h.add(0);
    h.dirList()->setPath(h.dir / "sp");
    h.add(0);  // the copy again, reached through the link
    QCOMPARE(h.entries(), (QStringList{Entry(1, h.work + "/a.mp3"), Entry(2, h.dir / "sp/a.mp3")}));
    h.selectEntry(0);
    h.click("btnDEL");
    QVERIFY(h.exists(h.work + "/a.mp3"));  // the other entry still names it
    // The remaining entry knows the copy by its path through the link. It must still be recognised
    // as the program's own copy, or it would be left behind.
    h.selectEntry(0);
    h.click("btnDEL");
    QVERIFY(!h.exists(h.work + "/a.mp3"));
  }

  // Another user plants links under every name an add of a.mp3 could take.
  void noFreeNameAddsNothingAndWritesNoLink() {
    Harness h;
    const std::string victim = h.dir.write("other/diary.txt", "the other user's");
    std::filesystem::create_symlink(victim, h.work + "/a.mp3");
    // a.mp3 counts as the first name and the numbered ones run from 2 to kMaxNumber, so all the
    // names are taken. The links point to a real file: a copy written through one of them would
    // replace the diary's text, which the last check would show.
    for (int n = 2; n <= WorkCopies::kMaxNumber; ++n) {
      std::filesystem::create_symlink(victim, h.work + "/a (" + std::to_string(n) + ").mp3");
    }
    h.startIn(h.songs);
    h.add(0);
    QVERIFY(h.entries().isEmpty());
    QCOMPARE(h.desktop.messages.size(), std::size_t(1));
    QCOMPARE(Q(h.desktop.lastMessage().text), QString::fromUtf8(kCopyError));
    QCOMPARE(Q(TempDir::read(victim)), QStringLiteral("the other user's"));
  }

  // The play list named on the command line: loaded as the open button loads.
  void aPlayListFromTheCommandLineIsLoaded() {
    Harness h;
    const std::string song = h.songs + "/b.mp3";
    const std::string list = h.dir.write("lists/start.m3u", song + "\r\n");
    Main& main = h.start();
    // The path is given, so no dialog is opened, and the entry names the song where it lies
    // without copying it.
    main.openPlayList(list);
    QCOMPARE(h.entries(), QStringList{Entry(1, song)});
    QCOMPARE(h.songCountPanel(), QStringLiteral("全1曲"));
    QCOMPARE(h.desktop.dialogs.size(), std::size_t{0});
  }

  void aCopyThatFailsAddsNothing_data() {
    QTest::addColumn<bool>("diskFull");
    QTest::newRow("the work folder is full") << true;
    QTest::newRow("the song vanished after it was listed") << false;
  }
  void aCopyThatFailsAddsNothing() {
    QFETCH(bool, diskFull);
    Harness h;
    h.startIn(h.songs);
    // Puts a good entry into the list first, which must survive the failure, and leaves the
    // selection on b.mp3.
    h.add(0);
    h.desktop.clearRecords();
    if (diskFull) {
      // Fails just one copy, so the click at the end can succeed. In the other case the file list
      // is not read again, so it still offers b.mp3 after the file is gone.
      h.fs.failNext(Op::CopyFile);
    } else {
      std::filesystem::remove(h.songs + "/b.mp3");
    }
    h.click("btnADD");  // b.mp3 is selected
    QCOMPARE(h.desktop.messages.size(), std::size_t(1));
    QCOMPARE(Q(h.desktop.lastMessage().text), QString::fromUtf8(kCopyError));
    QCOMPARE(Q(h.desktop.lastMessage().title), QStringLiteral("エラートラップルーチン"));
    QCOMPARE(h.entries(), QStringList{Entry(1, h.work + "/a.mp3")});
    QCOMPARE(h.songCountPanel(), QStringLiteral("全1曲"));
    QCOMPARE(h.fileList()->selectedIndex(), 2);  // the selection still moves on
    QVERIFY(!h.exists(h.work + "/b.mp3"));
    QVERIFY(h.exists(h.work + "/a.mp3"));

    // The selection has moved on to c.mp3, so one bad song does not block repeated adds.
    h.click("btnADD");  // and the next one goes through
    QCOMPARE(h.entries().size(), 2);
  }

  void theHundredthSongIsRefused() {
    Harness h;
    std::string lines;
    // Ninety-nine lines with the same song: the limit counts entries, not different files, and
    // loading a list up to the limit is allowed.
    for (int i = 0; i < 99; ++i) lines += h.songs + "/a.mp3\r\n";
    const std::string list = h.dir.write("full.m3u", lines);
    h.startIn(h.songs);
    h.desktop.dialogAnswers = {list};
    h.tool("ToolOpen");
    QCOMPARE(h.entries().size(), 99);
    h.fileList()->selectIndex(1);
    h.desktop.clearRecords();
    h.fs.calls.clear();

    h.click("btnADD");
    QCOMPARE(h.desktop.messages.size(), std::size_t(1));
    QCOMPARE(Q(h.desktop.lastMessage().text), QStringLiteral("どあほ。そんなにはいるわけねぇだろ"));
    QCOMPARE(Q(h.desktop.lastMessage().title), QStringLiteral("えらーだっつーの"));
    QVERIFY(h.desktop.lastMessage().icon == MsgIcon::Error);
    QCOMPARE(h.entries().size(), 99);
    // Unlike a failed copy, a refusal leaves the selection where it is. It also comes before any
    // file work, as the empty call record shows, so no stray copy is left in the work folder.
    QCOMPARE(h.fileList()->selectedIndex(), 1);
    QVERIFY(h.fs.calls.empty());
    QVERIFY(std::filesystem::is_empty(h.work));
  }

  // ---- browsing ------------------------------------------------------------

  void filePatternIsKeptWhenGiven_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("stored");
    QTest::newRow("an answer is shown and stored") << "*.MP3;b*"
                                                   << "*.MP3;b*" << true;
    QTest::newRow("cancel or an empty answer changes nothing") << ""
                                                               << "*.*" << false;
    // Matched against names only, it matches none and the list is empty.
    QTest::newRow("a pattern naming a folder is shown and stored") << "x/*.mp3"
                                                                   << "x/*.mp3" << true;
  }
  void filePatternIsKeptWhenGiven() {
    QFETCH(QString, answer);
    QFETCH(QString, pattern);
    QFETCH(bool, stored);
    Harness h;
    // The stored pattern is given outright, so the row in which nothing changes has a known value
    // to keep.
    h.writeSettings("TempFolder = " + h.work + "\r\nSelectExt = *.*\r\n");
    h.startIn(h.songs);
    h.desktop.inputAnswers = {answer.toStdString()};
    h.menu("MenuExtSetting");
    QCOMPARE(h.desktop.inputs.size(), std::size_t(1));
    QCOMPARE(Q(h.desktop.inputs[0].prompt),
             QStringLiteral("拡張子を指定してください。セミコロン(;)で区切れます。"));
    QCOMPARE(Q(h.desktop.inputs[0].title), QStringLiteral("拡張子の指定"));
    // The dialog opens with the pattern in use, so the user edits it and does not start from an
    // empty field.
    QCOMPARE(Q(h.desktop.inputs[0].answer), QStringLiteral("*.*"));
    QCOMPARE(Q(h.fileList()->pattern()), pattern);
    // The key is asked for in lower case although the file spells it SelectExt. It holds the new
    // pattern at once, before anything is saved.
    QCOMPARE(Q(h.main->settings().GetiniValue("selectext")),
             stored ? answer : QStringLiteral("*.*"));
    // *.MP3;b* matches all three songs, as case does not count, and b.mp3 is listed once though
    // both parts fit it. With a slash in the pattern the count is 0.
    if (stored) QCOMPARE(h.fileList()->fileCount(), answer.contains(u'/') ? 0 : 3);
  }

  void desktopButtonGoesToTheDesktop() {
    Harness h;
    const std::string desktop = h.dir.mkdir("Desktop");
    h.dir.write("Desktop/on the desktop.mp3", "x");
    h.folders.desktop = desktop;
    h.startIn(h.songs);
    // The add leaves the next file selected, so the name field is filled. Changing the folder must
    // empty it, since that file is no longer in the list.
    h.add(0);
    QVERIFY(!h.fileinfo().isEmpty());

    h.click("btnGotoDesktop");
    QCOMPARE(Q(h.dirList()->path()), Q(desktop));
    QCOMPARE(Q(h.fileList()->folder()), Q(desktop));
    QCOMPARE(h.fileList()->names(), std::vector<std::string>{"on the desktop.mp3"});
    QVERIFY(h.fileinfo().isEmpty());

    // No desktop folder on this machine: the lists stay where they are.
    h.dirList()->setPath(h.songs);
    // An empty path stands for a machine without a desktop folder. The button then does nothing,
    // and no message is expected.
    h.folders.desktop.clear();
    h.click("btnGotoDesktop");
    QCOMPARE(Q(h.dirList()->path()), Q(h.songs));
  }

  void refreshRereadsOrFallsBackToTheRoot() {
    Harness h;
    const std::string sub = h.dir.mkdir("songs/sub");
    h.startIn(sub);
    h.dir.write("songs/sub/new.mp3", "x");
    h.click("btnRefresh");
    QCOMPARE(h.fileList()->names(), std::vector<std::string>{"new.mp3"});

    // The folder has gone while it was shown, so it cannot be read again. Both lists go to the
    // root together, without a message.
    std::filesystem::remove_all(sub);
    h.click("btnRefresh");
    QCOMPARE(Q(h.dirList()->path()), QStringLiteral("/"));
    QCOMPARE(Q(h.fileList()->folder()), QStringLiteral("/"));
    QVERIFY(h.desktop.messages.empty());
  }

  void driveChoiceMovesOrReturnsSilently() {
    Harness h;
    const std::string stick = h.dir.mkdir("media/STICK");
    h.dir.write("media/STICK/on stick.mp3", "x");
    // The mount point of the third volume is never created, so it cannot be listed, just like a
    // drive without a medium.
    h.volumes = {{"/dev/sda1", "/", "ext4"},
                 {"/dev/sdb1", stick, "vfat"},
                 {"/dev/sr0", h.dir / "media/EMPTY-DRIVE", "iso9660"}};
    h.startIn(h.songs);
    auto* drive = h.child<dubbing::DriveList>("Drive");
    // The songs folder lies under the root volume and not under the stick, so the box starts on
    // "/".
    QCOMPARE(Q(drive->mountPoint()), QStringLiteral("/"));

    h.fileList()->selectIndex(0);
    // Qt sends activated for a choice made by the user, not for setCurrentIndex, so the test sends
    // the signal itself after setting the index.
    drive->setCurrentIndex(1);
    emit drive->activated(1);
    QCOMPARE(Q(h.dirList()->path()), Q(stick));
    QCOMPARE(h.fileList()->names(), std::vector<std::string>{"on stick.mp3"});
    QCOMPARE(Q(drive->mountPoint()), Q(stick));

    h.fileList()->selectIndex(0);
    QVERIFY(!h.fileinfo().isEmpty());
    drive->setCurrentIndex(2);
    emit drive->activated(2);  // no medium: back to the drive of the folder list
    QCOMPARE(Q(h.dirList()->path()), Q(stick));
    QCOMPARE(Q(drive->mountPoint()), Q(stick));
    // The name field is emptied even though the folder list stays on the stick.
    QVERIFY(h.fileinfo().isEmpty());
    QVERIFY(h.desktop.messages.empty());
  }

  void workFolderMenuChangesTheWorkFolderOnly() {
    Harness h;
    const std::string next = h.dir.mkdir("next");
    Main& main = h.startIn(h.songs);
    h.add(0);
    // The separator at the end is dropped before the folder is used and stored, so paths joined to
    // it do not get two.
    h.desktop.dialogAnswers = {next + "/"};
    h.menu("MenuOptionChangeTemp");
    QCOMPARE(Q(h.desktop.dialogs.back().initial), Q(h.work));
    QCOMPARE(Q(main.workFolder()), Q(next));
    QCOMPARE(Q(main.settings().GetiniValue("TempFolder")), Q(next));

    // No further answer is set, so the dialog counts as cancelled. The folder chosen a moment ago
    // must stay.
    h.desktop.clearRecords();
    h.menu("MenuOptionChangeTemp");  // cancelled: nothing changes
    QCOMPARE(Q(main.workFolder()), Q(next));

    // The copy in the old folder is no longer a work copy: removing keeps it.
    h.selectEntry(0);
    h.click("btnDEL");
    QVERIFY(h.exists(h.work + "/a.mp3"));
    // New copies go to the new folder from here on. The entry is number 1 because the old one was
    // removed just before.
    h.add(0);
    QCOMPARE(h.entries(), QStringList{Entry(1, next + "/a.mp3")});

    h.desktop.dialogAnswers = {"/"};  // the root keeps its separator
    h.menu("MenuOptionChangeTemp");
    QCOMPARE(Q(main.workFolder()), QStringLiteral("/"));
    QCOMPARE(Q(main.settings().GetiniValue("TempFolder")), QStringLiteral("/"));
  }

  // ---- toolbar, play, about ------------------------------------------------

  // Three entries a, b, c with b selected, the file list on a; each button
  // leaves its trace: the entries, the selection, what was asked, where the
  // folder list stands and how often the about box was shown.
  void toolbarDispatchesByCaption_data() {
    // The trace reads: songs in order, selected position, what was asked, current folder, times
    // the about box was shown. "a c | 0 |  | songs | 0" for the remove button means that b is
    // gone, the selection went to a, and nothing was asked.
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("trace");
    // No reply is set, so the question is not answered with Yes and the list stays as it was. The
    // open, save and folder dialogs likewise get no answer and change nothing.
    QTest::newRow("新規") << "ToolNew"
                          << "a b c | 1 | message プレイリスト削除 | songs | 0";
    QTest::newRow("開く") << "ToolOpen"
                          << "a b c | 1 | open songs/*.m3u | songs | 0";
    QTest::newRow("保存") << "ToolSave"
                          << "a b c | 1 | save songs/*.m3u | songs | 0";
    QTest::newRow("一時") << "TemporaryFolder"
                          << "a b c | 1 | folder work | songs | 0";
    // The file list stands on a.mp3, so a is appended as the fourth song while b stays selected in
    // the play list.
    QTest::newRow("追加") << "ToolAdd"
                          << "a b c a | 1 |  | songs | 0";
    QTest::newRow("取消") << "ToolDel"
                          << "a c | 0 |  | songs | 0";
    // The selection goes along with the song that moves: b goes from position 1 to 0 here, and to
    // 2 with the button for later.
    QTest::newRow("順先") << "ToolUp"
                          << "b a c | 0 |  | songs | 0";
    QTest::newRow("順後") << "ToolDown"
                          << "a c b | 2 |  | songs | 0";
    QTest::newRow("ﾃﾞｽｸﾄｯﾌﾟ") << "ToolDesktop"
                              << "a b c | 1 |  | Desktop | 0";
    QTest::newRow("About") << "ToolAbout"
                           << "a b c | 1 |  | songs | 1";
  }
  void toolbarDispatchesByCaption() {
    QFETCH(QString, key);
    QFETCH(QString, trace);
    Harness h;
    h.folders.desktop = h.dir.mkdir("Desktop");
    Main& main = h.startIn(h.songs);
    h.add(0);
    h.add(1);
    h.add(2);
    h.selectEntry(1);
    // The adds have moved the file selection on to c.mp3, so it is put back to a for the add
    // button's row.
    h.fileList()->selectIndex(0);
    h.desktop.clearRecords();

    h.tool(key.toUtf8().constData());

    // Cuts off the temporary folder's path, which differs from run to run, so the traces can be
    // fixed texts.
    auto relative = [&](const std::string& path) { return Q(path).remove(Q(h.dir.path() + "/")); };
    QStringList names;
    for (int i = 0; i < main.playList().count(); ++i) {
      names << Q(path::BaseNamePart(main.playList().path(i)));
    }
    QStringList asked;
    for (const auto& m : h.desktop.messages) asked << QStringLiteral("message ") + Q(m.title);
    for (const auto& d : h.desktop.dialogs) {
      // Indexed by the dialog's kind, so the words must stand in the order of that enumeration:
      // open, save, folder.
      const char* kinds[] = {"open ", "save ", "folder "};
      asked << QString::fromUtf8(kinds[d.kind]) + relative(d.initial);
    }
    const QString got = names.join(QLatin1Char(' ')) + QStringLiteral(" | ") +
                        QString::number(main.playList().selected()) + QStringLiteral(" | ") +
                        asked.join(QStringLiteral(", ")) + QStringLiteral(" | ") +
                        relative(h.dirList()->path()) + QStringLiteral(" | ") +
                        QString::number(h.aboutShown);
    QCOMPARE(got, trace);
  }

  void outputDeviceMenuStoresTheChoice() {
    Harness h;
    h.writeSettings("TempFolder = " + h.work +
                    "\r\nAudioDevice = pulse/usb\r\nOutputRate = 48000\r\n");
    Main& main = h.start();
    auto* item = h.child<QAction>("MenuOutputDevice");
    QCOMPARE(item->text(), QStringLiteral("出力デバイス..."));
    QCOMPARE(item->parent()->objectName(), QStringLiteral("MenuOption"));
    QCOMPARE(Q(main.outputChoice().device), QStringLiteral("pulse/usb"));

    // outputAnswer is still empty, so the dialog reports a cancel. It was shown the stored device
    // and rate, which proves that they were read from the settings.
    h.menu("MenuOutputDevice");  // cancelled: nothing changes
    QCOMPARE(h.outputShown.size(), std::size_t{1});
    QCOMPARE(Q(h.outputShown[0].device), QStringLiteral("pulse/usb"));
    QCOMPARE(h.outputShown[0].rate, 48000);
    QCOMPARE(main.outputChoice().rate, 48000);

    // Both values are replaced in one step. After close they stand in their old lines, and no
    // second line is added for either key.
    h.outputAnswer = playback::OutputChoice{"auto", 44100};
    h.menu("MenuOutputDevice");
    QCOMPARE(Q(main.outputChoice().device), QStringLiteral("auto"));
    QCOMPARE(main.outputChoice().rate, 44100);
    h.close();
    QCOMPARE(Q(h.savedSettings()),
             Q("TempFolder = " + h.work + "\r\nAudioDevice = auto\r\nOutputRate = 44100\r\n"));
  }

  void aboutMenuShowsTheAboutBox() {
    Harness h;
    h.start();
    h.menu("MenuAbout");
    QCOMPARE(h.aboutShown, 1);
  }

  void printMenuHandsOverTheListAndItsFileName() {
    Harness h;
    Main& main = h.startIn(h.songs);
    h.add(1);
    h.add(2);
    h.menu("MenuPrint");
    QCOMPARE(h.printed.size(), 1u);
    // The work copies carry the songs' names; they have no tags.
    QCOMPARE(h.printed[0].songs.size(), 2u);
    // Without tags the title comes from the file name, less its extension.
    QCOMPARE(Q(h.printed[0].songs[0].title), QStringLiteral("b"));
    QCOMPARE(Q(h.printed[0].songs[1].title), QStringLiteral("c"));
    QCOMPARE(h.printed[0].songs[1].number, 2);
    // The songs were added by hand, so there is no list file to take a title from, and the folder
    // handed over is the one being browsed.
    QCOMPARE(Q(h.printed[0].title), QString());
    QCOMPARE(h.printed[0].folder, h.songs);

    const std::string list = h.dir.write("lists/夏の MD.m3u", h.work + "/b.mp3\r\n");
    h.desktop.messageAnswers.push_back(MsgResult::Ok);
    main.openPlayList(list);
    h.menu("MenuPrint");
    QCOMPARE(h.printed.size(), 2u);
    // Once a list is loaded, its file name without the extension is the title and its own folder
    // is handed over. The two songs from before were replaced, which leaves one.
    QCOMPARE(Q(h.printed[1].title), QStringLiteral("夏の MD"));
    QCOMPARE(h.printed[1].folder, h.dir / "lists");
    QCOMPARE(h.printed[1].songs.size(), 1u);
  }

  void printedTapeListHasTheLengthsAndTheSidesOfTheRun() {
    Harness h;
    h.startIn(h.songs);
    for (int i = 0; i < 3; ++i) h.add(i);
    // C60: 30 minutes a side; the second song no longer fits side A.
    h.lengths.presetMs(h.work + "/a.mp3", 20 * 60'000);
    // 20 + 12 = 32 minutes is more than the 30 of side A, so b.mp3 begins side B. c.mp3 has no
    // length yet and follows it there, since a run does not go back to side A.
    h.lengths.presetMs(h.work + "/b.mp3", 12 * 60'000);
    h.menu("MenuMedia_c60");
    h.menu("MenuPrint");
    QCOMPARE(h.printed.size(), 1u);
    const auto& songs = h.printed[0].songs;
    QCOMPARE(songs.size(), 3u);
    QCOMPARE(songs[0].lengthMs, std::optional<std::int64_t>(20 * 60'000));
    QVERIFY(!songs[2].lengthMs);  // not read yet: its column stays empty
    using print::Side;
    QCOMPARE(songs[0].side, Side::A);
    QCOMPARE(songs[1].side, Side::B);
    QCOMPARE(songs[2].side, Side::B);

    // A disc has no sides, so the same songs are printed with none. The side comes from the medium
    // chosen when printing, not from when the songs were added.
    h.menu("MenuMedia_md74");
    h.menu("MenuPrint");
    QCOMPARE(h.printed[1].songs[1].side, Side::None);
  }

  // ---- the medium and the run's length ------------------------------------

  void mediaMenuOffersEveryMediumAndKeepsTheChoice() {
    Harness h;
    Main& main = h.start();
    auto* media = h.child<QMenu>("MenuMedia");
    QCOMPARE(media->title(), QStringLiteral("録音メディア"));
    QVERIFY(h.child<QMenu>("MenuOption")->actions().contains(media->menuAction()));
    QStringList items;
    for (QAction* item : media->actions()) {
      QVERIFY(item->isCheckable());
      items << item->text();
    }
    QCOMPARE(
        items,
        QStringList(
            {QStringLiteral("指定しない"), QStringLiteral("MD 60分"), QStringLiteral("MD 74分"),
             QStringLiteral("MD 80分"), QStringLiteral("カセット C46 (片面23分)"),
             QStringLiteral("カセット C60 (片面30分)"), QStringLiteral("カセット C90 (片面45分)"),
             QStringLiteral("DAT 60分"), QStringLiteral("DAT 90分"), QStringLiteral("DAT 120分"),
             QStringLiteral("CD-R 74分"), QStringLiteral("CD-R 80分")}));
    QVERIFY(h.child<QAction>("MenuMedia_none")->isChecked());
    QCOMPARE(h.statusBar()->totalText(), QStringLiteral("合計 0:00"));
    // With no medium there is nothing to measure against, so the remaining time stays empty and
    // does not read as zero.
    QCOMPARE(h.statusBar()->remainingText(), QString());

    h.menu("MenuMedia_md74");
    QVERIFY(h.child<QAction>("MenuMedia_md74")->isChecked());
    QVERIFY(!h.child<QAction>("MenuMedia_none")->isChecked());
    // The list is empty, so the whole 74 minutes are left, written with hours as 1:14:00.
    QCOMPARE(h.statusBar()->remainingText(), QStringLiteral("残り 1:14:00"));
    // A choice shows in the status bar at once but reaches the file on close, so the settings must
    // not mention it yet.
    QVERIFY(!h.exists(h.settings) || !Q(h.savedSettings()).contains(QStringLiteral("Media")));
    h.close();
    QCOMPARE(Q(h.savedSettings()), Q("TempFolder = " + h.work + "\r\nMedia = md74\r\n"));
    Q_UNUSED(main);
  }

  void storedMediumIsShown_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("checked");
    QTest::addColumn<QString>("remaining");
    QTest::newRow("no key") << QString() << "MenuMedia_none" << QString();
    // A tape shows each side on its own: C60 means 30 minutes for A and 30 for B, not one figure
    // of 60.
    QTest::newRow("a tape") << "Media = c60\r\n"
                            << "MenuMedia_c60"
                            << "A面 残り 30:00 / B面 残り 30:00";
    QTest::newRow("a CD-R") << "Media = cdr80\r\n"
                            << "MenuMedia_cdr80"
                            << "残り 1:20:00";
    // A medium that is not known counts as no medium, so a damaged or foreign value does not stop
    // the start.
    QTest::newRow("an unknown value is none") << "Media = md99\r\n"
                                              << "MenuMedia_none" << QString();
  }
  void storedMediumIsShown() {
    QFETCH(QString, line);
    QFETCH(QString, checked);
    QFETCH(QString, remaining);
    Harness h;
    h.writeSettings("TempFolder = " + h.work + "\r\n" + line.toStdString());
    h.start();
    QVERIFY(h.child<QAction>(checked.toUtf8().constData())->isChecked());
    QCOMPARE(h.statusBar()->remainingText(), remaining);
  }

  void aRunLongerThanTheMediumIsRedAndAskedAbout() {
    Harness h;
    h.writeSettings("TempFolder = " + h.work + "\r\nMedia = md60\r\n");
    Main& main = h.startIn(h.songs);
    main.show();
    // Known before the song is added, so the total is exact at once. b.mp3 gets no length here and
    // stays unread until finish() is called.
    h.lengths.presetMs(h.work + "/a.mp3", 30 * 60'000);
    h.add(0);
    QCOMPARE(h.statusBar()->totalText(), QStringLiteral("合計 30:00"));
    h.add(1);  // b.mp3 is still being read
    // The second song adds 5 seconds even before its own length is known, so 30:00 becomes 30:05.
    // The words after the time mark it as a lower limit, and it is not shown in red as long as it
    // fits.
    QCOMPARE(h.statusBar()->totalText(), QStringLiteral("合計 30:05 以上"));
    QVERIFY(!h.statusBar()->remainingIsRed());
    // 30:00 + 29:56 + 0:05 = 1:00:01, one second more than the 60 minutes of the medium. The two
    // songs alone would fit, so the added 5 seconds decide the case.
    h.lengths.finish(h.work + "/b.mp3", SongLength::Of(29 * 60'000 + 56'000));
    QCOMPARE(h.statusBar()->totalText(), QStringLiteral("合計 1:00:01"));
    QCOMPARE(h.statusBar()->remainingText(), QStringLiteral("0:01 超過"));
    QVERIFY(h.statusBar()->remainingIsRed());

    // No keeps the window open and starts no recording, so the user can still shorten the list.
    h.desktop.messageAnswers = {MsgResult::No};
    h.click("btnPlay");
    QCOMPARE(h.desktop.messages.size(), std::size_t(1));
    const auto& asked = h.desktop.lastMessage();
    QCOMPARE(Q(asked.text), QStringLiteral("録音時間がメディアの長さを 0:01 超えています。"
                                           "このまま録音しますか？"));
    QCOMPARE(Q(asked.title), QStringLiteral("Sorvel"));
    QVERIFY(asked.icon == MsgIcon::Question && asked.buttons == MsgButtons::YesNo);
    QCOMPARE(h.launcher.opens, 0);
    QVERIFY(main.isVisible());

    h.desktop.messageAnswers = {MsgResult::Yes};
    h.click("btnPlay");
    QCOMPARE(h.launcher.opens, 1);
    // The recording window gets the songs as known and the medium.
    const dubbing::RecordingRun run = h.launcher.opened->recordingRun();
    // The run handed over carries the same lengths as the status bar, and song names without
    // folder and extension.
    QCOMPARE(run.songs.size(), std::size_t(2));
    QCOMPARE(run.songs[1].lengthMs, std::optional<std::int64_t>(29 * 60'000 + 56'000));
    QCOMPARE(Q(run.songs[1].name), QStringLiteral("b"));
    // Compares addresses, so the run must point to the shared entry for the medium and not to a
    // copy of it.
    QVERIFY(run.medium == &medium::MediumByKey("md60"));
    main.show();

    // Shorter again: no question.
    h.selectEntry(1);
    // One song of 30:00 is left on 60 minutes, and the 5 seconds go with the second song, so
    // exactly 30:00 remain.
    h.click("btnDEL");
    QCOMPARE(h.statusBar()->remainingText(), QStringLiteral("残り 30:00"));
    QVERIFY(!h.statusBar()->remainingIsRed());
    h.click("btnPlay");
    // The records were not cleared, so the 2 are the earlier No and Yes. This start asked nothing.
    QCOMPARE(h.desktop.messages.size(), std::size_t(2));
    QCOMPARE(h.launcher.opens, 2);
  }

  void playHidesTheWindowAndOpensTheRecordingWindow() {
    Harness h;
    Main& main = h.startIn(h.songs);
    main.show();
    h.click("btnPlay");  // an empty list: nothing happens
    QCOMPARE(h.launcher.opens, 0);
    QVERIFY(main.isVisible());

    h.add(0);
    h.add(1);
    h.click("btnPlay");
    QCOMPARE(h.launcher.opens, 1);
    // The window has to be hidden before the launcher is called, not after, so that the two
    // windows do not stand on the screen together.
    QVERIFY(!h.launcher.mainVisibleWhenOpened);
    QVERIFY(!main.isVisible());
    dubbing::MainWindowLink& link = *h.launcher.opened;
    QCOMPARE(link.songCount(), 2);
    QCOMPARE(Q(link.entry(1)), Entry(2, h.work + "/b.mp3"));
    // A position past the last song gives an empty text instead of failing. Positions start at 0,
    // so 2 is one past the end of two songs.
    QCOMPARE(Q(link.entry(2)), QString());
    QVERIFY(!link.isMainVisible());
    QCOMPARE(h.entries().size(), 2);  // the run leaves the list alone

    link.showMain();
    QVERIFY(main.isVisible());
    QVERIFY(link.isMainVisible());

    // The recording window closing the main window runs the unload.
    main.hide();
    // The window is already hidden here, as it is during a recording. Closing it through the link
    // must still ask about the copies, delete them on Yes and report unloaded once.
    QSignalSpy unloaded(&main, &Main::unloaded);
    h.desktop.messageAnswers = {MsgResult::Yes};
    link.closeMain();
    QCOMPARE(unloaded.count(), 1);
    QVERIFY(!h.exists(h.work + "/a.mp3"));
  }
};

QTEST_MAIN(TestMain)
#include "test_main.moc"
