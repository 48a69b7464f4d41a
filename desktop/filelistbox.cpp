#include "desktop/filelistbox.h"

#include <QAbstractListModel>
#include <QEvent>
#include <QListView>
#include <QMimeData>
#include <QMouseEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "core/filelist.h"
#include "core/paths.h"
#include "desktop/listboxkeys.h"
#include "desktop/nametext.h"
#include "desktop/songdrops.h"

namespace sorvel::ui {

// The listed names as the view asks for them: only the rows it shows are
// decoded, so a folder of 100,000 files fills at once.
class FileListBox::Names final : public QAbstractListModel {
 public:
  Names(const std::vector<std::string>& names, const std::string& folder, QObject* parent)
      : QAbstractListModel(parent), m_names(names), m_folder(folder) {}

  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(m_names.size());
  }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount()) return {};
    return NameText(m_names[static_cast<std::size_t>(index.row())]);
  }

  Qt::ItemFlags flags(const QModelIndex& index) const override {
    Qt::ItemFlags flags = QAbstractListModel::flags(index);
    if (index.isValid()) flags |= Qt::ItemIsDragEnabled;
    return flags;
  }
  QStringList mimeTypes() const override { return {kSongsMimeType}; }
  // The dragged files in list order, whatever order they were chosen in.
  QMimeData* mimeData(const QModelIndexList& indexes) const override {
    std::vector<int> rows;
    for (const QModelIndex& index : indexes) {
      if (index.isValid() && index.row() < rowCount()) rows.push_back(index.row());
    }
    if (rows.empty()) return nullptr;
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    DraggedSongs songs{m_folder, {}};
    for (int row : rows) songs.names.push_back(m_names[static_cast<std::size_t>(row)]);
    auto* mime = new QMimeData;
    mime->setData(kSongsMimeType, EncodeSongs(songs));
    return mime;
  }
  Qt::DropActions supportedDragActions() const override { return Qt::CopyAction; }

  void beginReset() { beginResetModel(); }
  void endReset() { endResetModel(); }

 private:
  const std::vector<std::string>& m_names;
  const std::string& m_folder;
};

// One read of a folder, shared by the worker and the window.
struct FileListBox::Listing {
  std::mutex mutex;
  std::condition_variable done;
  bool finished = false;
  bool late = false;  // the window no longer waits: the worker hands the names over
  std::vector<std::string> names;
  bool ok = false;
};

// How many reads still run in the background: the box waits for them before
// it goes, since they use the file system it was lent and post to the box.
// Shared with the reads, which still hold its lock as the box goes.
struct FileListBox::Reads {
  std::mutex mutex;
  std::condition_variable idle;
  int running = 0;
};

namespace {

// As long as the window waits for a folder before it shows an empty list and
// goes on: far longer than any folder but a huge one takes.
constexpr std::chrono::milliseconds kWaitForListing{30};

}  // namespace

FileListBox::FileListBox(const FileSystem& fs, QWidget* parent, RunInBackground background)
    : QWidget(parent),
      m_fs(fs),
      m_background(std::move(background)),
      m_reads(std::make_shared<Reads>()) {
  m_view = new QListView(this);
  m_view->setObjectName(QStringLiteral("fileListBox"));
  m_view->setSelectionMode(QAbstractItemView::ExtendedSelection);
  m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_view->setUniformItemSizes(true);
  // Dragged out only: a drop here would have nothing to do.
  m_view->setDragEnabled(true);
  m_view->setDragDropMode(QAbstractItemView::DragOnly);
  m_view->setDefaultDropAction(Qt::CopyAction);
  m_model = new Names(m_names, m_folder, this);
  m_view->setModel(m_model);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_view);
  setFocusProxy(m_view);

  setColors(QColor(72, 113, 153), Qt::white);

  connect(m_view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &FileListBox::selectionMoved);
  m_view->viewport()->installEventFilter(this);
  m_view->installEventFilter(this);
}

FileListBox::~FileListBox() {
  {
    std::unique_lock lock(m_reads->mutex);
    m_reads->idle.wait(lock, [&] { return m_reads->running == 0; });
  }
  // The view's own destructors send it events: the filter must not see them,
  // as by then it would call into a view half destroyed.
  m_view->viewport()->removeEventFilter(this);
  m_view->removeEventFilter(this);
  delete m_view;  // before m_names, which the view's model shows
}

