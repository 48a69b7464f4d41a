/*
 * Checks that the named pictures load and draw something, and that the program's fonts find real
 * faces for Japanese and Latin text. Pictures are rasterised to a QImage and judged by their
 * pixels; fonts are laid out with QTextLayout and judged by the raw font behind the glyph runs. Qt
 * Test runs a _data method first and then its namesake once per row. The font results depend on
 * the machine, so they are measured against QFontDatabase.
 */
#include <QFontDatabase>
#include <QGlyphRun>
#include <QImage>
#include <QRawFont>
#include <QTest>
#include <QTextLayout>

#include "desktop/fonts.h"
#include "desktop/pictures.h"

using sorvel::ui::OwnPicture;
using sorvel::ui::Picture;
using sorvel::ui::PictureNames;

namespace {

// Alpha runs from 0 to 255, so faint antialiased edges at 128 or below are left out. A null image
// has no rows and counts 0.
int OpaquePixels(const QImage& image) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qAlpha(image.pixel(x, y)) > 128) ++count;
  return count;
}

}  // namespace

class PicturesTest : public QObject {
  Q_OBJECT

 private slots:
  void everyNameHasAPicture_data();
  void everyNameHasAPicture();
  void toolbarKeysNameTheSamePictures();
  void japaneseTextHasAFace_data();
  void japaneseTextHasAFace();
  void latinTextKeepsItsFace_data();
  void latinTextKeepsItsFace();
};

void PicturesTest::everyNameHasAPicture_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<int>("size");
  for (const QString& name : PictureNames()) {
    // At 16 pixels the bounds in the test are more than 25 and fewer than 256 opaque pixels; at 48
    // they are more than 230 and fewer than 2304.
    const bool program = name.startsWith(QLatin1String("sorvel"));
    QTest::newRow(qPrintable(name)) << name << (program ? 48 : 16);
  }
}

void PicturesTest::everyNameHasAPicture() {
  QFETCH(QString, name);
  QFETCH(int, size);

  QVERIFY(!Picture(name).isNull());
  // Our own drawing, not only the theme's: it must load and draw something,
  // without filling the whole square.
  const QImage own = OwnPicture(name).pixmap(size, size).toImage();
  // QIcon may return a smaller pixmap than asked for, and a null icon returns an empty one, so the
  // size is settled before pixels are counted.
  QCOMPARE(own.size(), QSize(size, size));
  const int opaque = OpaquePixels(own);
  QVERIFY2(opaque > size * size / 10, qPrintable(QString::number(opaque)));
  QVERIFY2(opaque < size * size, qPrintable(QString::number(opaque)));
}

void PicturesTest::toolbarKeysNameTheSamePictures() {
  const char* const pairs[][2] = {
      {"NewIcon", "new"},     {"OpenIcon", "open"},      {"SaveIcon", "save"},
      {"PrintIcon", "print"}, {"AddIcon", "add"},        {"DelIcon", "remove"},
      {"UpIcon", "up"},       {"DownIcon", "down"},      {"PropertyIcon", "temp"},
      {"MyIcon", "about"},    {"DesktopIcon", "desktop"}};
  for (const auto& pair : pairs) {
    const QImage key = OwnPicture(QString::fromLatin1(pair[0])).pixmap(16, 16).toImage();
    // Two null images compare equal, so without this a pair of names that both fail to load would
    // pass.
    QVERIFY2(!key.isNull(), pair[0]);
    QCOMPARE(key, OwnPicture(QString::fromLatin1(pair[1])).pixmap(16, 16).toImage());
  }
  // An unknown name has to give a null picture, or the null check in everyNameHasAPicture would
  // prove nothing.
  QVERIFY(Picture(QStringLiteral("no-such-picture")).isNull());
}

void PicturesTest::japaneseTextHasAFace_data() {
  QTest::addColumn<QFont>("font");
  QTest::addColumn<QString>("face");
  QTest::newRow("ＭＳ Ｐゴシック") << sorvel::ui::GothicFont(9) << "ＭＳ Ｐゴシック";
  QTest::newRow("Script 36 bold") << sorvel::ui::ScriptFont(36, true) << "Script";
  QTest::newRow("Arial 36 italic") << sorvel::ui::ArialFont(36, true) << "Arial";
  QTest::newRow("unknown face") << sorvel::ui::FaceFont(QStringLiteral("Tahoma"), 9) << "Tahoma";
}

void PicturesTest::japaneseTextHasAFace() {
  QFETCH(QFont, font);
  QFETCH(QString, face);

  // The asked-for face where the machine has it, else the first stand-in it
  // has: never a face that is not there.
  const QString first = font.families().value(0);
  QVERIFY2(QFontDatabase::hasFamily(first), qPrintable(first));
  if (QFontDatabase::hasFamily(face)) QCOMPARE(first, face);
  QVERIFY(!font.families().contains(QStringLiteral("ＭＳ Ｐゴシック")) ||
          QFontDatabase::hasFamily(QStringLiteral("ＭＳ Ｐゴシック")));
  // Every glyph of a Japanese text, half-width katakana included, comes from a
  // face that has it: no empty boxes.
  QTextLayout layout(QStringLiteral("全12曲 ﾃﾞｽｸﾄｯﾌﾟ　プレイリスト"), font);
  layout.beginLayout();
  // Glyph runs come from laid-out lines; without a line the run list stays empty.
  layout.createLine();
  layout.endLayout();
  const QList<QGlyphRun> runs = layout.glyphRuns();
  QVERIFY(!runs.isEmpty());
  for (const QGlyphRun& run : runs) {
    // Glyph index 0 is the missing-glyph box by font convention.
    for (const quint32 glyph : run.glyphIndexes())
      QVERIFY2(glyph != 0, qPrintable(run.rawFont().familyName()));
  }
}

void PicturesTest::latinTextKeepsItsFace_data() {
  QTest::addColumn<QFont>("font");
  QTest::addColumn<QStringList>("standIns");
  QTest::newRow("Script") << sorvel::ui::ScriptFont(36, true)
                          << QStringLiteral("URW Chancery L|Z003|TeX Gyre Chorus|Comic Neue")
                                 .split(QStringLiteral("|"));
  QTest::newRow("Arial")
      << sorvel::ui::ArialFont(36, true)
      << QStringLiteral("Liberation Sans|Arimo|Nimbus Sans|Helvetica").split(QStringLiteral("|"));
}

void PicturesTest::latinTextKeepsItsFace() {
  QFETCH(QFont, font);
  QFETCH(QStringList, standIns);

  // The font list names faces that several foundries provide as "Z003 [urw]":
  // the logo must still be drawn in them, not in the Japanese last resort.
  bool any = false;
  // section keeps the part before the first " [", so "Z003 [urw]" becomes "Z003" and a name
  // without brackets stays whole.
  for (const QString& listed : QFontDatabase::families())
    any = any || standIns.contains(listed.section(QStringLiteral(" ["), 0, 0));
  if (!any) QSKIP("none of the stand-ins is installed");
  QTextLayout layout(QStringLiteral("Sorvel3"), font);
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
  const QList<QGlyphRun> runs = layout.glyphRuns();
  // A run holds glyphs of one raw font, so a single run means the whole word came from one face
  // and runs[0] speaks for it.
  QCOMPARE(runs.size(), 1);
  const QString drawnIn = runs[0].rawFont().familyName();
  QVERIFY2(standIns.contains(drawnIn.section(QStringLiteral(" ["), 0, 0)), qPrintable(drawnIn));
}

QTEST_MAIN(PicturesTest)
#include "pictures_test.moc"
