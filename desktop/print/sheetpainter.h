#pragma once

#include <QByteArray>
#include <QFont>
#include <QPointF>
#include <QString>

#include "core/print/cardlayout.h"

class QPainter;

// Draws a laid-out track list: one routine for the preview, the PDF and the
// printer, so what the preview shows is what comes out.
namespace sorvel::ui {

// The sheet stands this far from the page's (or printable area's) top left,
// so that its outer cut lines are printed too.
inline constexpr double kSheetMarginMm = 5;

// The face printed lists are set in. Its PDF text copies back as the same
// characters (with some Japanese faces a PDF viewer turns 山 into the radical
// ⼭, which shares its glyph).
QFont PrintFont(double pointSize, bool bold);

// The layout's measure in the print face, matching what DrawSheet draws.
print::MeasureText PrintMeasure();

// Draws the sheet at its real size, its top left `originMm` from the device's
// origin; the painter must be at its device's own scale.
void DrawSheet(QPainter& painter, const print::Sheet& sheet, QPointF originMm);

// The sheet alone on a PDF page of its size plus the margin, the fonts
// embedded; empty when the PDF cannot be made.
QByteArray SheetPdf(const print::Sheet& sheet, const QString& title);

}  // namespace sorvel::ui
