#include "handoff/imltreeview.h"

#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <cerrno>
#include <cstdio>

#include "core/translate.h"
#include "desktop/busycursor.h"
#include "desktop/nametext.h"
#include "desktop/pictures.h"
#include "desktop/qtext.h"
#include "desktop/twips.h"
#include "handoff/linedtree.h"

namespace sorvel::handoff {

namespace {

constexpr int kKeyRole = Qt::UserRole;
constexpr int kKindRole = Qt::UserRole + 1;
constexpr int kToolbarHeight = ui::Twips(330);

QIcon Pic(const char* name) {
  return ui::Picture(QString::fromLatin1(name));
}

// Pictures in two states: `normal`, and `selected` while the node is selected.
QIcon TwoStateIcon(const QIcon& normal, const QIcon& selected) {
  QIcon icon;
  for (const QIcon::State state : {QIcon::Off, QIcon::On}) {
    icon.addPixmap(normal.pixmap(16, 16), QIcon::Normal, state);
    icon.addPixmap(normal.pixmap(16, 16), QIcon::Active, state);
    icon.addPixmap(selected.pixmap(16, 16), QIcon::Selected, state);
  }
  return icon;
}

// The normal form of a folder text: no trailing "/" unless it is the root; the
// empty text stands for the root.
std::string NormalFolder(std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder.empty() ? std::string("/") : folder;
}

std::string KeyOfFolder(const std::string& normal) {
  return normal.back() == '/' ? normal : normal + "/";
}

}  // namespace

std::string FailureText(const TreeError& error) {
  char number[2 * sizeof(unsigned) + 1];
  std::snprintf(number, sizeof number, "%X", static_cast<unsigned>(error.code));
  return error.description + ": &H" + number;
}

imlTreeView::imlTreeView(DesktopServices& desktop, SystemFolderLocator& folders, TreeFileSystem& fs,
                         QWidget* parent)
    : QWidget(parent), m_desktop(desktop), m_folders(folders), m_fs(fs) {
  setObjectName(QStringLiteral("imlTreeView"));
  ui::BusyCursor busy;
  buildToolbar();
  buildTree();
}

imlTreeView::~imlTreeView() = default;

void imlTreeView::buildToolbar() {
  m_toolbar = new QToolBar(this);
  m_toolbar->setObjectName(QStringLiteral("tbToolBarExplorer"));
  m_toolbar->setIconSize(QSize(16, 16));
  m_toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  m_toolbar->setMovable(false);
  m_toolbar->setFloatable(false);

  auto* desktopButton = new QToolButton(m_toolbar);
  desktopButton->setObjectName(QStringLiteral("tbDesktop"));
  const QString desktopText = tr("DeskTop");
  desktopButton->setText(desktopText);
  desktopButton->setIcon(Pic("desktop"));
  desktopButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  desktopButton->setAutoRaise(true);
  connect(desktopButton, &QToolButton::clicked, this,
          [this, desktopText] { goToWellKnown(m_folders.Desktop(), desktopText); });
  m_toolbar->addWidget(desktopButton);

  // One list of the three well-known folders, offered twice: as the button's
  // drop-down entries and as the pop-up menu the button itself opens.
  struct Choice {
    const char* key;
    const char* text;
    std::string (SystemFolderLocator::*folder)() const;
  };
  static constexpr Choice kChoices[] = {
      {"tbMyDoc", QT_TR_NOOP("マイドキュメント"), &SystemFolderLocator::Personal},
      {"tbFavorites", QT_TR_NOOP("お気に入り"), &SystemFolderLocator::Favorites},
      {"tbTemp", QT_TR_NOOP("テンポラリ"), &SystemFolderLocator::Temp},
  };

  auto* dropDown = new QMenu(this);
  dropDown->setObjectName(QStringLiteral("tbFoldersDropDown"));
  m_menuFolder = new QMenu(tr("メニュー"), this);
  m_menuFolder->setObjectName(QStringLiteral("MenuFolder"));
  int index = 0;
  for (const Choice& choice : kChoices) {
    const auto folder = choice.folder;
    const QString text = tr(choice.text);
    auto go = [this, folder, text] { goToWellKnown((m_folders.*folder)(), text); };
    QAction* entry = dropDown->addAction(text, this, go);
    entry->setObjectName(QString::fromLatin1(choice.key));
    QAction* item = m_menuFolder->addAction(text, this, go);
    item->setObjectName(QStringLiteral("MenuFolders"));
    item->setProperty("Index", index++);
  }

  m_foldersButton = new QToolButton(m_toolbar);
  m_foldersButton->setObjectName(QStringLiteral("tbFolders"));
  m_foldersButton->setText(tr("Folders"));
  m_foldersButton->setIcon(Pic("folder-open"));
  m_foldersButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  m_foldersButton->setAutoRaise(true);
  m_foldersButton->setMenu(dropDown);
  m_foldersButton->setPopupMode(QToolButton::MenuButtonPopup);
  connect(m_foldersButton, &QToolButton::clicked, this, &imlTreeView::onFoldersButton);
  m_toolbar->addWidget(m_foldersButton);
}

void imlTreeView::buildTree() {
  m_rootIcon = Pic("drive");
  m_closedIcon = Pic("folder");
  m_folderIcon = TwoStateIcon(m_closedIcon, Pic("folder-open"));

  m_tree = new LinedTree(this);
  m_tree->setObjectName(QStringLiteral("tvwDTree"));
  m_tree->setHeaderHidden(true);
  m_tree->setColumnCount(1);
  m_tree->setIndentation(16);
  m_tree->setRootIsDecorated(true);
  m_tree->setUniformRowHeights(true);  // keeps large folders quick to show
  m_tree->setSortingEnabled(false);    // children stay in the order they are added
  m_tree->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_tree->setIconSize(QSize(16, 16));
  m_tree->setSelectionMode(QAbstractItemView::SingleSelection);
  m_tree->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  m_tree->header()->setStretchLastSection(false);
  // The chosen folder stays highlighted when the tree loses the focus.
  QPalette palette = m_tree->palette();
  for (const auto role : {QPalette::Highlight, QPalette::HighlightedText}) {
    palette.setBrush(QPalette::Inactive, role, palette.brush(QPalette::Active, role));
  }
  m_tree->setPalette(palette);

  m_tree->viewport()->installEventFilter(this);
  m_tree->installEventFilter(this);
  connect(m_tree, &QTreeWidget::itemExpanded, this, &imlTreeView::onExpanded);
  connect(m_tree, &QTreeWidget::itemCollapsed, this, &imlTreeView::onCollapsed);
  connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
    const bool left = m_releasedButton == Qt::LeftButton;
    m_releasedButton = Qt::NoButton;
    if (left) onNodeClick(item);
  });

  QTreeWidgetItem* root = makeNode(Root, "/", ui::NameText(m_fs.rootLabel()));
  addPlaceholder(root);
  m_tree->addTopLevelItem(root);
}

