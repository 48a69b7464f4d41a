/*
 * Shows a folder's ancestors and subfolders as flat rows that look like a tree. Each row carries
 * its path and depth as item data; the delegate turns the depth into an indent, and activation
 * turns the path back into a setPath() call. Both setPath() and refresh() go through fill(), which
 * reads the disk before it touches the rows.
 */
#include "dubbing/folderlist.h"

#include "desktop/nametext.h"
#include "desktop/pictures.h"

#include <vector>

#include <QStyledItemDelegate>

#include "core/filelist.h"
#include "core/paths.h"
#include "dubbing/workfolder.h"

namespace sorvel::dubbing {

namespace {

constexpr int kPathRole = Qt::UserRole;
constexpr int kDepthRole = Qt::UserRole + 1;
constexpr int kIndent = 10;  // pixels per level, as the classic folder list

class IndentDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyleOptionViewItem shifted(option);
    // Only the left edge moves, so the row narrows and its right edge stays put: depth 3 starts 30
    // pixels in.
    shifted.rect.setLeft(option.rect.left() + kIndent * index.data(kDepthRole).toInt());
    QStyledItemDelegate::paint(painter, shifted, index);
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.rwidth() += kIndent * index.data(kDepthRole).toInt();
    return size;
  }
};

QIcon FolderIcon(bool open) {
  return ui::Picture(open ? QStringLiteral("folder-open") : QStringLiteral("folder"));
}

// "/", "/home", "/home/user" for "/home/user".
std::vector<std::string> FoldersDownTo(const std::string& folder) {
  // Climbs from `folder` to its parents, putting each at the front, so the topmost folder ends up
  // first.
  std::vector<std::string> chain;
  std::string current = folder;
  while (true) {
    chain.insert(chain.begin(), current);
    const std::string parent = path::FolderPart(current);
    // A root may have no parent or be its own; without the second test the latter would loop
    // forever.
    if (parent.empty() || parent == current) break;
    current = parent;
  }
  return chain;
}

// A path without a last part, as a root may be, is shown whole rather than as a blank row.
QString Caption(const std::string& folder) {
  const std::string name = path::FileNamePart(folder);
  return name.empty() ? ui::PathText(folder) : ui::NameText(name);
}

}  // namespace

FolderList::FolderList(const FileSystem& fs, QWidget* parent) : QListWidget(parent), m_fs(fs) {
  setItemDelegate(new IndentDelegate(this));
  setSelectionMode(QAbstractItemView::SingleSelection);
  setUniformItemSizes(true);
  connect(this, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
    // A folder that vanished since it was listed, or one the system refuses:
    // the list stays as it is, and the window says which.
    const std::string folder = itemPath(item);
    // `folder` is a copy because a successful fill() clears the list, deleting the activated item.
    if (!setPath(folder)) emit refused(QByteArray::fromStdString(folder));
  });
}

std::string FolderList::itemPath(const QListWidgetItem* item) {
  return item ? ui::PathOfData(item->data(kPathRole)) : std::string();
}

bool FolderList::setPath(const std::string& folder) {
  const std::string target = WithoutTrailingSeparator(folder);
  if (!fill(target)) return false;
  // Stored before changed() goes out, so that slots calling path() read the new folder.
  m_path = target;
  emit changed();
  return true;
}

// Emits no changed(), and a failure keeps both m_path and the old rows.
bool FolderList::refresh() {
  return !m_path.empty() && fill(m_path);
}

bool FolderList::fill(const std::string& folder) {
  if (folder.empty()) return false;
  bool ok = false;
  const std::vector<std::string> subfolders = ListSubfolders(m_fs, folder, &ok);
  // Must stay ahead of clear(): this is what leaves the list intact when a folder cannot be read.
  if (!ok) return false;

  clear();
  const std::vector<std::string> chain = FoldersDownTo(folder);
  int depth = 0;
  for (const std::string& step : chain) {
    auto* item = new QListWidgetItem(FolderIcon(true), Caption(step), this);
    item->setData(kPathRole, ui::PathData(step));
    // After the loop `depth` equals the chain's length, one level below the current folder:
    // "/home/user" gives rows at 0, 1 and 2, and its subfolders get 3.
    item->setData(kDepthRole, depth++);
  }
  // Has to run before the subfolders are added, while the last row is still the current folder.
  setCurrentRow(count() - 1);
  for (const std::string& name : subfolders) {
    auto* item = new QListWidgetItem(FolderIcon(false), ui::NameText(name), this);
    item->setData(kPathRole, ui::PathData(path::JoinPath(folder, name)));
    item->setData(kDepthRole, depth);
  }
  return true;
}

}  // namespace sorvel::dubbing
