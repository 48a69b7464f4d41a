// The dubbing main window. Start and end: the settings, the work folder asked for, the window as it
// first shows, the unload.
#include <algorithm>

#include "dubbing/tests/mainharness.h"

using namespace sorvel::dubbing::mainharness;

// Follows the main window from its first start to its unload. Creating the window reads the
// settings and asks for a work folder until a usable one is known; closing it asks about the work
// copies, writes the settings and emits unloaded. The tests put a settings file, queued answers or
// a failing file operation in place first, then create the window and look at the dialogs shown
// and the file left behind. Others start a window and check its texts and places, given in twips
// and compared in pixels.
class TestMainStart : public QObject {
  Q_OBJECT

 private slots:
  void firstStartAsksUntilAFolderIsChosen() {
    Harness h;
    // Three answers, used in order: a cancel, a folder that does not exist, and a good one with a
    // trailing slash. The first two are turned down, which makes three dialogs.
    h.desktop.dialogAnswers = {"", h.dir / "not-there", h.work + "/"};
    // The asking takes place inside create(); when it returns, the answers are used up and the
    // work folder is set.
    Main& main = h.create();

    QCOMPARE(h.desktop.folderDialogs(), 3);
    for (const auto& dialog : h.desktop.dialogs) {
      QCOMPARE(FromUtf8(dialog.filterOrPrompt),
               QStringLiteral("一時的にファイルを保管するフォルダを指定してください。デスクトップに"
                              "作ったフォルダなどを指定することをおすすめします。"));
    }
    QCOMPARE(FromUtf8(h.desktop.dialogs[0].initial), QString());
    // The folder chosen before is offered again, less its trailing separator.
    QCOMPARE(FromUtf8(h.desktop.dialogs[2].initial), FromUtf8(h.dir / "not-there"));
    QVERIFY(!main.isVisible());
    // The trailing slash of the answer is gone. Paths are built as folder + "/" + name, so keeping
    // it would double the separator.
    QCOMPARE(FromUtf8(main.workFolder()), FromUtf8(h.work));
    QCOMPARE(FromUtf8(h.fileList()->pattern()), QStringLiteral("*.*"));
    QVERIFY(!h.exists(h.settings));  // written only at the end

    // The menu item asks for the pattern in an input box; its answer has to wait here before the
    // menu is triggered.
    h.desktop.inputAnswers = {"*.mp3"};
    h.menu("MenuExtSetting");
    h.close();
    // SelectExt is written because the pattern was changed. Left alone, it gets no line at all, as
    // the tests below with an unread file show.
    QCOMPARE(FromUtf8(h.savedSettings()),
             FromUtf8("TempFolder = " + h.work + "\r\nSelectExt = *.mp3\r\n"));
  }

