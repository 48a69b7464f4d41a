#pragma once

#include <QColor>

class QAbstractItemView;
class QWidget;

// The colours the windows give their lists, boxes and fields.
namespace sorvel::ui {

enum class Fill { ByStyle, Background };

// Background and text of a field, list or drop-down: the text, window and
// button roles alike, so that every style picks them up. Fill::Background also
// fills the widget's whole rectangle, frame corners included.
void SetColours(QWidget* widget, const QColor& background, const QColor& text,
                Fill fill = Fill::ByStyle);

// The theme's highlight is a blue close to the lists' own backgrounds; the
// classic navy keeps the selected line readable, focused or not.
void NavySelection(QAbstractItemView* view);

}  // namespace sorvel::ui
