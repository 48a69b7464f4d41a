/*
 * Drives the splash dialog on a fake desktop and checks what a user meets: version text, rounded
 * outline, dragging, closing and the web address line. The window tests build their own form
 * around the shared m_desktop, wait until it is exposed, and only then read labels or send input.
 * What the form asked of the system is read back from the records in m_desktop. Outline and
 * TilePositions need no form, so their data rows check them on plain numbers.
 */
#include <QLabel>
#include <QTest>

#include "handoff/abouttexts.h"
#include "handoff/splashform.h"
#include "tests/support/fakedesktop.h"

using sorvel::ShowCommand;
using sorvel::handoff::SplashForm;
using sorvel::testing::FakeDesktop;

class TestSplashForm : public QObject {
  Q_OBJECT

 private:
  FakeDesktop m_desktop;

  QLabel* label(SplashForm& form, const char* name) {
    return form.findChild<QLabel*>(QString::fromLatin1(name));
  }
  // show() returns before the window is up, hence the wait. False means the timeout passed first.
  bool shown(SplashForm& form) {
    form.show();
    return QTest::qWaitForWindowExposed(&form);
  }

 private slots:
  // Runs before each test and each data row, so changed facts, a refusing shell or recorded
  // requests do not leak into the next.
  void init() { m_desktop = FakeDesktop(); }

  void versionTextIsRecomputedAtEveryShow() {
    SplashForm form(m_desktop);
    QVERIFY(shown(form));
    QCOMPARE(label(form, "lblVer")->text(), QStringLiteral(" Ver.3.0.0"));
    form.close();
    // The same form is shown a second time, so a text built once in the constructor would still
    // read 3.0.0 here.
    m_desktop.facts.minor = 1;
    m_desktop.facts.revision = 12;
    QVERIFY(shown(form));
    QCOMPARE(label(form, "lblVer")->text(), QStringLiteral(" Ver.3.1.12"));
  }

  void outline() {
    SplashForm form(m_desktop);
    QVERIFY(shown(form));
    QCOMPARE(form.size(), QSize(543, 374));
    const QRegion mask = form.mask();
    QCOMPARE(mask.boundingRect(), QRect(0, 0, 543, 374));
    // The corners are cut off by the 200-pixel ellipse; the edges' middles stay.
    for (const QPoint corner :
         {QPoint(0, 0), QPoint(542, 0), QPoint(0, 373), QPoint(542, 373), QPoint(25, 25)}) {
      // (25, 25) lies inside the bounding rectangle but outside the curve: with a radius of 100 it
      // is about 106 pixels from the arc's centre at (100, 100).
      QVERIFY2(!mask.contains(corner),
               qPrintable(QStringLiteral("%1,%2").arg(corner.x()).arg(corner.y())));
    }
    for (const QPoint edge : {QPoint(271, 0), QPoint(0, 187), QPoint(542, 187), QPoint(271, 373)}) {
      QVERIFY(mask.contains(edge));
    }
  }

  void outlineSize_data() {
    QTest::addColumn<int>("twipsPerPixel");
    QTest::addColumn<QSize>("size");
    QTest::newRow("96 dpi") << 15 << QSize(543, 374);
    // 8145 / 12 is 678.75 and 5610 / 12 is 467.5; both are cut, not rounded. At 15 the division is
    // exact.
    QTest::newRow("120 dpi: the remainder is dropped") << 12 << QSize(678, 467);
  }
  void outlineSize() {
    QFETCH(int, twipsPerPixel);
    QFETCH(QSize, size);
    QCOMPARE(SplashForm::Outline(8145, 5610, twipsPerPixel).boundingRect(), QRect(QPoint(), size));
  }

