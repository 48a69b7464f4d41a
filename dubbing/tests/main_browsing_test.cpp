// The dubbing main window. Browsing: file patterns, the desktop, refresh, drives and the work
// folder menu.
#include "dubbing/tests/mainharness.h"

using namespace sorvel::dubbing::mainharness;

// Each slot builds its own Harness, so folders, settings and recorded boxes do not carry over.
// Within a slot the steps build on each other, and the first failed check leaves the slot.
class TestMainBrowsing : public QObject {
  Q_OBJECT

 private slots:
  void filePatternIsKeptWhenGiven_data() {
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("stored");
    QTest::newRow("an answer is shown and stored") << "*.MP3;b*"
                                                   << "*.MP3;b*" << true;
    // The empty string stands for both cases, so the window cannot tell a cancelled box from a
    // cleared one and keeps the old pattern for either.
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
    h.writeSettings("TempFolder = " + h.work + "\r\nSelectExt = *.*\r\n");
    h.startIn(h.songs);
    h.desktop.inputAnswers = {answer.toStdString()};
    h.menu("MenuExtSetting");
    QCOMPARE(h.desktop.inputs.size(), std::size_t(1));
    QCOMPARE(FromUtf8(h.desktop.inputs[0].prompt),
             QStringLiteral("拡張子を指定してください。セミコロン(;)で区切れます。"));
    QCOMPARE(FromUtf8(h.desktop.inputs[0].title), QStringLiteral("拡張子の指定"));
    // The box opens with the pattern in force, here the one from the settings file.
    QCOMPARE(FromUtf8(h.desktop.inputs[0].answer), QStringLiteral("*.*"));
    QCOMPARE(FromUtf8(h.fileList()->pattern()), pattern);
    // The file spells the key SelectExt and the lookup uses selectext, so this also relies on keys
    // being found whatever their case.
    QCOMPARE(FromUtf8(h.main->settings().GetiniValue("selectext")),
             stored ? answer : QStringLiteral("*.*"));
    // For *.MP3;b* all three songs are expected: the match ignores case, and b.mp3, which fits
    // both parts, is counted once.
    if (stored) QCOMPARE(h.fileList()->fileCount(), answer.contains(u'/') ? 0 : 3);
  }

  void desktopButtonGoesToTheDesktop() {
    Harness h;
    const std::string desktop = h.dir.mkdir("Desktop");
    h.dir.write("Desktop/on the desktop.mp3", "x");
    h.folders.desktop = desktop;
    h.startIn(h.songs);
    h.add(0);
    // The song details must be filled before the click, or finding them empty afterwards would
    // prove nothing.
    QVERIFY(!h.fileinfo().isEmpty());

    h.click("btnGotoDesktop");
    QCOMPARE(FromUtf8(h.dirList()->path()), FromUtf8(desktop));
    QCOMPARE(FromUtf8(h.fileList()->folder()), FromUtf8(desktop));
    QCOMPARE(h.fileList()->names(), std::vector<std::string>{"on the desktop.mp3"});
    QVERIFY(h.fileinfo().isEmpty());

    // No desktop folder on this machine: the lists stay where they are.
    h.dirList()->setPath(h.songs);
    // Changed while the window is running: the desktop folder is asked for at the click, not
    // remembered from the start.
    h.folders.desktop.clear();
    h.click("btnGotoDesktop");
    QCOMPARE(FromUtf8(h.dirList()->path()), FromUtf8(h.songs));
    // ... nor where the desktop names one that is not there.
    h.folders.desktop = desktop + "-gone";
    h.click("btnGotoDesktop");
    QCOMPARE(FromUtf8(h.dirList()->path()), FromUtf8(h.songs));
  }

  void refreshRereadsOrFallsBackToTheRoot() {
    Harness h;
    const std::string sub = h.dir.mkdir("songs/sub");
    h.startIn(sub);
    // Written after the folder was opened, so the file can be expected in the list only once the
    // button rereads it.
    h.dir.write("songs/sub/new.mp3", "x");
    h.click("btnRefresh");
    QCOMPARE(h.fileList()->names(), std::vector<std::string>{"new.mp3"});

    std::filesystem::remove_all(sub);
    h.click("btnRefresh");
    // The parent folder songs still exists, but the fallback is the root itself, not the nearest
    // folder left. It happens without a message box.
    QCOMPARE(FromUtf8(h.dirList()->path()), QStringLiteral("/"));
    QCOMPARE(FromUtf8(h.fileList()->folder()), QStringLiteral("/"));
    QVERIFY(h.desktop.messages.empty());
  }

