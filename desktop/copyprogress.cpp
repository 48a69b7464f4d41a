/*
 * Runs the copy on a thread while the caller waits in a local event loop: first briefly, with
 * input held back, then behind a modal dialog if the copy is still going. Atomics carry progress
 * and cancel between the threads, and a queued quit ends the wait.
 */
#include "desktop/copyprogress.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>

#include <atomic>
#include <memory>
#include <thread>

namespace sorvel::ui {

void CopyWithProgress(QWidget* owner, const QString& name, const CopyWork& copy) {
  // Shared with the worker, which may still be copying when a cancel comes.
  struct State {
    std::atomic<std::uint64_t> copied{0};
    std::atomic<std::uint64_t> total{0};
    std::atomic<bool> stop{false};
    std::atomic<bool> done{false};
  };
  auto state = std::make_shared<State>();
  QEventLoop loop;
  // `copy` and `loop` are captured by reference, so the join must come before either goes away.
  std::thread worker([&copy, &loop, state] {
    copy([state](std::uint64_t copied, std::uint64_t total) {
      state->copied = copied;
      state->total = total;
      return !state->stop;
    });
    // Set before the quit is posted, so the checks below notice an end whose quit reached no
    // running loop.
    state->done = true;
    QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
  });

  // A short copy ends before the dialog would show: it only flashes. Until
  // then the window paints but takes no input, which waits for afterwards.
  QTimer delay;
  delay.setSingleShot(true);
  QObject::connect(&delay, &QTimer::timeout, &loop, &QEventLoop::quit);
  delay.start(kCopyDialogDelayMs);
  loop.exec(QEventLoop::ExcludeUserInputEvents);

  if (!state->done) {
    QProgressDialog dialog(owner);
    dialog.setObjectName(QStringLiteral("CopyProgress"));
    dialog.setWindowTitle(QCoreApplication::translate("CopyProgress", "コピー"));
    dialog.setLabelText(
        QCoreApplication::translate("CopyProgress", "コピーしています: %1").arg(name));
    dialog.setCancelButtonText(QCoreApplication::translate("CopyProgress", "キャンセル"));
    dialog.setRange(0, 100);
    dialog.setAutoClose(false);
    dialog.setAutoReset(false);
    dialog.setMinimumDuration(0);
    dialog.setWindowModality(Qt::ApplicationModal);
    // Only raises a flag: the copy gets false at its next progress call, and the wait lasts until
    // it returns.
    QObject::connect(&dialog, &QProgressDialog::canceled, [state] { state->stop = true; });
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &dialog, [&dialog, state] {
      const std::uint64_t total = state->total;
      // The total is 0 until first reported, hence the guard; 50 of 200 gives 25.
      if (total > 0) dialog.setValue(static_cast<int>(state->copied * 100 / total));
    });
    tick.start(100);
    dialog.setValue(0);
    dialog.show();
    // Checked again because setValue() on a modal dialog processes events and may have used up the
    // quit.
    if (!state->done) loop.exec();
  }
  worker.join();
}

}  // namespace sorvel::ui
