#include "desktop/filelistbox.h"

#include <QEvent>
#include <QFile>
#include <QListWidget>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <algorithm>

#include "core/filelist.h"
#include "core/paths.h"
#include "desktop/listboxkeys.h"

namespace sorvel::ui {

FileListBox::FileListBox(const FileSystem& fs, QWidget* parent) : QWidget(parent), m_fs(fs) {
  m_list = new QListWidget(this);
  m_list->setObjectName(QStringLiteral("fileListBox"));
  m_list->setSelectionMode(QAbstractItemView::SingleSelection);
  m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_list->setUniformItemSizes(true);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_list);
  setFocusProxy(m_list);

  setColors(QColor(72, 113, 153), Qt::white);

  connect(m_list, &QListWidget::itemSelectionChanged, this, &FileListBox::selectionMoved);
  m_list->viewport()->installEventFilter(this);
  m_list->installEventFilter(this);
}

bool FileListBox::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_list) {
    const int row = detail::FirstKeyRow(*m_list, *event);
    if (row >= 0) {
      selectIndex(row);
      return true;
    }
  }
  // Taken from the raw event: the item under the pointer counts, whatever the
  // press before it did.
  if (watched == m_list->viewport() && event->type() == QEvent::MouseButtonDblClick) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QModelIndex index = m_list->indexAt(mouse->position().toPoint());
    if (mouse->button() == Qt::LeftButton && index.isValid()) {
      selectIndex(index.row());
      emit activated();
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

bool FileListBox::setFolder(const std::string& folder) {
  m_folder = folder;
  return fill(false);
}

void FileListBox::setPattern(const std::string& pattern) {
  m_pattern = pattern;
  fill(true);
}

bool FileListBox::refresh() {
  return fill(true);
}

int FileListBox::selectedIndex() const {
  const QList<QListWidgetItem*> items = m_list->selectedItems();
  return items.isEmpty() ? -1 : m_list->row(items.first());
}

void FileListBox::selectIndex(int index) {
  if (index < 0 || index >= fileCount()) {
    m_list->selectionModel()->clear();
    return;
  }
  m_list->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
  m_list->scrollToItem(m_list->item(index));
}

std::string FileListBox::selectedName() const {
  const int index = selectedIndex();
  return index < 0 ? std::string() : m_names[static_cast<std::size_t>(index)];
}

void FileListBox::setColors(const QColor& background, const QColor& text) {
  QPalette palette = m_list->palette();
  palette.setColor(QPalette::Base, background);
  palette.setColor(QPalette::Text, text);
  m_list->setPalette(palette);
}

bool FileListBox::fill(bool keepSelection) {
  const std::string kept = keepSelection ? selectedName() : std::string();
  bool ok = false;
  std::vector<std::string> names = ListFiles(m_fs, m_folder, m_pattern, &ok);

  m_filling = true;
  m_list->clear();
  m_names = std::move(names);
  QStringList shown;
  shown.reserve(static_cast<qsizetype>(m_names.size()));
  for (const std::string& name : m_names)
    shown.append(QFile::decodeName(QByteArray::fromStdString(name)));
  m_list->addItems(shown);

  int row = -1;
  if (!kept.empty()) {
    const auto found = std::find(m_names.begin(), m_names.end(), kept);
    if (found != m_names.end()) row = static_cast<int>(found - m_names.begin());
  }
  if (row >= 0) {
    m_list->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    m_list->scrollToItem(m_list->item(row));
  }
  m_lastSelected = row;
  m_filling = false;
  return ok;
}

void FileListBox::selectionMoved() {
  if (m_filling) return;
  const int index = selectedIndex();
  if (index == m_lastSelected) return;
  m_lastSelected = index;
  emit selectionChanged();
}

}  // namespace sorvel::ui
