#include "desktop/playlistview.h"

#include <QAbstractListModel>
#include <QEvent>
#include <QItemSelectionModel>
#include <QListView>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>

#include "desktop/listboxkeys.h"
#include "desktop/nametext.h"

namespace sorvel::ui {

// The entries as Qt rows. It keeps its own copy of the texts because the play
// list tells only that something changed, after the fact; comparing the copy
// with the list gives the rows to insert, remove and repaint, so the view
// keeps its scroll position instead of being reset at every change.
class PlayListModel : public QAbstractListModel {
 public:
  PlayListModel(const PlayList& list, QObject* parent) : QAbstractListModel(parent), m_list(list) {
    follow();
  }

  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
  }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || index.row() >= m_rows.size()) return {};
    if (role == Qt::DisplayRole) return m_rows.at(index.row());
    return {};
  }

  void follow() {
    QStringList fresh;
    fresh.reserve(m_list.count());
    for (const std::string& entry : m_list.entries()) fresh.append(PathText(entry));

    const int before = static_cast<int>(m_rows.size());
    const int after = static_cast<int>(fresh.size());
    const int common = std::min(before, after);
    int firstChanged = 0;
    while (firstChanged < common && m_rows.at(firstChanged) == fresh.at(firstChanged))
      ++firstChanged;
    int lastChanged = common - 1;
    while (lastChanged >= firstChanged && m_rows.at(lastChanged) == fresh.at(lastChanged))
      --lastChanged;

    // The rows both have first, then the tail added or taken away: inside an
    // insert or a remove no other row may change.
    for (int row = firstChanged; row <= lastChanged; ++row) m_rows[row] = fresh.at(row);
    if (firstChanged <= lastChanged) emit dataChanged(index(firstChanged), index(lastChanged));
    if (after > before) {
      beginInsertRows({}, before, after - 1);
      m_rows.append(fresh.mid(before));
      endInsertRows();
    } else if (after < before) {
      beginRemoveRows({}, after, before - 1);
      m_rows.resize(after);
      endRemoveRows();
    }
  }

 private:
  const PlayList& m_list;
  QStringList m_rows;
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
  const int& m_extent;
};

}  // namespace

class PlayListView::Follower final : public PlayList::Listener {
 public:
  explicit Follower(PlayListView& view) : m_view(view) {}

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
  m_list->setListener(nullptr);
}

void PlayListView::init() {
  m_model = new PlayListModel(*m_list, this);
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

void PlayListView::showSelection() {
  m_syncing = true;
  const int row = m_list->selected();
  QItemSelectionModel* selection = m_view->selectionModel();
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
  m_list->select(rows.isEmpty() ? -1 : rows.first().row());
}

bool PlayListView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_view) {
    const int row = detail::FirstKeyRow(*m_view, *event);
    if (row >= 0) {
      m_list->select(row);
      return true;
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
