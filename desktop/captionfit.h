#pragma once

#include <QString>

class QPushButton;

// Captions of several lines on buttons of a fixed size.
namespace sorvel::ui {

// The smallest type a caption is set in: below it Japanese text stops being
// readable on a screen of 96 dpi.
inline constexpr qreal kSmallestCaptionPoints = 8;

// Sets the caption and fits it into the button's contents: the button's font
// as it is when every line fits, otherwise the largest size down to
// kSmallestCaptionPoints at which they do. Where not even that size holds all
// lines, the lines that fit are shown, the last of them ending in "…", and the
// whole caption is added to the tool tip. Lines are separated by "\n".
void SetFittedCaption(QPushButton* button, const QString& caption);

}  // namespace sorvel::ui
