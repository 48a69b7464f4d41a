#include "desktop/etchedseparator.h"

#include <QPainter>

#include <algorithm>
#include <cstdint>
#include <limits>

#include "desktop/twips.h"

namespace sorvel::ui {

namespace {

int ClampedSum(int a, int b) {
  const std::int64_t sum = std::int64_t{a} + b;
  return static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}

// The two lines lie 20 twips apart, which rounds to one pixel at 96 dpi; keep
// them on separate rows whatever the rounding gives.
constexpr int kGapTwips = 20;

}  // namespace

EtchedSeparator::EtchedSeparator(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("etchedSeparator"));
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
}

void EtchedSeparator::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  const int right = width() - 1;
  painter.setPen(palette().color(QPalette::Dark));
  painter.drawLine(0, 0, right, 0);
  painter.setPen(palette().color(QPalette::Light));
  painter.drawLine(0, height() - 1, right, height() - 1);
}

EtchedSeparator* DrawEtchedSeparator(QWidget* window, int left, int top, int width) {
  if (window == nullptr) return nullptr;
  const int right = ClampedSum(left, width);
  const int lower = ClampedSum(top, kGapTwips);
  // Twips() adds 7 before dividing; keep that inside the range too.
  const auto pixels = [](int twips) {
    return Twips(std::min(twips, std::numeric_limits<int>::max() - 7));
  };
  const int x0 = pixels(std::min(left, right));
  const int x1 = pixels(std::max(left, right));
  const int y0 = pixels(top);
  const int y1 = std::max(pixels(lower), y0 + 1);

  auto* separator = new EtchedSeparator(window);
  separator->setGeometry(x0, y0, std::max(x1 - x0, 1), y1 - y0 + 1);
  // Drawing on the window's background: controls stand in front of it.
  separator->lower();
  separator->show();
  return separator;
}

}  // namespace sorvel::ui
