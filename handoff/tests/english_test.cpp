// Sorvel3 in English, as main.cpp installs it: the main window before and
// after a hand-off, its menus and boxes, the version window and the print
// dialog, with nothing left in Japanese. The fixture's songs and folders have
// ASCII names.
#include <QComboBox>
#include <QTest>

#include <memory>

#include "desktop/print/printdialog.h"
#include "desktop/tests/print/fakeprintdevices.h"
#include "desktop/toolbar.h"
#include "desktop/translations.h"
#include "handoff/imltreeview.h"
#include "handoff/mainwindow.h"
#include "handoff/splashform.h"
#include "handoff/tests/faketreefs.h"
#include "tests/support/englishwalk.h"
#include "tests/support/fakedesktop.h"
#include "tests/support/fakefolders.h"
#include "tests/support/fakesonginfo.h"
#include "tests/support/faketimer.h"
#include "tests/support/faultyfs.h"
#include "tests/support/tempdir.h"

using sorvel::MsgResult;
using sorvel::testing::EnglishWalk;
using sorvel::testing::FakeDesktop;
using sorvel::testing::TempDir;

// One long scenario, not many small tests: the windows, boxes and printed sheets all go into a
// single EnglishWalk, and its leftovers are judged once at the end, so Japanese text found early
// does not stop the later windows from being visited.
class EnglishTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // Installed before the test function runs, so before the windows are built and take their
    // texts.
    sorvel::ui::InstallTranslations(*QCoreApplication::instance(), QStringLiteral("handoff"),
                                    sorvel::Language::English);
  }

  void everyTextIsEnglish() {
    TempDir music;
    for (const char* name : {"a.mp3", "b.mp3", "c.wav"}) music.write(name, "x");
    // One list serves twice: ToolOpen loads it, and ToolSave is then pointed at the same file,
    // which already exists.
    const std::string saved = music.write("saved.m3u", music.path() + "/a.mp3\r\n");
    TempDir temp;
    TempDir program;
    program.write("Blank.mp3", "silence");
    FakeDesktop desktop;
    desktop.facts.programFolder = program.path();
    sorvel::testing::FakeFolders folders;
    // The slash is needed because file names are appended to the temporary folder as they are,
    // without a separator.
    folders.temp = temp.path() + "/";
    sorvel::handoff::testing::FakeTreeFileSystem treeFs;
    sorvel::testing::FaultyFileSystem fs;
    sorvel::testing::FakeSongInfo lengths;
    sorvel::testing::FakeTimer handOffTimer;
    std::vector<sorvel::ui::PrintRequest> printed;
    // Declared after the fakes it is given, so it is destroyed before them.
    sorvel::handoff::Main main(
        {desktop, folders, treeFs, fs, [](QWidget*) {}, &lengths, {}, nullptr, &handOffTimer});
    // Keeps the request instead of opening a dialog; the print dialog further down is built from
    // it.
    main.setPrintDialog([&printed](QWidget*, sorvel::ui::PrintRequest request) {
      printed.push_back(std::move(request));
    });
    main.resize(800, 600);
    main.show();
    main.dirList()->setPath(music.path());
    main.playList().AppendEntry(music.path() + "/a.mp3");
    main.playList().AppendEntry(music.path() + "/b.mp3");

    EnglishWalk walk;
    walk.widget(QStringLiteral("Sorvel3"), &main);

    // Handed off, then asked again within ten seconds; a list loaded over
    // the songs, saved over a file; a new list.
    auto tool = [&main](const char* key) {
      // A failed check returns from the lambda only: the test is marked as failed, but the later
      // steps still run.
      QToolButton* button =
          main.findChild<sorvel::ui::CaptionToolBar*>()->button(QString::fromLatin1(key));
      QVERIFY2(button, key);
      button->click();
    };
    auto* handOff = main.findChild<QAbstractButton*>(QStringLiteral("btnPlay"));
    QVERIFY(handOff);
    desktop.programName = "Player";
    handOff->click();
    walk.widget(QStringLiteral("Sorvel3 after a hand-off"), &main);
    // The fake timer has not fired yet, so for the window the ten seconds are still running.
    handOff->click();
    // Answers are laid out before the click, because the boxes ask for them while the click is
    // being handled.
    desktop.messageAnswers = {MsgResult::Yes};
    desktop.dialogAnswers = {saved};
    tool("ToolOpen");
    desktop.messageAnswers = {MsgResult::No};
    desktop.dialogAnswers = {saved};
    tool("ToolSave");
    desktop.messageAnswers = {MsgResult::No};
    tool("ToolNew");
    // No player for play lists; the extensions shown.
    handOffTimer.fire();
    desktop.shellHasProgram = false;
    handOff->click();
    auto* extensions = main.findChild<QAction*>(QStringLiteral("MenuFileExt"));
    QVERIFY(extensions);
    extensions->trigger();
    walk.messages(QStringLiteral("Sorvel3's boxes"), desktop);

    sorvel::handoff::SplashForm splash(desktop, &main);
    splash.show();
    walk.widget(QStringLiteral("Sorvel3's version window"), &splash);

    tool("ToolPrint");
    // Guards the front() below, which needs at least one request.
    QCOMPARE(printed.size(), std::size_t(1));
    FakeDesktop printDesktop;
    sorvel::testing::FakePrintDevices devices;
    sorvel::ui::PrintDialog dialog({printDesktop, devices, fs}, printed.front());
    dialog.show();
    auto* layouts = dialog.findChild<QComboBox*>(QStringLiteral("layoutChoice"));
    QVERIFY(layouts);
    // Goes by the box's own count, so a layout added later is walked too; the label counts from 1.
    for (int i = 0; i < layouts->count(); ++i) {
      layouts->setCurrentIndex(i);
      const QString where = QStringLiteral("Sorvel3's print dialog, layout %1").arg(i + 1);
      walk.widget(where, &dialog);
      // The texts on the sheet are handed over run by run, apart from the dialog's widgets.
      for (const auto& run : dialog.sheet().runs) {
        walk.text(where + QStringLiteral(" [sheet]"), run.text);
      }
    }
    QVERIFY2(walk.leftovers().isEmpty(), qPrintable(walk.report()));
  }
};

QTEST_MAIN(EnglishTest)
#include "english_test.moc"
