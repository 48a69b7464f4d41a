/*
 * Paints the dotted connecting lines of a tree row. drawBranches has branchLines turn the row into
 * one character per level, with hasLaterSibling deciding each one, then draws every character in
 * its own column before the base class paints the row's branches.
 */
#include "handoff/linedtree.h"

#include <QPainter>

namespace sorvel::handoff {

QString LinedTree::branchLines(const QTreeWidgetItem* item) const {
  QString levels;
  // The walk goes upward, so ancestors are prepended to keep the top level first. The last child
  // of a top-level node that has later siblings gives "|'".
  for (const QTreeWidgetItem* up = item->parent(); up; up = up->parent()) {
    levels.prepend(hasLaterSibling(up) ? u'|' : u' ');
  }
  levels.append(hasLaterSibling(item) ? u'+' : u'\'');
  return levels;
}

bool LinedTree::hasLaterSibling(const QTreeWidgetItem* item) const {
  const QTreeWidgetItem* parent = item->parent();
  // indexOfChild and indexOfTopLevelItem take a non-const pointer but only search for it, hence
  // the cast.
  auto* self = const_cast<QTreeWidgetItem*>(item);
  return parent ? parent->indexOfChild(self) < parent->childCount() - 1
                : indexOfTopLevelItem(self) < topLevelItemCount() - 1;
}

void LinedTree::drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const {
  const QTreeWidgetItem* item = itemFromIndex(index);
  const int indent = indentation();
  if (item && indent > 0) {
    painter->save();
    QPen pen(palette().color(QPalette::Mid));
    pen.setStyle(Qt::DotLine);
    painter->setPen(pen);
    const QString lines = branchLines(item);
    const bool mark = item->childCount() > 0;
    // Nothing stands above the first top-level node to draw a line from.
    const bool first =
        !item->parent() && indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(item)) == 0;
    const int midY = rect.top() + rect.height() / 2;
    // Columns are counted back from the right edge: with rect.right() 59, an indentation of 20 and
    // two levels, the first starts at 60 - 40 = 20.
    int left = rect.right() + 1 - indent * static_cast<int>(lines.size());
    for (int level = 0; level < lines.size(); ++level, left += indent) {
      const int midX = left + indent / 2;
      const QChar kind = lines[level];
      const bool own = level == lines.size() - 1;
      // The expand mark sits on the crossing of the node's own lines.
      const int gap = own && mark ? 5 : 0;
      if (kind != u' ' && !(own && first)) painter->drawLine(midX, rect.top(), midX, midY - gap);
      if (kind == u'|' || kind == u'+') painter->drawLine(midX, midY + gap, midX, rect.bottom());
      if (own) painter->drawLine(midX + gap, midY, left + indent - 1, midY);
    }
    painter->restore();
  }
  QTreeWidget::drawBranches(painter, rect, index);
}

}  // namespace sorvel::handoff
