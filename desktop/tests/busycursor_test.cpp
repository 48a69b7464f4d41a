/*
 * Checks that a busy pointer lasts only as long as its guard and is gone before a box or dialog
 * opens. One test drives the guard alone, by scope, by early release and on top of another
 * override cursor. The other is run once per data row: it calls a desktop service through the
 * releasing wrapper, which hands the call on to a fake desktop that records the pointer's state at
 * that moment. Both work on the application's single stack of override cursors, so each has to
 * leave that stack empty for the next.
 */
#include "desktop/busycursor.h"

#include <QCursor>
#include <QGuiApplication>
#include <QTest>
#include <functional>

#include "tests/support/fakedesktop.h"

using sorvel::DesktopServices;
using sorvel::MsgButtons;
using sorvel::MsgIcon;
using sorvel::MsgResult;
using sorvel::ui::BusyCursor;
using sorvel::ui::CursorReleasingDesktop;

namespace {

// Looks only at the top of the override stack, which is null when no override is set. A wait
// cursor lying beneath another override therefore counts as not busy.
bool Busy() {
  const QCursor* cursor = QGuiApplication::overrideCursor();
  return cursor && cursor->shape() == Qt::WaitCursor;
}

// Notes, at every box and dialog, whether the busy pointer was still up.
class WatchingDesktop : public sorvel::testing::FakeDesktop {
 public:
  // One entry per box, in call order, so the test can tell a box that never came from one that
  // came with the pointer off.
  std::vector<bool> busyAtBox;

  std::string openFileDialog(const std::string& name, const std::string& filter) override {
    busyAtBox.push_back(Busy());
    return FakeDesktop::openFileDialog(name, filter);
  }
  std::string saveFileDialog(const std::string& name, const std::string& filter) override {
    busyAtBox.push_back(Busy());
    return FakeDesktop::saveFileDialog(name, filter);
  }
  std::string browseFolder(const std::string& folder, const std::string& prompt) override {
    busyAtBox.push_back(Busy());
    return FakeDesktop::browseFolder(folder, prompt);
  }

 protected:
  MsgResult showMessage(const std::string& text, MsgIcon icon, MsgButtons buttons,
                        const std::string& title) override {
    busyAtBox.push_back(Busy());
    return FakeDesktop::showMessage(text, icon, buttons, title);
  }
  std::string showInput(const std::string& prompt, const std::string& title,
                        const std::string& answer) override {
    busyAtBox.push_back(Busy());
    return FakeDesktop::showInput(prompt, title, answer);
  }
};

}  // namespace

class BusyCursorTest : public QObject {
  Q_OBJECT

 private slots:
  void pointerIsBusyUntilReleasedOrGone();
  void everyBoxComesWithoutTheBusyPointer_data();
  void everyBoxComesWithoutTheBusyPointer();
};

void BusyCursorTest::pointerIsBusyUntilReleasedOrGone() {
  QVERIFY(!Busy());
  {
    BusyCursor busy;
    QVERIFY(Busy());
  }
  QVERIFY(!Busy());
  {
    BusyCursor busy;
    busy.release();
    QVERIFY(!Busy());
    busy.release();  // a second release must not pop a cursor it did not push
  }
  // Nested under somebody else's override, ours goes and theirs stays.
  QGuiApplication::setOverrideCursor(Qt::PointingHandCursor);
  {
    BusyCursor busy;
    busy.release();
  }
  // Checked for null first, because the next line dereferences it; a release that popped too much
  // would leave the stack empty here.
  QVERIFY(QGuiApplication::overrideCursor() != nullptr);
  QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::PointingHandCursor);
  QGuiApplication::restoreOverrideCursor();
  QVERIFY(QGuiApplication::overrideCursor() == nullptr);
}

using Call = std::function<void(DesktopServices&)>;
// Lets QTest keep the callable in a QVariant, which addColumn and QFETCH need for a type of our
// own.
Q_DECLARE_METATYPE(Call)

void BusyCursorTest::everyBoxComesWithoutTheBusyPointer_data() {
  QTest::addColumn<Call>("call");
  QTest::newRow("message box") << Call(
      [](DesktopServices& d) { d.message("x", MsgIcon::Error, MsgButtons::Ok); });
  QTest::newRow("input box") << Call([](DesktopServices& d) { d.input("x", "t", "a"); });
  QTest::newRow("open dialog") << Call([](DesktopServices& d) { d.openFileDialog("/a", "*"); });
  QTest::newRow("save dialog") << Call([](DesktopServices& d) { d.saveFileDialog("/a", "*"); });
  QTest::newRow("folder dialog") << Call([](DesktopServices& d) { d.browseFolder("/", "p"); });
}

void BusyCursorTest::everyBoxComesWithoutTheBusyPointer() {
  QFETCH(Call, call);
  // Declared outside the block so that its record can still be read after the guard and the
  // wrapper are gone.
  WatchingDesktop inner;
  {
    BusyCursor busy;
    CursorReleasingDesktop desktop(inner, busy);
    // Wrapping the desktop must not release the pointer by itself; only a call through it does.
    QVERIFY(Busy());
    call(desktop);
    call(desktop);  // the pointer stays off once given up
    QVERIFY(!Busy());
  }
  // Two entries for the two calls: each reached the inner desktop, and neither found the pointer
  // busy. An empty record would fail too.
  QCOMPARE(inner.busyAtBox, (std::vector<bool>{false, false}));
  QVERIFY(QGuiApplication::overrideCursor() == nullptr);
}

QTEST_MAIN(BusyCursorTest)
#include "busycursor_test.moc"
