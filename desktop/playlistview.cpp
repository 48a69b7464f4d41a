#include "desktop/playlistview.h"

#include <QAbstractListModel>
#include <QDataStream>
#include <QDropEvent>
#include <QEvent>
#include <QItemSelectionModel>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>

#include "desktop/listboxkeys.h"
#include "desktop/nametext.h"
#include "desktop/pictures.h"

namespace sorvel::ui {

// The entries as Qt rows. It keeps its own copy of the texts and joins
// because the play list tells only that something changed, after the fact;
// comparing the copy with the list gives the rows to insert, remove and
// repaint, so the view keeps its scroll position instead of being reset at
// every change.
class PlayListModel : public QAbstractListModel {
 public:
  // An entry dragged within the list: which view it left and its row, so that
  // a row of another window's list is not taken for one of this list.
  static inline const QString kRowMimeType = QStringLiteral("application/x-sorvel-playlist-row");

  PlayListModel(const PlayList& list, const std::vector<bool>& albumJoins, QObject* parent)
      : QAbstractListModel(parent), m_list(list), m_albumJoins(albumJoins) {
    follow();
  }

  bool joined(int row) const {
    return m_list.joinedToNext(row) ||
           (row >= 0 && static_cast<std::size_t>(row) < m_albumJoins.size() &&
            m_albumJoins[static_cast<std::size_t>(row)]);
  }

  int rowCount(const QModelIndex& parent = {}) const override {
    // A list has no children: Qt asks with a valid parent too, and must get 0 there.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
  }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || index.row() >= m_rows.size()) return {};
    if (role == Qt::DisplayRole) return m_rows.at(index.row());
    // A list without joins looks as it always has; with one, every entry
    // keeps the picture's room so that the numbers stay in one column.
    if (role == Qt::DecorationRole && m_anyJoined) {
      return m_joined.at(index.row()) ? LinkPicture() : NoPicture();
    }
    return {};
  }

  Qt::ItemFlags flags(const QModelIndex& index) const override {
    Qt::ItemFlags flags = QAbstractListModel::flags(index);
    if (index.isValid()) flags |= Qt::ItemIsDragEnabled;
    return flags;
  }
  QStringList mimeTypes() const override { return {kRowMimeType}; }
  QMimeData* mimeData(const QModelIndexList& indexes) const override {
    if (indexes.isEmpty() || !indexes.first().isValid()) return nullptr;
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << quint64(reinterpret_cast<quintptr>(this)) << qint32(indexes.first().row());
    auto* mime = new QMimeData;
    mime->setData(kRowMimeType, bytes);
    return mime;
  }
  // The row of an entry dragged from this list; −1 for anything else.
  int draggedRow(const QMimeData& mime) const {
    if (!mime.hasFormat(kRowMimeType)) return -1;
    QDataStream in(mime.data(kRowMimeType));
    quint64 from = 0;
    qint32 row = -1;
    in >> from >> row;
    if (in.status() != QDataStream::Ok || from != quint64(reinterpret_cast<quintptr>(this))) {
      return -1;
    }
    return row >= 0 && row < rowCount() ? row : -1;
  }
  // The list's removeRows() is never run: the window moves the entry itself.
  Qt::DropActions supportedDragActions() const override { return Qt::MoveAction; }

  void follow() {
    QStringList fresh;
    QList<bool> freshJoined;
    fresh.reserve(m_list.count());
    for (const std::string& entry : m_list.entries()) {
      freshJoined.append(joined(static_cast<int>(fresh.size())));
      fresh.append(PathText(entry));
    }
    const bool anyJoined = freshJoined.contains(true);
    if (anyJoined != m_anyJoined) {
      // Every row gains or loses its picture.
      m_anyJoined = anyJoined;
      m_joined = freshJoined.mid(0, m_rows.size());
      m_joined.resize(m_rows.size());
      if (!m_rows.isEmpty()) emit dataChanged(index(0), index(static_cast<int>(m_rows.size()) - 1));
    }

    const int before = static_cast<int>(m_rows.size());
    const int after = static_cast<int>(fresh.size());
    const int common = std::min(before, after);
    auto same = [&](int row) {
      return m_rows.at(row) == fresh.at(row) && m_joined.at(row) == freshJoined.at(row);
    };
    int firstChanged = 0;
    while (firstChanged < common && same(firstChanged)) ++firstChanged;
    int lastChanged = common - 1;
    while (lastChanged >= firstChanged && same(lastChanged)) --lastChanged;

    // The rows both have first, then the tail added or taken away: inside an
    // insert or a remove no other row may change.
    for (int row = firstChanged; row <= lastChanged; ++row) {
      m_rows[row] = fresh.at(row);
      m_joined[row] = freshJoined.at(row);
    }
    if (firstChanged <= lastChanged) emit dataChanged(index(firstChanged), index(lastChanged));
    if (after > before) {
      beginInsertRows({}, before, after - 1);
      m_rows.append(fresh.mid(before));
      m_joined.append(freshJoined.mid(before));
      endInsertRows();
    } else if (after < before) {
      beginRemoveRows({}, after, before - 1);
      m_rows.resize(after);
      m_joined.resize(after);
      endRemoveRows();
    }
  }

 private:
  static const QIcon& LinkPicture() {
    static const QIcon picture = OwnPicture(QStringLiteral("link"));
    return picture;
  }
  static const QIcon& NoPicture() {
    static const QIcon picture = [] {
      QPixmap blank(16, 16);
      blank.fill(Qt::transparent);
      return QIcon(blank);
    }();
    return picture;
  }

  const PlayList& m_list;
  const std::vector<bool>& m_albumJoins;
  QStringList m_rows;
  QList<bool> m_joined;  // beside m_rows: shown as joined
  bool m_anyJoined = false;
};

