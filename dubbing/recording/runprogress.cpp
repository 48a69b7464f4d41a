/*
 * Paints a progress bar from the range, value and format() of its QProgressBar base: the frame,
 * the filled part, then the centred text. The laid-out text is kept between paints, so a new value
 * alone costs no new layout. format() is drawn as it stands, with no placeholders filled in.
 */
#include "dubbing/recording/runprogress.h"

#include <QPainter>
#include <algorithm>

namespace sorvel::dubbing {

RunProgressBar::RunProgressBar(QWidget* parent) : QProgressBar(parent) {
  // The text is this class's to draw: hidden from the style, which then
  // never measures it.
  QProgressBar::setTextVisible(false);
  m_text.setTextFormat(Qt::PlainText);
  m_text.setPerformanceHint(QStaticText::AggressiveCaching);
}

void RunProgressBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QPalette& colours = palette();
  // An outline drawn with a one-pixel pen reaches one pixel past the rectangle's width and height,
  // hence the 1 taken off.
  const QRect frame = rect().adjusted(0, 0, -1, -1);
  painter.fillRect(rect(), colours.base());
  painter.setPen(colours.color(QPalette::Mid));
  painter.drawRect(frame);
  const QRect inside = frame.adjusted(1, 1, 0, 0);
  const qint64 span = qint64(maximum()) - minimum();
  // Clamped because a reset bar's value lies below its minimum. Value 50 of 0..200 over 400 pixels
  // fills 100.
  const qint64 done = std::clamp<qint64>(qint64(value()) - minimum(), 0, std::max<qint64>(span, 0));
  const int filled = span > 0 ? static_cast<int>(inside.width() * done / span) : 0;
  const QRect bar(inside.left(), inside.top(), filled, inside.height());
  painter.fillRect(bar, colours.highlight());

  const QString text = format();
  if (text != m_laidOut) {
    m_laidOut = text;
    m_text.setText(text);
    m_text.prepare(QTransform(), font());
  }
  if (text.isEmpty()) return;
  const QSizeF size = m_text.size();
  const QPointF at(inside.left() + (inside.width() - size.width()) / 2,
                   inside.top() + (inside.height() - size.height()) / 2);
  // The text over the bar in the bar's own text colour, the rest as text.
  painter.setClipRect(inside.adjusted(filled, 0, 0, 0));
  painter.setPen(colours.color(QPalette::Text));
  painter.drawStaticText(at, m_text);
  // Same text, same place, complementary clip: a letter across the bar's end changes colour
  // midway.
  if (filled > 0) {
    painter.setClipRect(bar);
    painter.setPen(colours.color(QPalette::HighlightedText));
    painter.drawStaticText(at, m_text);
  }
}

}  // namespace sorvel::dubbing
