#include <QApplication>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <thread>

#include "desktop/copyprogress.h"

using sorvel::FileSystem;
using sorvel::ui::CopyWithProgress;

namespace {

QProgressDialog* Dialog() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (auto* d = qobject_cast<QProgressDialog*>(w); d && d->isVisible()) return d;
  }
  return nullptr;
}

}  // namespace

class CopyProgressTest : public QObject {
  Q_OBJECT

 private slots:
  // A short copy: on another thread, over when the call returns, no dialog.
  void aShortCopyRunsOnAWorkerAndShowsNothing() {
    std::thread::id copier;
    bool ended = false;
    bool keptGoing = false;
    bool dialogSeen = false;
    QTimer look;
    connect(&look, &QTimer::timeout, [&] { dialogSeen = dialogSeen || Dialog(); });
    look.start(5);
    CopyWithProgress(nullptr, QStringLiteral("a.mp3"), [&](const FileSystem::CopyProgress& p) {
      copier = std::this_thread::get_id();
      const bool half = p(50, 100);
      keptGoing = half && p(100, 100);
      ended = true;
    });
    QVERIFY(ended);
    QVERIFY(keptGoing);
    QVERIFY(copier != std::this_thread::get_id());
    QVERIFY(!dialogSeen);
    QVERIFY(!Dialog());
  }

  // A long copy: the event loop runs on, the dialog tells the name and how
  // far it is, and its cancel stops the copy, which the call then waits for.
  void aLongCopyShowsItsProgressAndStopsOnCancel() {
    std::atomic<bool> stopped{false};
    int ticks = 0;
    QTimer tick;
    connect(&tick, &QTimer::timeout, [&] { ++ticks; });
    tick.start(10);
    QString label;
    int value = -1;
    QTimer::singleShot(sorvel::ui::kCopyDialogDelayMs + 400, [&] {
      QProgressDialog* dialog = Dialog();
      QVERIFY(dialog);
      label = dialog->findChild<QLabel*>()->text();
      value = dialog->value();
      QVERIFY(dialog->isModal());
      QPushButton* cancel = dialog->findChild<QPushButton*>();
      QCOMPARE(cancel->text(), QStringLiteral("キャンセル"));
      cancel->click();
    });
    CopyWithProgress(nullptr, QStringLiteral("長い曲.wav"), [&](const FileSystem::CopyProgress& p) {
      // Half-way, then on until told to stop (or far past the test's wait).
      for (int i = 0; i < 1000; ++i) {
        if (!p(50, 100)) {
          stopped = true;
          return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
    });
    QVERIFY(stopped);
    QCOMPARE(label, QStringLiteral("コピーしています: 長い曲.wav"));
    QCOMPARE(value, 50);
    QVERIFY(ticks > 0);  // the event loop went on during the copy
    QTRY_VERIFY(!Dialog());
  }
};

QTEST_MAIN(CopyProgressTest)
#include "copyprogress_test.moc"
