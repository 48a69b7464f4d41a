// The recording window through the module Sorvel2 loads at the first open.
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "desktop/qtext.h"
#include "dubbing/recording/moduleloader.h"
#include "dubbing/recording/tests/fakemain.h"
#include "tests/support/fakedesktop.h"
#include "tests/support/tempdir.h"

using sorvel::dubbing::MakeModuleRecordingLauncher;
using sorvel::testing::FakeDesktop;
using sorvel::testing::FakeMain;
using sorvel::testing::TempDir;

namespace {

using sorvel::ui::FromUtf8;

// The module's window is of the module's own copy of the class: found by name.
QWidget* RecordingWindow() {
  // Hidden windows are listed among the top-level widgets too, so the visibility check keeps a
  // window that is closed but not yet deleted from being taken for the open one.
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (QByteArray(w->metaObject()->className()) == "sorvel::dubbing::PlayForm" && w->isVisible())
      return w;
  }
  return nullptr;
}

}  // namespace

class RecordingModuleTest : public QObject {
  Q_OBJECT

 private slots:
  void opensTheWindowFromTheModuleEveryTime() {
    TempDir dir;
    FakeDesktop desktop;
    FakeMain main;
    main.setSongs({dir / "gone.mp3"});
    auto launcher =
        MakeModuleRecordingLauncher(desktop, sorvel::RealFileSystem(), SORVEL_RECORDING_MODULE);
    // One launcher serves both rounds, so the second shows that opening works again after a window
    // has come and gone. The round number is also the expected count of times the main window was
    // shown.
    for (int round = 1; round <= 2; ++round) {
      launcher->open(main);
      QPointer<QWidget> form = RecordingWindow();
      QVERIFY(form);
      auto* message = form->findChild<QLineEdit*>(QStringLiteral("MessageArea"));
      QVERIFY(message);
      // Nothing creates gone.mp3 in the temporary folder, so playing fails. The macro keeps the
      // event loop running until the text appears.
      QTRY_COMPARE(message->text(), QStringLiteral("再生できません: gone.mp3"));
      QCOMPARE(FromUtf8(desktop.messages.back().text), QStringLiteral("音量調整を開始します。"));
      QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("btnQuit")), Qt::LeftButton);
      QCOMPARE(main.showCount, round);
      // The QPointer turns null once the window is deleted. Waiting for that here keeps the next
      // round from finding the old window.
      QTRY_VERIFY(!form);
    }
  }

  void aMissingModuleIsReportedAndTheMainWindowComesBack() {
    TempDir dir;
    FakeDesktop desktop;
    FakeMain main;
    main.setSongs({dir / "song.mp3"});
    // The folder is new and nothing is put in it, so there is no module at this path to load.
    auto launcher =
        MakeModuleRecordingLauncher(desktop, sorvel::RealFileSystem(), dir / "sorvel2-recording");
    launcher->open(main);
    // A failed comparison leaves the test function, so the index 0 below is reached only when
    // there is a message.
    QCOMPARE(desktop.messages.size(), std::size_t{1});
    const QString text = FromUtf8(desktop.messages[0].text);
    QVERIFY2(text.startsWith(QStringLiteral("録音ウィンドウを開けませんでした。\r\n") +
                             FromUtf8(dir / "sorvel2-recording")),
             qPrintable(text));
    QCOMPARE(desktop.messages[0].icon, sorvel::MsgIcon::Error);
    QCOMPARE(main.showCount, 1);
    QVERIFY(!RecordingWindow());
  }
};

QTEST_MAIN(RecordingModuleTest)
#include "recordingmodule_test.moc"
