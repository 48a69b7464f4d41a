/*
 * Checks that the output dialog turns a stored choice into a selected row and rate button, and
 * turns the controls back into a choice. Each test builds its own dialog from a device list and a
 * stored choice, finds the controls by object name and never shows the dialog.
 */
#include <QListWidget>
#include <QRadioButton>
#include <QTest>

#include "dubbing/outputdialog.h"

using sorvel::dubbing::OutputDialog;
using sorvel::playback::AudioDevice;
using sorvel::playback::OutputChoice;

class TestOutputDialog : public QObject {
  Q_OBJECT

 private slots:
  void showsTheStoredChoice() {
    const std::vector<AudioDevice> listed{{"pulse/usb", "USB Audio"},
                                          {"pulse/spdif", "光デジタル"}};
    OutputDialog dialog(listed, OutputChoice{"pulse/spdif", 48000});
    QCOMPARE(dialog.windowTitle(), QStringLiteral("出力デバイス"));
    auto* list = dialog.findChild<QListWidget*>(QStringLiteral("lstDevice"));
    // Two devices plus the automatic entry in front of them, which puts the second device at row
    // 2.
    QCOMPARE(list->count(), 3);
    QCOMPARE(list->item(0)->text(), QStringLiteral("自動 (デスクトップの既定)"));
    QCOMPARE(list->item(2)->text(), QStringLiteral("光デジタル"));
    QCOMPARE(list->currentRow(), 2);
    QVERIFY(dialog.findChild<QRadioButton*>(QStringLiteral("opt48000"))->isChecked());
    QCOMPARE(dialog.findChild<QRadioButton*>(QStringLiteral("opt44100"))->text(),
             QStringLiteral("44.1 kHz"));
    QCOMPARE(dialog.choice().device, std::string("pulse/spdif"));
    QCOMPARE(dialog.choice().rate, 48000);
  }

  void choiceFollowsTheControls() {
    OutputDialog dialog({{"pulse/usb", "USB Audio"}}, OutputChoice{});
    auto* list = dialog.findChild<QListWidget*>(QStringLiteral("lstDevice"));
    // A default choice selects the automatic row, and that row reads back as "auto".
    QCOMPARE(list->currentRow(), 0);
    QCOMPARE(dialog.choice().device, std::string("auto"));
    // Row 1 is the first real device, because row 0 is the automatic entry.
    list->setCurrentRow(1);
    dialog.findChild<QRadioButton*>(QStringLiteral("opt48000"))->click();
    QCOMPARE(dialog.choice().device, std::string("pulse/usb"));
    QCOMPARE(dialog.choice().rate, 48000);
  }

  void storedDeviceThatIsGoneStaysChosen() {
    // Unplugged since: still the choice, so the run can say it is missing.
    OutputDialog dialog({}, OutputChoice{"pulse/usb", 44100});
    auto* list = dialog.findChild<QListWidget*>(QStringLiteral("lstDevice"));
    // Nothing is listed, so the rows are the automatic one and one added for the stored device.
    QCOMPARE(list->count(), 2);
    QCOMPARE(dialog.choice().device, std::string("pulse/usb"));
  }
};

QTEST_MAIN(TestOutputDialog)
#include "outputdialog_test.moc"
