/*
 * Draws a separator on a window and compares its pixels and its geometry with what its arguments
 * in twips should give. The line is a dark row with a light row below it, in the window's palette
 * colours. One test grabs the window as an image and probes in and around both rows; the other
 * passes negative, zero and near-maximum values. The expected numbers follow from 15 twips to a
 * pixel: 600 twips are 40 pixels.
 */
#include <QImage>
#include <QPalette>
#include <QPushButton>
#include <QTest>

#include <limits>

#include "desktop/etchedseparator.h"
#include "desktop/twips.h"

using sorvel::ui::DrawEtchedSeparator;
using sorvel::ui::Twips;

class EtchedSeparatorTest : public QObject {
  Q_OBJECT

 private slots:
  void drawsTwoLinesThatStay();
  void extremeArgumentsStayInRange_data();
  void extremeArgumentsStayInRange();
};

void EtchedSeparatorTest::drawsTwoLinesThatStay() {
  QWidget window;
  window.resize(Twips(11580), Twips(2000));
  QPalette palette = window.palette();
  palette.setColor(QPalette::Window, QColor(212, 208, 200));
  palette.setColor(QPalette::Dark, QColor(128, 128, 128));
  palette.setColor(QPalette::Light, QColor(255, 255, 255));
  window.setPalette(palette);
  // A control placed over the line afterwards stays in front of it.
  auto* control = new QPushButton(&window);
  // Covers x from 400 to 429 and y from 30 to 59, so the line at y 40 crosses it.
  control->setGeometry(Twips(6000), Twips(450), 30, 30);

  // The line is created after the button, and Qt stacks a new child above its older siblings, so
  // the line has to go beneath for the button to stay in front.
  QWidget* separator = DrawEtchedSeparator(&window, 0, 600, 11520);
  QVERIFY(separator != nullptr);
  window.show();
  QCOMPARE(separator->parentWidget(), &window);

  for (int pass = 0; pass < 2; ++pass) {  // the second grab repaints everything again
    const QImage image = window.grab().toImage();
    const int top = Twips(600);
    QCOMPARE(image.pixelColor(10, top), QColor(128, 128, 128));
    // The line ends at 768 pixels: 766 is still dark, and 770, probed below, is background again.
    QCOMPARE(image.pixelColor(Twips(11520) - 2, top), QColor(128, 128, 128));
    QCOMPARE(image.pixelColor(10, top + 1), QColor(255, 255, 255));
    QCOMPARE(image.pixelColor(10, top - 1), QColor(212, 208, 200));
    QCOMPARE(image.pixelColor(10, top + 2), QColor(212, 208, 200));
    QCOMPARE(image.pixelColor(Twips(11520) + 2, top), QColor(212, 208, 200));
    QVERIFY(image.pixelColor(Twips(6000) + 15, top) != QColor(128, 128, 128));
    window.update();
  }
}

void EtchedSeparatorTest::extremeArgumentsStayInRange_data() {
  QTest::addColumn<int>("left");
  QTest::addColumn<int>("top");
  QTest::addColumn<int>("width");
  QTest::addColumn<QRect>("geometry");

  constexpr int kMax = std::numeric_limits<int>::max();
  // From 100 pixels back by 100: the left edge becomes 0 and the width is positive.
  QTest::newRow("negative width runs leftwards") << 1500 << 600 << -1500 << QRect(0, 40, 100, 2);
  // left plus width would pass the largest int by 990; the end is held there and one pixel of
  // width remains.
  QTest::newRow("sums beyond the range are held at its end")
      << kMax - 10 << kMax - 10 << 1000 << QRect(Twips(kMax - 10), Twips(kMax - 10), 1, 2);
  QTest::newRow("zero width") << 150 << 150 << 0 << QRect(10, 10, 1, 2);
}

void EtchedSeparatorTest::extremeArgumentsStayInRange() {
  QFETCH(int, left);
  QFETCH(int, top);
  QFETCH(int, width);
  QFETCH(QRect, geometry);

  QWidget window;
  QWidget* separator = DrawEtchedSeparator(&window, left, top, width);
  QVERIFY(separator != nullptr);
  QCOMPARE(separator->geometry(), geometry);
  QCOMPARE(DrawEtchedSeparator(nullptr, 0, 0, 10), nullptr);
}

QTEST_MAIN(EtchedSeparatorTest)
#include "etchedseparator_test.moc"
