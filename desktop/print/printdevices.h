#pragma once

#include "core/print/cardlayout.h"

class QWidget;

// The print preview and the printer, the two modal things the print dialog
// opens, behind an interface so that widget tests answer for them.
namespace sorvel::ui {

enum class PrintResult { Printed, Cancelled, Failed };

class PrintDevices {
 public:
  virtual ~PrintDevices() = default;
  // Shows the sheet as the printer would print it, modally.
  virtual void preview(const print::Sheet& sheet, QWidget* owner) = 0;
  // Asks for a printer and its settings, then prints the sheet.
  virtual PrintResult print(const print::Sheet& sheet, QWidget* owner) = 0;
};

// Qt's print preview and print dialogs. The sheet stands at its real size at
// the top left of the printable area.
class QtPrintDevices final : public PrintDevices {
 public:
  void preview(const print::Sheet& sheet, QWidget* owner) override;
  PrintResult print(const print::Sheet& sheet, QWidget* owner) override;
};

}  // namespace sorvel::ui