namespace {

// A list box's horizontal extent: every row is at least that wide, so the
// view's content, and with it the scroll range, is too.
class ExtentDelegate : public QStyledItemDelegate {
 public:
  explicit ExtentDelegate(const int& extent, QObject* parent)
      : QStyledItemDelegate(parent), m_extent(extent) {}

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setWidth(std::max(size.width(), m_extent));
    return size;
  }

 private:
  // A reference to the view's own m_extent, so a new extent is seen at the next size hint without
  // telling the delegate.
  const int& m_extent;
};

}  // namespace

class PlayListView::Follower final : public PlayList::Listener {
 public:
  explicit Follower(PlayListView& view) : m_view(view) {}

  // Removing rows can make Qt move or drop the view's selection. m_syncing keeps that from being
  // taken for a user's choice and written into the play list; showSelection() then restores what
  // the play list says. The signal comes last, so its receivers find the view already in step.
  void entriesChanged() override {
    m_view.m_syncing = true;
    m_view.m_model->follow();
    m_view.m_syncing = false;
    m_view.showSelection();
    emit m_view.entriesChanged();
  }

  void selectionChanged() override {
    m_view.showSelection();
    emit m_view.selectedChanged(m_view.m_list->selected());
  }

  void joinsChanged() override { m_view.m_model->follow(); }

 private:
  PlayListView& m_view;
};

PlayListView::PlayListView(QWidget* parent)
    : QWidget(parent), m_ownList(std::make_unique<PlayList>()), m_list(m_ownList.get()) {
  init();
}

PlayListView::PlayListView(PlayList& list, QWidget* parent) : QWidget(parent), m_list(&list) {
  init();
}

PlayListView::~PlayListView() {
  // Runs before the members are destroyed, so the play list, owned or borrowed, is not left
  // pointing at a deleted Follower.
  m_list->setListener(nullptr);
}

void PlayListView::init() {
  m_model = new PlayListModel(*m_list, m_albumJoins, this);
  m_view = new QListView(this);
  m_view->setObjectName(QStringLiteral("playListBox"));
  m_view->setModel(m_model);
  m_view->setItemDelegate(new ExtentDelegate(m_extent, m_view));
  m_view->setSelectionMode(QAbstractItemView::SingleSelection);
  m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_view->setTextElideMode(Qt::ElideNone);
  m_view->setWordWrap(false);
  m_view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
  m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  m_view->viewport()->installEventFilter(this);
  m_view->installEventFilter(this);
  // Drags and drops are taken in eventFilter(): Qt's own drop would edit the
  // rows behind the play list's back.
  m_view->setDragEnabled(true);
  m_view->setDragDropMode(QAbstractItemView::DragDrop);
  m_view->setDefaultDropAction(Qt::MoveAction);
  m_view->viewport()->setAcceptDrops(true);
  // Small enough that a row with the link is no taller than one without.
  m_view->setIconSize(QSize(12, 12));
  m_view->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(m_view, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& at) { showEntryMenu(at); });

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_view);
  setFocusProxy(m_view);

  setColors(QColor(83, 145, 206), Qt::white);

  connect(m_view->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          [this] { takeSelectionFromView(); });

  m_follower = std::make_unique<Follower>(*this);
  m_list->setListener(m_follower.get());
  showSelection();
}

void PlayListView::setHorizontalExtent(int pixels) {
  // A negative width counts as 0, which leaves each row at its natural width.
  m_extent = std::max(0, pixels);
  // Row sizes are cached by the view; ask it to lay the rows out again.
  m_view->doItemsLayout();
}

void PlayListView::setColors(const QColor& background, const QColor& text) {
  QPalette palette = m_view->palette();
  palette.setColor(QPalette::Base, background);
  palette.setColor(QPalette::Text, text);
  m_view->setPalette(palette);
}

void PlayListView::setAlbumJoins(const std::vector<bool>& joins) {
  m_albumJoins = joins;
  m_model->follow();
}