  // Settings files as found at start ({work} is the work folder, {gone} a
  // folder that does not exist), and the file written at the end.
  void startWithSettings_data() {
    // Columns: the file before the start, the number of folder dialogs, the pattern the file list
    // gets, and the file after the close.
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("dialogs");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("saved");

    QTest::newRow("stored folder exists: nothing asked")
        << "TempFolder = {work}\r\nSelectExt = *.mp3\r\n"
        << 0 << "*.mp3"
        << "TempFolder = {work}\r\nSelectExt = *.mp3\r\n";
    // The line keeps its place and its spelling of the key, and the section header and the comment
    // survive; just the value changes and the equals sign gets its spaces. With a file that has no
    // SelectExt the pattern is empty, unlike the *.* of a start without any file.
    QTest::newRow("stored folder gone: new folder in the key's own line and spelling")
        << "[Sorvel]\r\nTEMPFOLDER={gone}\r\n; end\r\n"
        << 1 << ""
        << "[Sorvel]\r\nTEMPFOLDER = {work}\r\n; end\r\n";
    // The line for SelectExt is also written anew, with spaces. A key that was missing is added in
    // small letters.
    QTest::newRow("key missing: added after the last line")
        << "; settings\r\nSelectExt=*.wav\r\n"
        << 1 << "*.wav"
        << "; settings\r\nSelectExt = *.wav\r\ntempfolder = {work}\r\n";
    // It is not enough that the path exists; it has to be a folder.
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
    // Used for the file at the start and for the one expected at the end, so both speak of the
    // same temporary folders. The text is taken by value, as replace() changes it in place.
    auto fill = [&](QString text) {
      return text.replace(QStringLiteral("{work}"), FromUtf8(h.work))
          .replace(QStringLiteral("{gone}"), FromUtf8(h.dir / "gone"))
          .replace(QStringLiteral("{file}"), FromUtf8(h.songs + "/a.mp3"))
          .toStdString();
    };
    h.writeSettings(fill(file));
    // Queued for every row; where the stored folder exists it is simply not used.
    h.desktop.dialogAnswers = {h.work};

    Main& main = h.create();
    QCOMPARE(h.desktop.folderDialogs(), dialogs);
    // With no dialog shown the record is empty, and dialogs[0] would read past its end.
    if (dialogs > 0)
      QCOMPARE(FromUtf8(h.desktop.dialogs[0].initial), QString());  // nothing preselected
    QCOMPARE(FromUtf8(main.workFolder()), FromUtf8(h.work));
    QCOMPARE(FromUtf8(h.fileList()->pattern()), pattern);

    h.close();
    QCOMPARE(FromUtf8(h.savedSettings()), FromUtf8(fill(saved)));
  }

  void unreadableSettingsStillEndWithAWorkFolder() {
    Harness h;
    // This folder exists, so a file that was read after all would be accepted without a question.
    // Any use of it would show up in the counts below.
    const std::string other = h.dir.mkdir("other");
    h.writeSettings("TempFolder = " + other + "\r\nSelectExt = *.mp3\r\n");
    // Just the next read fails. The file itself is intact, so the window has to manage without
    // what it holds.
    h.fs.failNext(Op::ReadFile);
    // The cancel comes first: with no folder known it must lead to another dialog.
    h.desktop.dialogAnswers = {"", h.work};

    Main& main = h.create();
    // Nothing read counts: a cancel does not end the asking, the pattern stays.
    QCOMPARE(h.desktop.folderDialogs(), 2);
    QCOMPARE(FromUtf8(main.workFolder()), FromUtf8(h.work));
    QCOMPARE(FromUtf8(h.fileList()->pattern()), QStringLiteral("*.*"));
    h.close();
    // Nothing of the unread file is carried over: the old folder and the SelectExt line are both
    // gone.
    QCOMPARE(FromUtf8(h.savedSettings()), FromUtf8("TempFolder = " + h.work + "\r\n"));
  }

  // A settings file over 1 MiB is not read: the work folder is asked for.
  void aHugeSettingsFileIsRefusedUnread() {
    Harness h;
    const std::string other = h.dir.mkdir("other");
    // The filler alone is 1 << 20 = 1,048,576 bytes, so the lines around it push the file just
    // over the limit. The usable folder stands at the very front, where even a partial read would
    // find it.
    const std::string huge =
        "TempFolder = " + other + "\r\n; " + std::string(1 << 20, 'x') + "\r\n";
    h.writeSettings(huge);
    h.desktop.dialogAnswers = {"", h.work};

    Main& main = h.create();
    QCOMPARE(h.desktop.messages.size(), std::size_t(1));
    // The box names the file, so the user can tell which one was refused.
    QVERIFY(h.desktop.messages[0].text.find("Sorvel2.ini") != std::string::npos);
    QVERIFY(h.desktop.messages[0].icon == MsgIcon::Error);
    QCOMPARE(h.desktop.folderDialogs(), 2);  // a cancel does not end the asking
    QCOMPARE(FromUtf8(main.workFolder()), FromUtf8(h.work));
    // Once a folder is chosen, the settings written at the end hold it.
    h.close();
    QCOMPARE(FromUtf8(h.savedSettings()), FromUtf8("TempFolder = " + h.work + "\r\n"));
  }

