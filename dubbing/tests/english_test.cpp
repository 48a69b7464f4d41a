// Sorvel2 in English, as main.cpp installs it: every window walked in the
// states a person sees it in, and typical boxes, with nothing left in
// Japanese. The fixture's songs and folders have ASCII names.
#include <QComboBox>

#include "desktop/print/printdialog.h"
#include "desktop/tests/print/fakeprintdevices.h"
#include "desktop/translations.h"
#include "dubbing/about.h"
#include "dubbing/outputdialog.h"
#include "dubbing/recording/tests/formrun.h"
#include "dubbing/tests/mainharness.h"
#include "tests/support/englishwalk.h"

using namespace sorvel::dubbing::mainharness;
using sorvel::testing::EnglishWalk;

class EnglishTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    sorvel::ui::InstallTranslations(*QCoreApplication::instance(), QStringLiteral("dubbing"),
                                    sorvel::Language::English);
  }

  void everyTextIsEnglish() {
    EnglishWalk walk;
    mainWindow(walk);
    recordingWindow(walk);
    QVERIFY2(walk.leftovers().isEmpty(), qPrintable(walk.report()));
  }

 private:
  void mainWindow(EnglishWalk& walk) {
    Harness h;
    std::string lines;
    for (int i = 0; i < 97; ++i) lines += h.songs + "/a.mp3\r\n";
    const std::string almostFull = h.dir.write("almost.m3u", lines);
    const std::string saved = h.dir.write("saved.m3u", h.songs + "/a.mp3\r\n");
    Main& main = h.startIn(h.songs);
    main.resize(800, 600);
    main.show();
    // A song of 25 minutes on a C46 tape (23 minutes a side) overflows.
    h.lengths.presetMs(h.work + "/a.mp3", 1'500'000);
    h.lengths.presetMs(h.work + "/b.mp3", 1'200'000);
    h.add(0);
    h.add(1);
    h.menu("MenuMedia_c46");
    walk.widget(QStringLiteral("Sorvel2"), &main);

    // Recorded anyway after the overflow question; then with a work copy
    // gone, asked about first.
    h.desktop.messageAnswers = {MsgResult::Yes};
    h.click("btnPlay");
    main.show();
    std::filesystem::remove(h.work + "/a.mp3");
    h.click("btnPlay");
    walk.widget(QStringLiteral("Sorvel2 with a song gone"), &main);

    // A list loaded over the songs; saved over a file; a new list asked
    // for, then made; songs beyond the 99th; the work folder.
    h.desktop.messageAnswers = {MsgResult::Yes};
    h.desktop.dialogAnswers = {saved};
    h.tool("ToolOpen");
    h.desktop.messageAnswers = {MsgResult::No};
    h.desktop.dialogAnswers = {saved};
    h.tool("ToolSave");
    h.desktop.messageAnswers = {MsgResult::No, MsgResult::Yes};
    h.tool("ToolNew");
    h.tool("ToolNew");
    main.openPlayList(almostFull);
    QListView* files = h.fileList()->listView();
    files->selectionModel()->clear();
    for (int row = 0; row < 3; ++row) {
      files->selectionModel()->setCurrentIndex(files->model()->index(row, 0),
                                               QItemSelectionModel::Select);
    }
    h.click("btnADD");
    QCOMPARE(h.entries().size(), 99);
    h.tool("TemporaryFolder");
    h.menu("MenuExtSetting");
    walk.messages(QStringLiteral("Sorvel2's boxes"), h.desktop);
    walk.widget(QStringLiteral("Sorvel2 with 99 songs"), &main);

    sorvel::dubbing::frmAbout about(h.desktop, &main);
    about.show();
    walk.widget(QStringLiteral("About Sorvel2"), &about);

    sorvel::playback::OutputChoice choice;
    sorvel::dubbing::OutputDialog output({{"pulse/rec", "Recorder"}}, choice, &main);
    output.show();
    walk.widget(QStringLiteral("Output dialog"), &output);

    h.menu("MenuPrint");
    QCOMPARE(h.printed.size(), std::size_t(1));
    printDialog(walk, h.printed.front());
    h.close();
  }

  void printDialog(EnglishWalk& walk, sorvel::ui::PrintRequest request) {
    sorvel::testing::FakeDesktop desktop;
    sorvel::testing::FakePrintDevices devices;
    FaultyFileSystem fs;
    sorvel::ui::PrintDialog dialog({desktop, devices, fs}, std::move(request));
    dialog.show();
    auto* layouts = dialog.findChild<QComboBox*>(QStringLiteral("layoutChoice"));
    QVERIFY(layouts);
    for (int i = 0; i < layouts->count(); ++i) {
      layouts->setCurrentIndex(i);
      const QString where = QStringLiteral("Print dialog, layout %1").arg(i + 1);
      walk.widget(where, &dialog);
      const sorvel::print::Sheet sheet = dialog.sheet();
      for (const auto& run : sheet.runs) walk.text(where + QStringLiteral(" [sheet]"), run.text);
      walk.text(where + QStringLiteral(" [fit]"), sorvel::print::FitMessage(sheet));
    }
  }

  void recordingWindow(EnglishWalk& walk) {
    sorvel::testing::FormRun<> run;
    run.addSongs(3);
    run.makeForm();
    QVERIFY(run.open());
    walk.widget(QStringLiteral("Recording, Step 1"), run.form);
    run.step2();
    walk.widget(QStringLiteral("Recording, Step 2"), run.form);
    walk.messages(QStringLiteral("Recording's boxes"), run.desktop);
  }
};

QTEST_MAIN(EnglishTest)
#include "english_test.moc"