QTreeWidgetItem* imlTreeView::makeNode(Kind kind, const std::string& key, const QString& text) {
  auto* item = new QTreeWidgetItem;
  item->setText(0, text);
  item->setData(0, kKeyRole, ui::PathData(key));
  item->setData(0, kKindRole, static_cast<int>(kind));
  item->setIcon(0, kind == Root ? m_rootIcon : kind == Folder ? m_folderIcon : m_closedIcon);
  m_nodes[key] = item;
  return item;
}

void imlTreeView::addPlaceholder(QTreeWidgetItem* item) {
  item->addChild(
      makeNode(Placeholder, keyOf(item) + kDummyText + "/", QString::fromUtf8(kDummyText)));
}

std::string imlTreeView::keyOf(const QTreeWidgetItem* item) {
  return ui::PathOfData(item->data(0, kKeyRole));
}

bool imlTreeView::isPlaceholder(const QTreeWidgetItem* item) {
  return item->data(0, kKindRole).toInt() == Placeholder;
}

QTreeWidgetItem* imlTreeView::node(const std::string& key) const {
  const auto found = m_nodes.find(key);
  return found == m_nodes.end() ? nullptr : found->second;
}

// A folder's name could itself read "\\DUMMY\\" on Linux, so the placeholder is
// told by its kind, not by its text alone.
bool imlTreeView::isUnread(const QTreeWidgetItem* item) const {
  return item->childCount() > 0 && isPlaceholder(item->child(0));
}

void imlTreeView::forget(QTreeWidgetItem* item) {
  for (int i = 0; i < item->childCount(); ++i) forget(item->child(i));
  const auto found = m_nodes.find(keyOf(item));
  if (found != m_nodes.end() && found->second == item) m_nodes.erase(found);
}

void imlTreeView::removeChildren(QTreeWidgetItem* item) {
  const QList<QTreeWidgetItem*> children = item->takeChildren();
  for (QTreeWidgetItem* child : children) forget(child);
  qDeleteAll(children);
}

TreeError imlTreeView::fill(QTreeWidgetItem* item) {
  const std::string key = keyOf(item);
  TreeError error;
  const std::vector<std::string> names = m_fs.listSubfolders(key, error);

  QList<QTreeWidgetItem*> children;
  children.reserve(static_cast<qsizetype>(names.size()));
  for (const std::string& name : names) {
    QTreeWidgetItem* child = makeNode(Folder, key + name + "/", ui::NameText(name));
    // A subfolder that cannot be probed (common on Linux: no permission) still
    // gets an expand mark; opening it tells the user why it cannot be read.
    TreeError probeError;
    if (m_fs.hasSubfolders(keyOf(child), probeError) || probeError.failed()) addPlaceholder(child);
    children.append(child);
  }
  // One insertion for the whole level: the view lays out once.
  item->addChildren(children);
  return error;
}

