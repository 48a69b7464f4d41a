#pragma once

#include <QString>
#include <QTreeWidget>

namespace sorvel::handoff {

// The folder tree's view: dotted lines between the nodes, the top level
// included, under the style's own expand marks (the common styles draw no
// lines).
class LinedTree : public QTreeWidget {
 public:
  using QTreeWidget::QTreeWidget;

  // The lines of a row, one character per level from the top: for each
  // ancestor "|" (its line goes on down to a later sibling) or " ", then for
  // the node itself "+" (a line to it that goes on down) or "'" (the last one).
  QString branchLines(const QTreeWidgetItem* item) const;

 protected:
  void drawBranches(QPainter* painter, const QRect& rect, const QModelIndex& index) const override;

 private:
  bool hasLaterSibling(const QTreeWidgetItem* item) const;
};

}  // namespace sorvel::handoff