  void aFolderWhoseNameHoldsALineBreakIsRefusedAndAskedAgain_data() {
    QTest::addColumn<QString>("name");
    // Settings are kept one to a line, so a break inside the value would cut the folder's name in
    // two. Either character alone is enough to refuse it.
    QTest::newRow("LF") << "two\nlines";
    QTest::newRow("CR") << "two\rlines";
  }
  void aFolderWhoseNameHoldsALineBreakIsRefusedAndAskedAgain() {
    QFETCH(QString, name);
    Harness h;
    // The folder is really made, so it is its name that is refused and not a missing folder.
    const std::string broken = h.dir.mkdir(name.toStdString());
    h.desktop.dialogAnswers = {broken, h.work};
    Main& main = h.create();
    QCOMPARE(h.desktop.folderDialogs(), 2);
    // Two dialogs but one message: the refusal is explained once, then the asking goes on.
    QCOMPARE(h.desktop.messages.size(), std::size_t(1));
    QCOMPARE(FromUtf8(h.desktop.lastMessage().text),
             QStringLiteral("改行を含む名前のフォルダは一時保存フォルダにできません。"
                            "別のフォルダを指定してください。"));
    QCOMPARE(FromUtf8(main.workFolder()), FromUtf8(h.work));

    // From the menu as well; the cancel after it keeps the folder.
    h.desktop.clearRecords();
    // The refused folder brings the dialog back here too. The cancel then ends it, because there
    // is already a folder to keep, while at the first start a cancel asks again.
    h.desktop.dialogAnswers = {broken, ""};
    h.menu("MenuOptionChangeTemp");
    QCOMPARE(h.desktop.folderDialogs(), 2);
    QCOMPARE(FromUtf8(main.workFolder()), FromUtf8(h.work));
    h.close();
    QCOMPARE(FromUtf8(h.savedSettings()), FromUtf8("TempFolder = " + h.work + "\r\n"));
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
    // At its place, and its box ends above the status bar, however tall the
    // face that stands in for Arial.
    QCOMPARE(logo->pos(), ui::TwipsPoint(120, 5520));
    // QRect::bottom() is the last row inside the box, so a strict "less than" lets the two touch
    // but not overlap.
    QVERIFY2(logo->geometry().bottom() < h.statusBar()->geometry().top(),
             qPrintable(QStringLiteral("logo ends at %1, the status bar starts at %2")
                            .arg(logo->geometry().bottom())
                            .arg(h.statusBar()->geometry().top())));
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
    // Taken before minimizing, frame and menu bar aside, so the restored window can be held
    // against its own earlier size.
    const QSize outer = main.size();
    main.showMinimized();
    main.showNormal();
    QCOMPARE(main.size(), outer);
  }

