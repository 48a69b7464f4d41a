/*
 * Sends a sheet to Qt's preview or print dialog; both paths draw through the same Paint(), so the
 * preview matches the print.
 */
#include "desktop/print/printdevices.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include "desktop/print/sheetpainter.h"

namespace sorvel::ui {

namespace {

// False when the printer cannot be opened for painting or the job cannot be finished.
bool Paint(QPrinter& printer, const print::Sheet& sheet) {
  QPainter painter;
  if (!painter.begin(&printer)) return false;
  DrawSheet(painter, sheet, QPointF(kSheetMarginMm, kSheetMarginMm));
  return painter.end();
}

}  // namespace

void QtPrintDevices::preview(const print::Sheet& sheet, QWidget* owner) {
  QPrinter printer(QPrinter::HighResolution);
  QPrintPreviewDialog dialog(&printer, owner);
  dialog.setObjectName(QStringLiteral("printPreview"));
  // The dialog may ask again, for instance after a change of page settings, so the sheet is drawn
  // anew each time. Capturing it by reference works because exec() blocks until the dialog closes.
  QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested,
                   [&sheet](QPrinter* target) { Paint(*target, sheet); });
  dialog.exec();
}

PrintResult QtPrintDevices::print(const print::Sheet& sheet, QWidget* owner) {
  QPrinter printer(QPrinter::HighResolution);
  QPrintDialog dialog(&printer, owner);
  dialog.setObjectName(QStringLiteral("printDialog"));
  // An accepted dialog has put the user's choices into `printer`, which Paint() then uses.
  if (dialog.exec() != QDialog::Accepted) return PrintResult::Cancelled;
  return Paint(printer, sheet) ? PrintResult::Printed : PrintResult::Failed;
}

}  // namespace sorvel::ui
