/*
 * Draws the peak levels it is fed. Each feed stamps the two levels with the clock and asks for a
 * repaint; painting then reads level, held peak and clip state back from the same PeakMeter.
 */
#include "dubbing/recording/levelmeter.h"

#include <QElapsedTimer>
#include <QPainter>

namespace sorvel::dubbing {

namespace {

std::int64_t SteadyMilliseconds() {
  // Started by the first call and shared by all meters that keep the default clock; readings count
  // from that call.
  static QElapsedTimer clock = [] {
    QElapsedTimer started;
    started.start();
    return started;
  }();
  return clock.elapsed();
}

}  // namespace

LevelMeter::LevelMeter(QWidget* parent) : QWidget(parent), m_clock(SteadyMilliseconds) {
  setObjectName(QStringLiteral("LevelMeter"));
  setToolTip(QStringLiteral("出力のピークレベルです (-60〜0 dBFS)"));
  // Qt no longer clears the background, so paintEvent must fill the whole rectangle itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void LevelMeter::feed(double leftDb, double rightDb) {
  m_meter.feed(leftDb, rightDb, m_clock());
  update();
}

void LevelMeter::resetClip() {
  m_meter.resetClip();
  update();
}

void LevelMeter::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), QColor(32, 32, 32));
  const std::int64_t now = m_clock();
  const int markWidth = std::max(4, height());
  // At 200 by 9 pixels the mark is 9 wide, the scale 189, and the rows are 4 high at 0 and 5.
  const int scale = width() - markWidth - 2;
  const int rowHeight = std::max(1, (height() - 1) / 2);
  const int amber = static_cast<int>(scale * loudness::PeakMeter::Fraction(-6));
  for (int c = 0; c < 2; ++c) {
    const int top = c * (rowHeight + 1);
    const int length = static_cast<int>(scale * loudness::PeakMeter::Fraction(m_meter.level(c)));
    painter.fillRect(0, top, std::min(length, amber), rowHeight, QColor(60, 200, 80));
    if (length > amber)
      painter.fillRect(amber, top, length - amber, rowHeight, QColor(240, 170, 40));
    const double held = loudness::PeakMeter::Fraction(m_meter.hold(c, now));
    if (held > 0) {
      // The line is 2 pixels wide and starts at scale - 1 at most, so it ends inside the gap
      // before the clip mark.
      const int x = std::min(scale - 1, static_cast<int>(scale * held));
      painter.fillRect(x, top, 2, rowHeight, QColor(250, 250, 250));
    }
    painter.fillRect(width() - markWidth, top, markWidth, rowHeight,
                     m_meter.clipped(c) ? QColor(230, 30, 30) : QColor(70, 20, 20));
  }
}

}  // namespace sorvel::dubbing
