/*
 * Shrinks a button's type in half-point steps until the caption's lines fit the height of its
 * contents, then drops lines if the smallest size is still too tall. Only height is measured, not
 * width. The starting size and the tool tip don't depend on earlier calls, so captions can be set
 * repeatedly.
 */
#include "desktop/captionfit.h"

#include <QFontMetrics>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>

namespace sorvel::ui {

namespace {

int ContentsHeight(const QPushButton* button) {
  QStyleOptionButton option;
  option.initFrom(button);
  return button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).height();
}

}  // namespace

void SetFittedCaption(QPushButton* button, const QString& caption) {
  // The tool tip without a caption added by an earlier call.
  QString tip = button->property("sorvelOwnToolTip").isValid()
                    ? button->property("sorvelOwnToolTip").toString()
                    : button->toolTip();
  // Stored before a shortened caption is added, so the next one replaces it instead of piling up.
  button->setProperty("sorvelOwnToolTip", tip);

  const QStringList lines = caption.split(QLatin1Char('\n'));
  const int room = ContentsHeight(button);
  QFont font = button->font();
  // The button's own font may already be shrunk by an earlier call, so the parent's size is the
  // start.
  font.setPointSizeF(button->parentWidget() ? button->parentWidget()->font().pointSizeF()
                                            : font.pointSizeF());
  auto fits = [&](const QFont& f, int count) {
    return QFontMetrics(f).lineSpacing() * count <= room;
  };
  // From 9 points the sizes are 9, 8.5 and 8; from 8.3 the max() stops at exactly 8.
  while (font.pointSizeF() > kSmallestCaptionPoints && !fits(font, lines.size())) {
    font.setPointSizeF(std::max(kSmallestCaptionPoints, font.pointSizeF() - 0.5));
  }
  button->setFont(font);
  if (fits(font, lines.size())) {
    button->setText(caption);
    button->setToolTip(tip);
    return;
  }
  // A room of 40 pixels at a spacing of 15 keeps 2 lines; less than one line still keeps 1, so
  // kept.last() exists.
  const int shown = std::max(1, room / QFontMetrics(font).lineSpacing());
  QStringList kept = lines.mid(0, shown);
  kept.last() += QChar(0x2026);
  button->setText(kept.join(QLatin1Char('\n')));
  QString whole = caption;
  whole.replace(QLatin1Char('\n'), QLatin1Char(' '));
  button->setToolTip(tip.isEmpty() ? whole : tip + QLatin1Char('\n') + whole);
}

}  // namespace sorvel::ui
