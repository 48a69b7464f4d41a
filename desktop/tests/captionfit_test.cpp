/*
 * Checks how a three-line caption is fitted to a button of fixed width and varying height. Each
 * row gives a height, a font and whether the caption should survive whole; the test sets the
 * caption and measures the font and text the button ends up with. A caption that fits must leave
 * the tool tip alone, while a shortened one must add its full text there, and only once.
 */
#include "desktop/captionfit.h"

#include <QFontMetrics>
#include <QPushButton>
#include <QTest>

#include "desktop/fonts.h"

using sorvel::ui::kSmallestCaptionPoints;
using sorvel::ui::SetFittedCaption;

namespace {

const QString kThreeLines = QStringLiteral("Step 1\n　音量調整を\n　終了する");

}  // namespace

class CaptionFitTest : public QObject {
  Q_OBJECT

 private slots:
  void fitsOrElidesNeverBelowTheSmallestType_data();
  void fitsOrElidesNeverBelowTheSmallestType();
};

void CaptionFitTest::fitsOrElidesNeverBelowTheSmallestType_data() {
  QTest::addColumn<int>("height");  // in pixels
  QTest::addColumn<bool>("whole");
  QTest::addColumn<QFont>("font");
  const QFont plain;
  // The programs' own: a face of tall lines first where the machine has one.
  const QFont gothic = sorvel::ui::GothicFont(9);
  // The recording window's buttons are 44 and 49 pixels high.
  QTest::newRow("tall: the window's own type") << 120 << true << plain;
  QTest::newRow("the recording window's lowest button") << 44 << true << plain;
  // Three lines in 24 pixels would leave 8 for each line, so some of the caption has to go.
  QTest::newRow("too low for three lines of the smallest type") << 24 << false << plain;
  QTest::newRow("the lowest button in the programs' face") << 44 << true << gothic;
  QTest::newRow("too low in the programs' face") << 24 << false << gothic;
}

void CaptionFitTest::fitsOrElidesNeverBelowTheSmallestType() {
  QFETCH(int, height);
  QFETCH(bool, whole);
  QFETCH(QFont, font);
  QWidget window;
  QFont windowFont = font;
  // Both fonts start at 9 points, which is the upper bound checked below: fitting may shrink the
  // type but never enlarge it.
  windowFont.setPointSizeF(9);
  window.setFont(windowFont);
  auto* button = new QPushButton(&window);
  button->setToolTip(QStringLiteral("音量調整を終了し、ダビング段階に入ります"));
  button->resize(89, height);

  SetFittedCaption(button, kThreeLines);
  QVERIFY(button->font().pointSizeF() >= kSmallestCaptionPoints);
  QVERIFY(button->font().pointSizeF() <= 9);
  const QStringList shown = button->text().split(QLatin1Char('\n'));
  // Measured with the button's final font, so it holds for shrunk and shortened captions alike. At
  // 44 pixels, three lines may each take 14 at most.
  QVERIFY(QFontMetrics(button->font()).lineSpacing() * shown.size() <= height);
  if (whole) {
    QCOMPARE(button->text(), kThreeLines);
    QCOMPARE(button->toolTip(), QStringLiteral("音量調整を終了し、ダビング段階に入ります"));
  } else {
    QVERIFY(shown.size() < 3);
    // U+2026 is the ellipsis that marks the cut.
    QVERIFY(shown.last().endsWith(QChar(0x2026)));
    // Nothing is lost: the whole caption is in the tool tip, once however often it is set.
    SetFittedCaption(button, kThreeLines);
    // The caption's line breaks become plain spaces in the tool tip, while its wide spaces stay,
    // and the text follows the earlier tip on a line of its own.
    QCOMPARE(button->toolTip(), QStringLiteral("音量調整を終了し、ダビング段階に入ります\n"
                                               "Step 1 　音量調整を 　終了する"));
  }
}

QTEST_MAIN(CaptionFitTest)
#include "captionfit_test.moc"