bool FileListBox::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_view) {
    const int row = detail::FirstKeyRow(*m_view, *event);
    if (row >= 0) {
      selectIndex(row);
      return true;
    }
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if ((key == Qt::Key_Return || key == Qt::Key_Enter) && selectedIndex() >= 0) {
        emit activated();
        return true;
      }
    }
  }
  // Taken from the raw event: the item under the pointer counts, whatever the
  // press before it did.
  if (watched == m_view->viewport() && event->type() == QEvent::MouseButtonDblClick) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QModelIndex index = m_view->indexAt(mouse->position().toPoint());
    if (mouse->button() == Qt::LeftButton && index.isValid()) {
      // A double-click on one of several chosen files adds them all.
      if (!m_view->selectionModel()->isSelected(index)) selectIndex(index.row());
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
  const QItemSelectionModel* selection = m_view->selectionModel();
  const QModelIndex current = selection->currentIndex();
  if (current.isValid() && selection->isSelected(current)) return current.row();
  const std::vector<int> rows = selectedIndexes();
  return rows.empty() ? -1 : rows.front();
}

std::vector<int> FileListBox::selectedIndexes() const {
  std::vector<int> rows;
  for (const QModelIndex& index : m_view->selectionModel()->selectedIndexes()) {
    rows.push_back(index.row());
  }
  std::sort(rows.begin(), rows.end());
  return rows;
}

void FileListBox::selectIndex(int index) {
  if (index < 0 || index >= fileCount()) {
    m_view->selectionModel()->clear();
    return;
  }
  const QModelIndex row = m_model->index(index);
  m_view->selectionModel()->setCurrentIndex(row, QItemSelectionModel::ClearAndSelect);
  m_view->scrollTo(row);
}

std::string FileListBox::selectedName() const {
  const int index = selectedIndex();
  return index < 0 ? std::string() : m_names[static_cast<std::size_t>(index)];
}

std::vector<std::string> FileListBox::selectedNames() const {
  std::vector<std::string> names;
  for (int row : selectedIndexes()) names.push_back(m_names[static_cast<std::size_t>(row)]);
  return names;
}

void FileListBox::setColors(const QColor& background, const QColor& text) {
  QPalette palette = m_view->palette();
  palette.setColor(QPalette::Base, background);
  palette.setColor(QPalette::Text, text);
  m_view->setPalette(palette);
}

bool FileListBox::fill(bool keepSelection) {
  const std::string kept = keepSelection ? selectedName() : std::string();
  if (!m_background) {
    bool ok = false;
    showNames(ListFiles(m_fs, m_folder, m_pattern, &ok), kept);
    return ok;
  }

  auto listing = std::make_shared<Listing>();
  m_listing = listing;
  {
    std::lock_guard lock(m_reads->mutex);
    ++m_reads->running;
  }
  m_background([this, reads = m_reads, listing, kept, folder = m_folder, pattern = m_pattern] {
    bool ok = false;
    std::vector<std::string> names = ListFiles(m_fs, folder, pattern, &ok);
    {
      std::lock_guard lock(listing->mutex);
      listing->names = std::move(names);
      listing->ok = ok;
      listing->finished = true;
      listing->done.notify_all();
      if (listing->late) {
        // Posted while the box is still there (it waits for this read before
        // it goes), and dropped with it.
        QMetaObject::invokeMethod(
            this,
            [this, listing, kept] {
              if (m_listing != listing) return;  // another read replaced this one
              m_listing.reset();
              showNames(std::move(listing->names), kept);
            },
            Qt::QueuedConnection);
      }
    }
    std::lock_guard lock(reads->mutex);
    --reads->running;
    reads->idle.notify_all();
  });

  std::unique_lock lock(listing->mutex);
  if (!listing->done.wait_for(lock, kWaitForListing, [&] { return listing->finished; })) {
    listing->late = true;
    lock.unlock();
    showNames({}, std::string());
    return true;
  }
  m_listing.reset();
  showNames(std::move(listing->names), kept);
  return listing->ok;
}

void FileListBox::showNames(std::vector<std::string> names, const std::string& kept) {
  m_filling = true;
  m_model->beginReset();
  m_names = std::move(names);
  m_model->endReset();

  int row = -1;
  if (!kept.empty()) {
    const auto found = std::find(m_names.begin(), m_names.end(), kept);
    if (found != m_names.end()) row = static_cast<int>(found - m_names.begin());
  }
  if (row >= 0) {
    const QModelIndex index = m_model->index(row);
    m_view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    m_view->scrollTo(index);
  }
  m_lastSelected = row;
  m_filling = false;
}

void FileListBox::selectionMoved() {
  if (m_filling) return;
  const int index = selectedIndex();
  if (index == m_lastSelected) return;
  m_lastSelected = index;
  emit selectionChanged();
}

}  // namespace sorvel::ui
