#pragma once

#include <QAbstractItemView>
#include <QEvent>
#include <QKeyEvent>

// Shared by the list boxes of this library.
namespace sorvel::ui::detail {

// The row a list box with nothing selected moves to for a key press, as a
// classic list box does: the first (the last for End). −1 for any other key,
// or when something is selected or there are no rows. Qt's views would move
// from the row they made current on focus and skip the first one.
inline int FirstKeyRow(const QAbstractItemView& view, const QEvent& event) {
  if (event.type() != QEvent::KeyPress) return -1;
  if (view.selectionModel()->hasSelection()) return -1;
  const int rows = view.model()->rowCount();
  if (rows == 0) return -1;
  switch (static_cast<const QKeyEvent&>(event).key()) {
    case Qt::Key_Down:
    case Qt::Key_Up:
    case Qt::Key_PageDown:
    case Qt::Key_PageUp:
    case Qt::Key_Home:
      return 0;
    case Qt::Key_End:
      return rows - 1;
    default:
      return -1;
  }
}

}  // namespace sorvel::ui::detail