  void controlsStandAtTheirPlaces_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("twips");
    // The QRect carries left, top, width and height in twips; the test turns them into pixels. The
    // name serves both as the row's label and to find the control.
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
    // These numbers lie inside the rectangle of DirList: the button sits on top of the list, as
    // btnRefresh does on FileList.
    row("btnGotoDesktop", 1320, 4920, 375, 375);
    row("btnRefresh", 5520, 5040, 495, 255);
    row("PlayList", 7200, 840, 4335, 4380);
    row("BtnCrear", 9600, 5640, 855, 495);
    row("btnPlay", 10680, 5280, 855, 855);
    // 6345 + 255 = 6600, so the bar ends exactly at the bottom of the client area.
    row("StatusBar", 0, 6345, 11580, 255);
  }
  void controlsStandAtTheirPlaces() {
    QFETCH(QString, name);
    QFETCH(QRect, twips);
    Harness h;
    h.start();
    const QWidget* control = h.child<QWidget>(name.toUtf8().constData());
    // Each of the four numbers is converted by itself, for example btnRefresh to 368, 336, 33 and
    // 17. The geometry is relative to the control's parent.
    QCOMPARE(control->geometry(), QRect(ui::Twips(twips.x()), ui::Twips(twips.y()),
                                        ui::Twips(twips.width()), ui::Twips(twips.height())));
  }

  void captionsAndTooltips_data() {
    QTest::addColumn<QString>("key");  // a button's name, or a toolbar key after "tool:"
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("tooltip");
    // An empty string means that the button has no caption or no tooltip, and this is checked like
    // any other text.
    const char* rows[][3] = {
        {"btnADD", "追加", "曲を追加します"},
        {"btnDEL", "取消", "追加した曲を取り消します"},
        {"btnFirst", "曲順 先", "曲順を先にします"},
        {"btnLast", "曲順 後", "曲順を後にします"},
        {"btnGotoDesktop", "", "ﾃﾞｽｸﾄｯﾌﾟを表示します"},
        {"btnRefresh", "更新", ""},
        {"BtnCrear", "やり直す", "プレイリスト(曲順リスト)を全て消します"},
        {"btnPlay", "全てよし", ""},
        {"tool:ToolNew", "新規", "プレイリスト(曲順リスト)を全て消します"},
        {"tool:ToolOpen", "開く", "保存してあるプレイリスト(曲順リスト)を読み込みます"},
        {"tool:ToolSave", "保存", "プレイリスト(曲順リスト)を保存します"},
        {"tool:TemporaryFolder", "一時", "一時的に音楽データを格納するﾌｫﾙﾀﾞを指定します。"},
        {"tool:ToolAdd", "追加", "曲を追加します"},
        {"tool:ToolDel", "取消", "追加した曲を取り消します"},
        {"tool:ToolUp", "順先", "曲順を先にします"},
        {"tool:ToolDown", "順後", "曲順を後にします"},
        {"tool:ToolDesktop", "ﾃﾞｽｸﾄｯﾌﾟ", "ﾃﾞｽｸﾄｯﾌﾟﾌｫﾙﾀﾞを表示します"},
        {"tool:ToolAbout", "About", "このソフトの情報・URLを表示します"},
    };
    for (const auto& row : rows) {
      QTest::newRow(row[0]) << QString::fromUtf8(row[0]) << QString::fromUtf8(row[1])
                            << QString::fromUtf8(row[2]);
    }
  }
  void captionsAndTooltips() {
    QFETCH(QString, key);
    QFETCH(QString, caption);
    QFETCH(QString, tooltip);
    Harness h;
    h.start();
    const QString tool = QStringLiteral("tool:");
    // Toolbar buttons are fetched from the toolbar by key, with the five characters of "tool:" cut
    // off; the others are found by object name. Both are handled as QAbstractButton, which has the
    // text and the tooltip.
    const QAbstractButton* button =
        key.startsWith(tool) ? h.child<ui::CaptionToolBar>("Toolbar")->button(key.mid(tool.size()))
                             : h.main->findChild<QAbstractButton*>(key);
    // findChild() gives null for a name it does not find; stopping here keeps the next lines from
    // using it.
    QVERIFY(button);
    QCOMPARE(button->text(), caption);
    QCOMPARE(button->toolTip(), tooltip);
  }

  void fieldsTooltipsAndToolbarOrder() {
    Harness h;
    h.start();
    h.main->show();
    // The check of the order needs real positions and visible buttons, so it waits until the
    // window is on the screen.
    QVERIFY(QTest::qWaitForWindowExposed(h.main.get()));
    QCOMPARE(h.child<QLineEdit>("Fileinfo")->toolTip(), QStringLiteral("選択中のファイル名です"));
    QCOMPARE(h.child<QWidget>("PlayList")->toolTip(),
             QStringLiteral("プレイリスト(曲順リスト)です"));
    // The toolbar's buttons from left to right.
    QStringList order;
    const auto* toolbar = h.child<ui::CaptionToolBar>("Toolbar");
    QList<QToolButton*> tools = toolbar->findChildren<QToolButton*>();
    // findChildren() follows the order of the object tree, which need not be the order on the
    // screen, so the buttons are sorted by their left edge.
    std::sort(tools.begin(), tools.end(),
              [](const QToolButton* a, const QToolButton* b) { return a->x() < b->x(); });
    for (const QToolButton* t : tools) {
      // Hidden buttons and those without a name are passed over, so what is compared is the named
      // buttons the user sees.
      if (t->isVisible() && !t->objectName().isEmpty()) order << t->objectName();
    }
    QCOMPARE(order, QStringList({QStringLiteral("ToolNew"), QStringLiteral("ToolOpen"),
                                 QStringLiteral("ToolSave"), QStringLiteral("TemporaryFolder"),
                                 QStringLiteral("ToolAdd"), QStringLiteral("ToolDel"),
                                 QStringLiteral("ToolUp"), QStringLiteral("ToolDown"),
                                 QStringLiteral("ToolDesktop"), QStringLiteral("ToolAbout")}));
  }

  void unload_data() {
    // The answer travels as an int, a type test data can hold without being registered, and is
    // turned back into MsgResult in the test.
    QTest::addColumn<int>("answer");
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
    // The spy has to be in place before the close, as it counts just the signals sent after it was
    // made.
    QSignalSpy unloaded(h.main.get(), &Main::unloaded);
    // With the old file gone, what is read below can only come from this close.
    std::filesystem::remove(h.settings);  // the save writes it anew
    h.desktop.messageAnswers = {MsgResult(answer)};

    h.close();
    QCOMPARE(h.desktop.messages.size(), std::size_t(1));
    QCOMPARE(FromUtf8(h.desktop.lastMessage().text), QString::fromUtf8(kClearQuestion));
    QCOMPARE(FromUtf8(h.desktop.lastMessage().title), QStringLiteral("プレイリスト削除"));
    QVERIFY(h.desktop.lastMessage().icon == MsgIcon::Question);
    QVERIFY(h.desktop.lastMessage().buttons == MsgButtons::YesNo);
    QCOMPARE(h.exists(h.work + "/a.mp3"), copiesKept);
    QCOMPARE(h.exists(h.work + "/b.mp3"), copiesKept);
    // The settings are saved whichever way the question is answered; the answer decides about the
    // copies alone.
    QCOMPARE(FromUtf8(h.savedSettings()), FromUtf8("TempFolder = " + h.work + "\r\n"));
    QCOMPARE(unloaded.count(), 1);
  }

  void unloadWithAnEmptyListAsksNothing() {
    Harness h;
    h.start();
    // Drops what the start may have recorded, so an empty record speaks for the close alone.
    h.desktop.clearRecords();
    h.close();
    QVERIFY(h.desktop.messages.empty());
  }

  void settingsThatCannotBeSavedAreReported() {
    Harness h;
    h.start();
    QSignalSpy unloaded(h.main.get(), &Main::unloaded);
    // Fails every write from now on, so trying again would not help the save either.
    h.fs.failAlways(Op::WriteFileAtomic);
    // Shown first, or the check that the window is hidden after the close would hold without it.
    h.main->show();
    QVERIFY(h.main->close());  // never refused
    QVERIFY(!h.main->isVisible());
    // The list is empty, so no question about clearing it mixes in, and the one message is the
    // failed save.
    QCOMPARE(h.desktop.messages.size(), std::size_t(1));
    QCOMPARE(FromUtf8(h.desktop.lastMessage().text),
             QStringLiteral("設定ファイルが保存できません。"));
    QVERIFY(h.desktop.lastMessage().icon == MsgIcon::Error);
    QVERIFY(h.desktop.lastMessage().buttons == MsgButtons::Ok);
    QCOMPARE(FromUtf8(h.desktop.lastMessage().title), QStringLiteral("Sorvel"));
    // The unload is carried through to its signal in spite of the error, so whoever waits for it
    // is not left hanging.
    QCOMPARE(unloaded.count(), 1);
  }
};

QTEST_MAIN(TestMainStart)
#include "main_start_test.moc"