  void driveChoiceMovesOrReturnsSilently() {
    Harness h;
    const std::string stick = h.dir.mkdir("media/STICK");
    h.dir.write("media/STICK/on stick.mp3", "x");
    // The rows of the drive list follow this order: 0 is the root, 1 the stick, 2 a drive whose
    // mount folder is never created and so cannot be opened.
    h.volumes = {{"/dev/sda1", "/", "ext4"},
                 {"/dev/sdb1", stick, "vfat"},
                 {"/dev/sr0", h.dir / "media/EMPTY-DRIVE", "iso9660"}};
    h.startIn(h.songs);
    auto* drive = h.child<dubbing::DriveList>("Drive");
    QCOMPARE(FromUtf8(drive->mountPoint()), QStringLiteral("/"));

    h.fileList()->selectIndex(0);
    drive->setCurrentIndex(1);
    // Setting the index from code does not send activated(), which Qt keeps for a choice by the
    // user, so the test sends it itself.
    emit drive->activated(1);
    QCOMPARE(FromUtf8(h.dirList()->path()), FromUtf8(stick));
    QCOMPARE(h.fileList()->names(), std::vector<std::string>{"on stick.mp3"});
    QCOMPARE(FromUtf8(drive->mountPoint()), FromUtf8(stick));

    h.fileList()->selectIndex(0);
    QVERIFY(!h.fileinfo().isEmpty());
    drive->setCurrentIndex(2);
    emit drive->activated(2);  // no medium: back to the drive of the folder list
    QCOMPARE(FromUtf8(h.dirList()->path()), FromUtf8(stick));
    QCOMPARE(FromUtf8(drive->mountPoint()), FromUtf8(stick));
    // Even a failed drive change clears the song details, although the folder list has stayed on
    // the stick.
    QVERIFY(h.fileinfo().isEmpty());
    QVERIFY(h.desktop.messages.empty());
  }

  void workFolderMenuChangesTheWorkFolderOnly() {
    Harness h;
    const std::string next = h.dir.mkdir("next");
    Main& main = h.startIn(h.songs);
    h.add(0);
    // The trailing separator is there to be taken off: the work folder and the stored TempFolder
    // are both expected without it.
    h.desktop.dialogAnswers = {next + "/"};
    h.menu("MenuOptionChangeTemp");
    QCOMPARE(FromUtf8(h.desktop.dialogs.back().initial), FromUtf8(h.work));
    QCOMPARE(FromUtf8(main.workFolder()), FromUtf8(next));
    QCOMPARE(FromUtf8(main.settings().GetiniValue("TempFolder")), FromUtf8(next));

    h.desktop.clearRecords();
    h.menu("MenuOptionChangeTemp");  // cancelled: nothing changes
    QCOMPARE(FromUtf8(main.workFolder()), FromUtf8(next));

    // The copy in the old folder is no longer a work copy: removing keeps it.
    h.selectEntry(0);
    h.click("btnDEL");
    QVERIFY(h.exists(h.work + "/a.mp3"));
    h.add(0);
    // The entry is number 1 again because the removal emptied the list, and the new copy goes to
    // the new work folder.
    QCOMPARE(h.entries(), QStringList{Entry(1, next + "/a.mp3")});

    // Taking the separator off here as well would leave an empty path.
    h.desktop.dialogAnswers = {"/"};  // the root keeps its separator
    h.menu("MenuOptionChangeTemp");
    QCOMPARE(FromUtf8(main.workFolder()), QStringLiteral("/"));
    QCOMPARE(FromUtf8(main.settings().GetiniValue("TempFolder")), QStringLiteral("/"));
  }
};

QTEST_MAIN(TestMainBrowsing)
#include "main_browsing_test.moc"
