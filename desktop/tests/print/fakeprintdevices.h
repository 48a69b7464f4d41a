#pragma once

#include <vector>

#include "desktop/print/printdevices.h"

// Records the sheets handed to the preview and the printer, and answers for
// the print dialog, so that no dialog opens.
namespace sorvel::testing {

class FakePrintDevices : public ui::PrintDevices {
 public:
  ui::PrintResult printAnswer = ui::PrintResult::Printed;
  std::vector<print::Sheet> previewed;
  std::vector<print::Sheet> printed;

  void preview(const print::Sheet& sheet, QWidget*) override { previewed.push_back(sheet); }
  ui::PrintResult print(const print::Sheet& sheet, QWidget*) override {
    printed.push_back(sheet);
    return printAnswer;
  }
};

}  // namespace sorvel::testing
