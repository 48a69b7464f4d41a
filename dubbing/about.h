#pragma once

#include <QDialog>

#include "core/services/desktopservices.h"
#include "dubbing/maker.h"

class QLabel;
class QPushButton;

// The about box: title and version on a blue gradient, a legal notice and the
// maker's web address, which opens in the browser when clicked; without an
// address, neither it nor the line that points to it is shown.
namespace sorvel::dubbing {

class frmAbout : public QDialog {
  Q_OBJECT

 public:
  explicit frmAbout(DesktopServices& desktop, QWidget* parent = nullptr,
                    const char* webAddress = kMakerUrl);

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void lblURL_Click();

  DesktopServices& m_desktop;
  QLabel* m_lblURL = nullptr;
};

}  // namespace sorvel::dubbing
