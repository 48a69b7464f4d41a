/*
 * Checks the about box through a fake desktop: its texts, its blue gradient, the keys that close
 * it and the click on its web address. Each test builds its own FakeDesktop with DubbingDesktop()
 * and hands it to a frmAbout, so no state passes from one test to the next. The fake records shell
 * requests and messages, which lets a test see what the box asked for without a browser being
 * opened. The _data slots supply rows to the test of the same name.
 */
#include <QLabel>
#include <QTest>

#include "dubbing/about.h"
#include "tests/support/fakedesktop.h"

using sorvel::ShowCommand;
using sorvel::dubbing::frmAbout;
using sorvel::testing::FakeDesktop;

namespace {

FakeDesktop DubbingDesktop() {
  FakeDesktop desktop;
  desktop.facts.major = 2;
  desktop.facts.programFileName = "Sorvel2";
  return desktop;
}

// A label that is not there gives a marker text, so a comparison fails with a readable value
// instead of reading through a null pointer.
QString LabelText(const QWidget& box, const char* name) {
  const auto* label = box.findChild<QLabel*>(QString::fromUtf8(name));
  return label ? label->text() : QStringLiteral("<missing>");
}

}  // namespace

class TestAbout : public QObject {
  Q_OBJECT

 private slots:
  void texts() {
    FakeDesktop desktop = DubbingDesktop();
    frmAbout box(desktop);
    QCOMPARE(box.windowTitle(), QStringLiteral("Sorvelのﾊﾞｰｼﾞｮﾝ情報"));
    QCOMPARE(LabelText(box, "lblTitle"), QStringLiteral("Sorvel"));
    QCOMPARE(LabelText(box, "lblVersion"), QStringLiteral("Ver.2.0.0"));
    QCOMPARE(LabelText(box, "Label1"), QStringLiteral("　詳しくは下URLをご参照ください。"));
    // No web address yet: neither it nor the line pointing to it shows.
    QVERIFY(box.findChild<QLabel*>(QStringLiteral("lblURL"))->isHidden());
    // The box is not shown in this test, so isVisible() would be false for every child; isHidden()
    // is true only for one that was hidden explicitly.
    QVERIFY(box.findChild<QLabel*>(QStringLiteral("Label1"))->isHidden());
    QVERIFY(!LabelText(box, "lblDisclaimer").isEmpty());
    QCOMPARE(box.size(), QSize(382, 237));
  }

  // Row y of a client area h pixels high lies in band floor((y + 0.5) * 256 / h).
  void gradient_data() {
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("blue");
    QTest::newRow("full height: black at the top") << 237 << 0 << 0;
    QTest::newRow("full height: full blue at the bottom") << 237 << 236 << 255;
    // 118.5 * 256 / 237 is exactly 128, the lower edge of its band. Without the added half the row
    // would fall in band 127.
    QTest::newRow("full height: half way") << 237 << 118 << 128;
    QTest::newRow("two rows a band: first band") << 512 << 1 << 0;
    QTest::newRow("two rows a band: second band") << 512 << 2 << 1;
    QTest::newRow("two rows a band: last row") << 512 << 511 << 255;
    QTest::newRow("three rows a band") << 768 << 5 << 1;
    QTest::newRow("three rows a band: last band") << 768 << 765 << 255;
    // 99.5 * 256 / 100 = 254.72, so the last row stops at 254 and full blue is not reached.
    QTest::newRow("fewer rows than bands: the band at the row's middle") << 100 << 99 << 254;
  }
  void gradient() {
    QFETCH(int, height);
    QFETCH(int, row);
    QFETCH(int, blue);
    FakeDesktop desktop = DubbingDesktop();
    frmAbout box(desktop);
    box.setFixedSize(382, height);
    const QImage image = box.grab().toImage();
    QCOMPARE(image.height(), height);
    for (int x : {0, 4, 380}) {
      QCOMPARE(image.pixelColor(x, row), QColor(0, 0, blue));
    }
  }

  void gradientNeverGoesBack() {
    FakeDesktop desktop = DubbingDesktop();
    frmAbout box(desktop);
    const QImage image = box.grab().toImage();
    int previous = 0;
    for (int y = 0; y < image.height(); ++y) {
      const int blue = image.pixelColor(2, y).blue();
      // With 237 rows for 256 bands a row moves on by about 1.08 bands, so blue rises by 1 from
      // row to row and now and then by 2.
      QVERIFY2(blue >= previous && blue <= previous + 2, qPrintable(QString::number(y)));
      previous = blue;
    }
    QCOMPARE(previous, 255);
  }

  void enterAndEscapeClose_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
    QTest::newRow("Escape") << int(Qt::Key_Escape);
  }
  void enterAndEscapeClose() {
    QFETCH(int, key);
    FakeDesktop desktop = DubbingDesktop();
    frmAbout box(desktop);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QTest::keyClick(&box, Qt::Key(key));
    QTRY_VERIFY(!box.isVisible());
    QVERIFY(desktop.shellRequests.empty());
  }

  void theAddressOpensInTheBrowser() {
    FakeDesktop desktop = DubbingDesktop();
    desktop.shellAccepts = false;  // a failure is not reported
    frmAbout box(desktop, nullptr, "https://www.example.net/sorvel/");
    box.show();
    auto* url = box.findChild<QLabel*>(QStringLiteral("lblURL"));
    QVERIFY(url && url->isVisible());
    QVERIFY(box.findChild<QLabel*>(QStringLiteral("Label1"))->isVisible());
    QTest::mouseClick(url, Qt::LeftButton);
    // QCOMPARE leaves the test on a mismatch, so the [0] below is not reached with an empty list.
    QCOMPARE(desktop.shellRequests.size(), std::size_t(1));
    QCOMPARE(desktop.shellRequests[0].target, std::string("https://www.example.net/sorvel/"));
    QVERIFY(desktop.shellRequests[0].show == ShowCommand::Show);
    QVERIFY(desktop.messages.empty());
    QVERIFY(box.isVisible());
  }
};

QTEST_MAIN(TestAbout)
#include "about_test.moc"