  void tiling_data() {
    QTest::addColumn<QSize>("area");
    QTest::addColumn<QSize>("tile");
    QTest::addColumn<QList<QPoint>>("positions");
    // Both ends count: steps of 5 over 10 give the offsets 0, 5 and 10, so the last tiles start on
    // the edge itself.
    QTest::newRow("columns from the top down, edges included")
        << QSize(10, 10) << QSize(5, 5) << QList<QPoint>{{0, 0},  {0, 5},  {0, 10}, {5, 0},  {5, 5},
                                                         {5, 10}, {10, 0}, {10, 5}, {10, 10}};
    QTest::newRow("a row of one tile per column")
        << QSize(10, 4) << QSize(5, 5) << QList<QPoint>{{0, 0}, {5, 0}, {10, 0}};
    // A step of zero would never get past the edge, so a zero side has to be caught before any
    // stepping.
    QTest::newRow("zero-width tile places nothing")
        << QSize(10, 10) << QSize(0, 5) << QList<QPoint>{};
    QTest::newRow("zero-height tile places nothing")
        << QSize(10, 10) << QSize(5, 0) << QList<QPoint>{};
  }
  void tiling() {
    QFETCH(QSize, area);
    QFETCH(QSize, tile);
    QFETCH(QList<QPoint>, positions);
    const auto got =
        SplashForm::TilePositions(area.width(), area.height(), tile.width(), tile.height());
    QCOMPARE(QList<QPoint>(got.begin(), got.end()), positions);
  }

  void dragging_data() {
    QTest::addColumn<Qt::MouseButton>("button");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<bool>("moves");
    QTest::newRow("left button on the background drags")
        << Qt::LeftButton << QPoint(400, 250) << true;
    QTest::newRow("right button does not") << Qt::RightButton << QPoint(400, 250) << false;
    QTest::newRow("a label is not the background") << Qt::LeftButton << QPoint(-1, -1) << false;
  }
  void dragging() {
    QFETCH(Qt::MouseButton, button);
    QFETCH(QPoint, at);
    QFETCH(bool, moves);
    SplashForm form(m_desktop);
    QVERIFY(shown(form));
    // The row's (-1, -1) stands for the centre of Label6, which is known only once the form
    // exists.
    if (at.x() < 0) at = label(form, "Label6")->geometry().center();
    QVERIFY(form.mask().contains(at));
    const QPoint start = form.pos();
    QTest::mousePress(&form, button, {}, at);
    QTest::mouseMove(&form, at + QPoint(50, 30));
    // A dragged form has moved by now, so the same local point lies (50, 30) further on the
    // screen; the release must not add that to the position.
    QTest::mouseRelease(&form, button, {}, at + QPoint(50, 30));
    QCOMPARE(form.pos(), moves ? start + QPoint(50, 30) : start);
  }

  void onlyOkCloses() {
    SplashForm form(m_desktop);
    QVERIFY(shown(form));
    // The keys that close an ordinary dialog leave this one open.
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
      QTest::keyClick(&form, key);
      QVERIFY2(form.isVisible(), qPrintable(QString::number(key, 16)));
    }
    QLabel* ok = label(form, "BtnOK");
    QCOMPARE(ok->text(), QStringLiteral("OK"));
    QTest::mouseClick(ok, Qt::LeftButton);
    QVERIFY(!form.isVisible());
    QCOMPARE(form.result(), int(QDialog::Accepted));
  }

  void noWebAddressNoLineNamingIt() {
    SplashForm form(m_desktop);
    QVERIFY(shown(form));
    QVERIFY(label(form, "Label5")->isHidden());
  }

  void webAddressOpensInTheBrowser() {
    m_desktop.shellAccepts = false;  // a refusal is not reported
    SplashForm form(m_desktop, nullptr, "https://www.example.net/sorvel/");
    QVERIFY(shown(form));
    QLabel* address = label(form, "Label5");
    QVERIFY(address->isVisible());
    QCOMPARE(
        address->text(),
        QStringLiteral("　このソフトの最新版は https://www.example.net/sorvel/ で入手できます。"));
    QTest::mouseClick(address, Qt::LeftButton);
    QCOMPARE(m_desktop.shellRequests.size(), std::size_t(1));
    QCOMPARE(m_desktop.shellRequests[0].target, std::string("https://www.example.net/sorvel/"));
    QVERIFY(m_desktop.shellRequests[0].show == ShowCommand::Show);
    // With the shell refusing, an empty list shows that the failed request raised no message box.
    QVERIFY(m_desktop.messages.empty());
    QVERIFY(form.isVisible());
  }
};

QTEST_MAIN(TestSplashForm)
#include "splashform_test.moc"
