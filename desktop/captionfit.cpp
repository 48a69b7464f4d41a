#include "desktop/captionfit.h"

#include <QFontMetrics>
#include <QPushButton>
#include <QRawFont>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>
#include <optional>
#include <utility>

namespace sorvel::ui {

namespace {

int ContentsHeight(const QPushButton* button) {
  QStyleOptionButton option;
  option.initFrom(button);
  return button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).height();
}

// The caption's font at the largest size, from `font`'s down to the smallest
// type, at which `count` lines fit into `room`; none when even the smallest
// does not hold them.
std::optional<QFont> LargestFitting(QFont font, int count, int room) {
  for (;;) {
    if (QFontMetrics(font).lineSpacing() * count <= room) return font;
    if (font.pointSizeF() <= kSmallestCaptionPoints) return std::nullopt;
    font.setPointSizeF(std::max(kSmallestCaptionPoints, font.pointSizeF() - 0.5));
  }
}

// The font's other families that have every character of `text`, those with
// the tightest lines first: a face such as Noto Sans CJK has lines 1.45 em
// high, too high for three lines on a low button, where VL Gothic's fit.
QList<QFont> TighterFaces(const QFont& font, const QString& text) {
  const qreal own = QFontMetricsF(font).lineSpacing();
  QList<std::pair<qreal, QFont>> faces;
  for (const QString& family : font.families().mid(1)) {
    QFont face = font;
    face.setFamilies({family});
    const QRawFont raw = QRawFont::fromFont(face);
    if (!raw.isValid()) continue;
    bool all = true;
    for (const uint c : text.toUcs4()) {
      all = all && (c == '\n' || c == ' ' || raw.supportsCharacter(c));
    }
    const qreal spacing = QFontMetricsF(face).lineSpacing();
    if (all && spacing < own) faces.append({spacing, face});
  }
  std::stable_sort(faces.begin(), faces.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  QList<QFont> tighter;
  for (const auto& face : faces) tighter.append(face.second);
  return tighter;
}

}  // namespace

void SetFittedCaption(QPushButton* button, const QString& caption) {
  // The tool tip without a caption added by an earlier call.
  QString tip = button->property("sorvelOwnToolTip").isValid()
                    ? button->property("sorvelOwnToolTip").toString()
                    : button->toolTip();
  button->setProperty("sorvelOwnToolTip", tip);

  const QStringList lines = caption.split(QLatin1Char('\n'));
  const int room = ContentsHeight(button);
  QFont font = button->font();
  font.setPointSizeF(button->parentWidget() ? button->parentWidget()->font().pointSizeF()
                                            : font.pointSizeF());
  std::optional<QFont> fitting = LargestFitting(font, lines.size(), room);
  if (!fitting) {
    for (const QFont& face : TighterFaces(font, caption)) {
      fitting = LargestFitting(face, lines.size(), room);
      if (fitting) break;
    }
  }
  if (fitting) {
    button->setFont(*fitting);
    button->setText(caption);
    button->setToolTip(tip);
    return;
  }
  font.setPointSizeF(kSmallestCaptionPoints);
  button->setFont(font);
  const int shown = std::max(1, room / QFontMetrics(font).lineSpacing());
  QStringList kept = lines.mid(0, shown);
  kept.last() += QChar(0x2026);
  button->setText(kept.join(QLatin1Char('\n')));
  QString whole = caption;
  whole.replace(QLatin1Char('\n'), QLatin1Char(' '));
  button->setToolTip(tip.isEmpty() ? whole : tip + QLatin1Char('\n') + whole);
}

}  // namespace sorvel::ui
