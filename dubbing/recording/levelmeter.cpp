/*
 * Turns fed peak levels into a two-channel bar and repaints only when the pixels would differ.
 * Each reading enters m_meter stamped with the clock's time; Draw then reduces the meter to a
 * Picture, which updateIfChanged compares with m_shown before asking for a repaint. paintEvent
 * runs Draw again, so both share one rounding.
 */
#include "dubbing/recording/levelmeter.h"

#include <QElapsedTimer>
#include <QPainter>
#include <algorithm>

namespace sorvel::dubbing {

namespace {

std::int64_t SteadyMilliseconds() {
  static QElapsedTimer clock = [] {
    QElapsedTimer started;
    started.start();
    return started;
  }();
  return clock.elapsed();
}

int MarkWidth(int height) {
  return std::max(4, height);
}

// How long a full bar is: the width but the clip mark and a gap before it.
int Scale(int width, int height) {
  return width - MarkWidth(height) - 2;
}

int RowHeight(int height) {
  return std::max(1, (height - 1) / 2);
}

}  // namespace

// At 286 by 9 pixels the mark takes 9 and the scale is 275, so a fraction of 0.5 gives a bar of
// 137. The bound of 0 covers a widget too narrow for any scale.
LevelMeter::Picture LevelMeter::Draw(const loudness::PeakMeter& meter, std::int64_t now, int width,
                                     int height) {
  Picture picture;
  const int scale = Scale(width, height);
  for (int c = 0; c < 2; ++c) {
    picture.length[c] =
        std::max(0, static_cast<int>(scale * loudness::PeakMeter::Fraction(meter.level(c))));
    const double held = loudness::PeakMeter::Fraction(meter.hold(c, now));
    // The line is 2 pixels wide: starting at scale - 1 at most, it stays off the clip mark.
    picture.held[c] = held > 0 ? std::min(scale - 1, static_cast<int>(scale * held)) : -1;
    picture.clipped[c] = meter.clipped(c);
  }
  return picture;
}

LevelMeter::LevelMeter(QWidget* parent) : QWidget(parent), m_clock(SteadyMilliseconds) {
  setObjectName(QStringLiteral("LevelMeter"));
  setToolTip(tr("出力のピークレベルです (-60〜0 dBFS)"));
  // Qt no longer erases the background, so paintEvent must fill the whole rectangle first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void LevelMeter::feed(double leftDb, double rightDb) {
  m_meter.feed(leftDb, rightDb, m_clock());
  updateIfChanged();
}

void LevelMeter::resetClip() {
  m_meter.resetClip();
  updateIfChanged();
}

void LevelMeter::updateIfChanged() {
  const Picture picture = Draw(m_meter, m_clock(), width(), height());
  if (m_shownValid && picture == m_shown) return;
  m_shown = picture;
  m_shownValid = true;
  update();
}

void LevelMeter::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), QColor(32, 32, 32));
  // The held peak depends on the time, so this may differ from what updateIfChanged stored; the
  // next comparison needs what was really painted.
  m_shown = Draw(m_meter, m_clock(), width(), height());
  m_shownValid = true;
  const int markWidth = MarkWidth(height());
  const int scale = Scale(width(), height());
  const int rowHeight = RowHeight(height());
  const int amber = static_cast<int>(scale * loudness::PeakMeter::Fraction(-6));
  for (int c = 0; c < 2; ++c) {
    const int top = c * (rowHeight + 1);
    const int length = m_shown.length[c];
    painter.fillRect(0, top, std::min(length, amber), rowHeight, QColor(60, 200, 80));
    if (length > amber)
      painter.fillRect(amber, top, length - amber, rowHeight, QColor(240, 170, 40));
    if (m_shown.held[c] >= 0)
      painter.fillRect(m_shown.held[c], top, 2, rowHeight, QColor(250, 250, 250));
    painter.fillRect(width() - markWidth, top, markWidth, rowHeight,
                     m_shown.clipped[c] ? QColor(230, 30, 30) : QColor(70, 20, 20));
  }
}

}  // namespace sorvel::dubbing