void PlayListView::showEntryMenu(const QPoint& at) {
  const QModelIndex index = m_view->indexAt(at);
  if (!index.isValid()) return;
  const int row = index.row();
  m_list->select(row);
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("PlayListEntryMenu"));
  menu->setAttribute(Qt::WA_DeleteOnClose);
  QAction* join = menu->addAction(tr("次の曲とつなぐ (曲間なし)"));
  join->setObjectName(QStringLiteral("MenuJoinNext"));
  join->setCheckable(true);
  join->setChecked(m_model->joined(row));
  const bool byAlbum = static_cast<std::size_t>(row) < m_albumJoins.size() &&
                       m_albumJoins[static_cast<std::size_t>(row)];
  join->setEnabled(row < m_list->count() - 1 && !byAlbum);
  connect(join, &QAction::triggered, this,
          [this, row](bool joined) { emit joinChosen(row, joined); });
  menu->popup(m_view->viewport()->mapToGlobal(at));
}

// Selecting here makes the selection model emit selectionChanged() at once, and m_syncing stops
// takeSelectionFromView() from answering it. The flag is plainly cleared at the end, not restored,
// so a caller that needs it set for longer must set it again.
void PlayListView::showSelection() {
  m_syncing = true;
  const int row = m_list->selected();
  QItemSelectionModel* selection = m_view->selectionModel();
  // Besides "nothing selected", this covers a position the model has no row for. clear() drops the
  // current row as well as the selection.
  if (row < 0 || row >= m_model->rowCount()) {
    selection->clear();
  } else {
    const QModelIndex index = m_model->index(row);
    selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    m_view->scrollTo(index);
  }
  m_syncing = false;
}

void PlayListView::takeSelectionFromView() {
  if (m_syncing) return;
  const QModelIndexList rows = m_view->selectionModel()->selectedIndexes();
  // −1 tells the play list that nothing is selected.
  m_list->select(rows.isEmpty() ? -1 : rows.first().row());
}

bool PlayListView::takesDrop(const QDropEvent& event) const {
  const QMimeData* mime = event.mimeData();
  if (!mime) return false;
  return mime->hasFormat(kSongsMimeType) || m_model->draggedRow(*mime) >= 0 ||
         !LocalFilesOf(*mime).empty();
}

void PlayListView::drop(const QDropEvent& event) {
  const QMimeData& mime = *event.mimeData();
  // Before the entry under the pointer, or after it in its lower half.
  const QPoint at = event.position().toPoint();
  const QModelIndex index = m_view->indexAt(at);
  int row = m_list->count();
  if (index.isValid()) {
    row = index.row();
    if (at.y() > m_view->visualRect(index).center().y()) ++row;
  }
  // Told once the drop has ended: what it sets off may ask questions, and a
  // modal box inside the drag's own loop would hold the dragging side.
  const auto later = [this](auto tell) {
    QMetaObject::invokeMethod(this, tell, Qt::QueuedConnection);
  };
  const int from = m_model->draggedRow(mime);
  if (from >= 0) {
    const int to = row > from ? row - 1 : row;
    if (to != from) later([this, from, to] { emit moveChosen(from, to); });
    return;
  }
  DraggedSongs songs;
  if (mime.hasFormat(kSongsMimeType)) {
    if (DecodeSongs(mime.data(kSongsMimeType), &songs)) {
      later([this, songs, row] { emit songsDropped(songs, row); });
    }
    return;
  }
  std::vector<std::string> files = LocalFilesOf(mime);
  if (!files.empty()) later([this, files, row] { emit filesDropped(files, row); });
}

bool PlayListView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_view) {
    const int row = detail::FirstKeyRow(*m_view, *event);
    if (row >= 0) {
      m_list->select(row);
      return true;
    }
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
      emit deleteChosen();
      return true;
    }
  }
  if (watched == m_view->viewport()) {
    switch (event->type()) {
      case QEvent::DragEnter:
      case QEvent::DragMove: {
        auto* drag = static_cast<QDropEvent*>(event);
        if (takesDrop(*drag)) {
          drag->setDropAction(m_model->draggedRow(*drag->mimeData()) >= 0 ? Qt::MoveAction
                                                                          : Qt::CopyAction);
          drag->accept();
        } else {
          drag->ignore();
        }
        return true;
      }
      case QEvent::Drop: {
        auto* dropped = static_cast<QDropEvent*>(event);
        if (!takesDrop(*dropped)) {
          dropped->ignore();
          return true;
        }
        // Copy: a move would have the dragging side remove what it gave.
        dropped->setDropAction(Qt::CopyAction);
        dropped->accept();
        drop(*dropped);
        return true;
      }
      default:
        break;
    }
  }
  if (watched == m_view->viewport() && event->type() == QEvent::MouseButtonDblClick) {
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QModelIndex index = m_view->indexAt(mouse->position().toPoint());
    if (mouse->button() == Qt::LeftButton && index.isValid()) {
      m_list->select(index.row());
      emit doubleClicked(index.row());
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace sorvel::ui
