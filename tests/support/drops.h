#pragma once

#include <QCoreApplication>
#include <QDropEvent>
#include <QListView>
#include <QMimeData>

#include <memory>
#include <string>
#include <vector>

// Drops on a list view as a drag would make them, without the drag's loop:
// the enter (Qt hands the rest only to a widget that took it), a move and the
// drop, then the events the drop left queued.
namespace sorvel::testing {

enum class DropSpot { Upper, Lower, Below };

// The drop's place: on row `row`'s upper or lower half, or below every row.
inline QPoint DropPoint(const QListView& list, int row, DropSpot spot) {
  if (spot == DropSpot::Below) {
    const int rows = list.model()->rowCount();
    return {10, rows == 0 ? 4 : list.visualRect(list.model()->index(rows - 1, 0)).bottom() + 4};
  }
  const QRect rect = list.visualRect(list.model()->index(row, 0));
  return {10, spot == DropSpot::Upper ? rect.top() + 2 : rect.bottom() - 2};
}

// True when the list took the drag.
inline bool Drop(QListView& list, const QMimeData& mime, QPoint at) {
  const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
  QDragEnterEvent enter(at, actions, &mime, Qt::LeftButton, {});
  QCoreApplication::sendEvent(list.viewport(), &enter);
  if (!enter.isAccepted()) return false;
  QDragMoveEvent move(at, actions, &mime, Qt::LeftButton, {});
  QCoreApplication::sendEvent(list.viewport(), &move);
  QDropEvent drop(at, actions, &mime, Qt::LeftButton, {});
  QCoreApplication::sendEvent(list.viewport(), &drop);
  QCoreApplication::processEvents();
  return drop.isAccepted();
}

// What a drag of `rows` out of `from` carries.
inline std::unique_ptr<QMimeData> Dragged(const QListView& from, const std::vector<int>& rows) {
  QModelIndexList indexes;
  for (int row : rows) indexes.append(from.model()->index(row, 0));
  return std::unique_ptr<QMimeData>(from.model()->mimeData(indexes));
}

// A file manager's drag of local files.
inline std::unique_ptr<QMimeData> FilesFromOutside(const std::vector<std::string>& paths) {
  QByteArray list;
  for (const std::string& path : paths) {
    list += "file://" + QByteArray::fromStdString(path).toPercentEncoding("/") + "\r\n";
  }
  auto mime = std::make_unique<QMimeData>();
  mime->setData(QStringLiteral("text/uri-list"), list);
  return mime;
}

}  // namespace sorvel::testing
