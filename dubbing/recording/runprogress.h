#pragma once

#include <QProgressBar>
#include <QStaticText>

// The recording window's progress over the whole run: a QProgressBar (its
// value and its format, the text shown, are the run's) painted plainly, a
// frame, the bar and the text laid out once per new text. The style's own
// bar measures and shapes its text at every new value, and the run gives it
// one several times a second.
namespace sorvel::dubbing {

class RunProgressBar : public QProgressBar {
 public:
  explicit RunProgressBar(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QStaticText m_text;
  QString m_laidOut;
};

}  // namespace sorvel::dubbing
