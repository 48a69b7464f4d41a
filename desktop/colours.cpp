/*
 * Edits a copy of the widget's palette and sets it back whole, so roles not named here keep their
 * colours.
 */
#include "desktop/colours.h"

#include <QAbstractItemView>
#include <QPalette>
#include <QWidget>

namespace sorvel::ui {

void SetColours(QWidget* widget, const QColor& background, const QColor& text, Fill fill) {
  QPalette palette = widget->palette();
  // Without a group, setColor() covers the disabled state too.
  for (const auto role : {QPalette::Base, QPalette::Window, QPalette::Button}) {
    palette.setColor(role, background);
  }
  for (const auto role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText}) {
    palette.setColor(role, text);
  }
  widget->setPalette(palette);
  // Only ever switched on: a later Fill::ByStyle call leaves it filled.
  if (fill == Fill::Background) widget->setAutoFillBackground(true);
}

void NavySelection(QAbstractItemView* view) {
  QPalette palette = view->palette();
  // Disabled is left out and keeps its own highlight.
  for (const auto group : {QPalette::Active, QPalette::Inactive}) {
    palette.setColor(group, QPalette::Highlight, QColor(0, 0, 128));
    palette.setColor(group, QPalette::HighlightedText, Qt::white);
  }
  view->setPalette(palette);
}

}  // namespace sorvel::ui
