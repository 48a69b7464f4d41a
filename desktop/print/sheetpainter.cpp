/*
 * Measures and draws laid-out sheets, and makes PDFs of them. The layout code works in millimetres
 * and asks PrintMeasure for text widths; DrawSheet later turns the same millimetres into device
 * units. Both take their font from PrintFont, which is what keeps measured and drawn widths equal.
 * SheetPdf is DrawSheet run on a PDF writer that fills a memory buffer.
 */
#include "desktop/print/sheetpainter.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>
#include <memory>

#include "desktop/fonts.h"
#include "desktop/qtext.h"

namespace sorvel::ui {

namespace {

constexpr double kMmPerInch = 25.4;
constexpr double kPointsPerInch = 72;
// Text is measured at this many pixels to the em, where hinting no longer
// bends the advances.
constexpr int kMeasureEm = 1000;

}  // namespace

// Without hinting, advances grow in proportion to the size, which lets PrintMeasure measure at one
// size and scale to any other. A change here affects measuring and drawing alike.
QFont PrintFont(double pointSize, bool bold) {
  QFont font = FaceFont(QStringLiteral("VL PGothic"), pointSize, bold);
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setKerning(true);
  return font;
}

print::MeasureText PrintMeasure() {
  // The metrics are made once: making a face's metrics costs more than a
  // whole list's measuring.
  auto metricsAt = [](bool bold) {
    // The 12 has no effect on the result: setPixelSize replaces the point size.
    QFont font = PrintFont(12, bold);
    font.setPixelSize(kMeasureEm);
    return std::make_shared<const QFontMetricsF>(font);
  };
  // The metrics are held by shared pointers, so copies of this function share them. Text 5000
  // pixels wide at 1000 to the em is 5 ems; at 12 points that is 5 * 12 * 25.4 / 72, about 21.2
  // mm.
  return [regular = metricsAt(false), bold = metricsAt(true)](std::string_view text,
                                                              double pointSize, bool isBold) {
    const QFontMetricsF& metrics = isBold ? *bold : *regular;
    const double ems = metrics.horizontalAdvance(FromUtf8(text)) / kMeasureEm;
    return ems * pointSize * kMmPerInch / kPointsPerInch;
  };
}

void DrawSheet(QPainter& painter, const print::Sheet& sheet, QPointF originMm) {
  const QPaintDevice* device = painter.device();
  // Logical DPI is also what Qt scales point sizes by, so text and boxes keep their proportions.
  // At 1200 DPI a millimetre is about 47.2 units.
  const double xPerMm = device->logicalDpiX() / kMmPerInch;
  const double yPerMm = device->logicalDpiY() / kMmPerInch;
  auto at = [&](double x, double y) {
    return QPointF((originMm.x() + x) * xPerMm, (originMm.y() + y) * yPerMm);
  };

  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  // Hairlines: a tenth of a millimetre, grey so that a cut slightly off the
  // line leaves no black edge.
  QPen cut(QColor(128, 128, 128));
  cut.setWidthF(0.1 * xPerMm);
  // Copied after the width is set, so folds differ from cuts only in their dashes.
  QPen fold = cut;
  fold.setStyle(Qt::DashLine);
  for (const print::Line& line : sheet.lines) {
    painter.setPen(line.fold ? fold : cut);
    painter.drawLine(at(line.x1, line.y1), at(line.x2, line.y2));
  }

  painter.setPen(Qt::black);
  for (const print::TextRun& run : sheet.runs) {
    painter.setFont(PrintFont(run.pointSize, run.bold));
    Qt::Alignment align = Qt::AlignVCenter;
    align |= run.align == print::Align::Left    ? Qt::AlignLeft
             : run.align == print::Align::Right ? Qt::AlignRight
                                                : Qt::AlignHCenter;
    // Saved for each run, since a turned run moves and rotates the axes and the next run must
    // start from the unturned ones.
    painter.save();
    if (run.turned) {
      // Reads from the bottom of its box to the top.
      painter.translate(at(run.x, run.y + run.height));
      painter.rotate(-90);
      painter.drawText(QRectF(0, 0, run.height * yPerMm, run.width * xPerMm),
                       align | Qt::TextSingleLine | Qt::TextDontClip, FromUtf8(run.text));
    } else {
      painter.drawText(QRectF(at(run.x, run.y), QSizeF(run.width * xPerMm, run.height * yPerMm)),
                       align | Qt::TextSingleLine | Qt::TextDontClip, FromUtf8(run.text));
    }
    painter.restore();
  }
  painter.restore();
}

QByteArray SheetPdf(const print::Sheet& sheet, const QString& title) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  if (!buffer.open(QIODevice::WriteOnly)) return {};
  {
    // The inner block ends the painter and then the writer before the buffer is closed and its
    // bytes are returned.
    QPdfWriter writer(&buffer);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("Sorvel"));
    writer.setResolution(1200);
    // A sheet of 100 by 60 mm gets a page of 110 by 70 mm.
    const QSizeF page(sheet.width + 2 * kSheetMarginMm, sheet.height + 2 * kSheetMarginMm);
    // ExactMatch keeps Qt from swapping in a standard paper size that is nearly the same. The page
    // margins are zero because DrawSheet's origin already supplies the margin.
    writer.setPageLayout(
        QPageLayout(QPageSize(page, QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                    QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
    QPainter painter;
    if (!painter.begin(&writer)) return {};
    DrawSheet(painter, sheet, QPointF(kSheetMarginMm, kSheetMarginMm));
    if (!painter.end()) return {};
  }
  buffer.close();
  return bytes;
}

}  // namespace sorvel::ui