void imlTreeView::walkTo(const std::string& key) {
  for (std::size_t j = 0; j < key.size(); ++j) {
    if (key[j] != '/') continue;
    QTreeWidgetItem* prefix = node(key.substr(0, j + 1));
    if (prefix && isUnread(prefix)) {
      removeChildren(prefix);
      fill(prefix);  // a failing level is skipped; the walk goes on
    }
  }
  QTreeWidgetItem* target = node(key);
  if (!target) return;
  m_tree->setCurrentItem(target);
  // Opening each ancestor from the top runs the expansion handler, which finds
  // it already read. A failing one closes again and, off a fixed disk, drops
  // its children, so every node is looked up afresh by its key.
  std::vector<std::string> ancestors;
  for (QTreeWidgetItem* up = target->parent(); up; up = up->parent())
    ancestors.push_back(keyOf(up));
  for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it) {
    if (QTreeWidgetItem* ancestor = node(*it)) ancestor->setExpanded(true);
  }
  if (QTreeWidgetItem* shown = node(key)) m_tree->scrollToItem(shown);
  // Once more after the view has laid out the new rows (a scroll bar may have
  // appeared), so the node is not left half-hidden at the edge.
  QTimer::singleShot(0, this, [this, key] {
    if (QTreeWidgetItem* shown = node(key)) m_tree->scrollToItem(shown);
  });
}

void imlTreeView::setPath(const std::string& folder) {
  const std::string normal = NormalFolder(folder);
  walkTo(KeyOfFolder(normal));
  m_path = normal;
  emit Change();
}

void imlTreeView::goToWellKnown(const std::string& folder, const QString& name) {
  const TreeError error =
      folder.empty() ? TreeError{ENOENT, {}} : m_fs.testList(KeyOfFolder(NormalFolder(folder)));
  if (error.code == ENOENT || error.code == ENOTDIR) {
    // The tree stays where it is: the root instead would only show the system's folders.
    // The path goes in as it is: it need not be UTF-8.
    m_desktop.message(text::Fill(ui::ToUtf8(tr("フォルダ「%1」が見つかりません。")),
                                 {folder.empty() ? ui::ToUtf8(name) : folder}),
                      MsgIcon::Error, MsgButtons::Ok);
    return;
  }
  setPath(folder);
}

void imlTreeView::showFailure(const TreeError& error) {
  m_desktop.message(FailureText(error), MsgIcon::Error, MsgButtons::Ok);
}

void imlTreeView::onExpanded(QTreeWidgetItem* item) {
  if (isPlaceholder(item)) return;
  const std::string key = keyOf(item);
  TreeError error = m_fs.testList(key);
  if (!error.failed() && isUnread(item)) {
    removeChildren(item);
    error = fill(item);
  }
  if (error.failed()) {
    showFailure(error);
    item->setExpanded(false);  // runs the collapse handler, as a close by the user would
  }
}

void imlTreeView::onCollapsed(QTreeWidgetItem* item) {
  if (isPlaceholder(item)) return;
  if (m_fs.isFixedVolume(keyOf(item))) return;
  // Not a fixed disk: the medium may change while the node is closed.
  removeChildren(item);
  addPlaceholder(item);
}

void imlTreeView::onNodeClick(QTreeWidgetItem* item) {
  if (!item || isPlaceholder(item)) return;
  const std::string key = keyOf(item);
  const TreeError error = m_fs.testList(key);
  if (!error.failed()) {
    if (key != m_path) setPath(key);
    return;
  }
  showFailure(error);
  if (!m_path.empty()) {
    setPath(m_path);
  } else {
    // No folder chosen yet: nothing may look chosen.
    m_tree->setCurrentItem(nullptr);
    m_tree->clearSelection();
  }
}

void imlTreeView::onFoldersButton() {
  m_menuFolder->popup(m_foldersButton->mapToGlobal(QPoint(0, m_foldersButton->height())));
}

void imlTreeView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const int w = width();
  m_toolbar->setGeometry(0, 0, w, kToolbarHeight);
  m_tree->setGeometry(0, kToolbarHeight, w, qMax(0, height() - kToolbarHeight));
}

bool imlTreeView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == m_tree->viewport()) {
    if (event->type() == QEvent::MouseButtonRelease) {
      m_releasedButton = static_cast<QMouseEvent*>(event)->button();
      emit Click();
    }
  } else if (watched == m_tree && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      onNodeClick(m_tree->currentItem());
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace sorvel::handoff
