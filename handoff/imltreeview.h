#pragma once

#include <QIcon>
#include <QWidget>
#include <string>
#include <unordered_map>

#include "core/services/desktopservices.h"
#include "core/services/systemfolder.h"
#include "handoff/treefilesystem.h"

class QMenu;
class QToolBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

// The folder tree control: a small toolbar over a tree of the machine's
// folders, read level by level when first needed, telling its container which
// folder the user has chosen.
//
// The top level is one node, the root "/". Every node's key is its folder's
// full path ending with "/"; a node not yet read has a single placeholder
// child (key: parent key + "\\DUMMY\\/", text "\\DUMMY\\"), so it shows an expand
// mark without its folder having been read. Folders on fixed disks are read
// once per run; on other volumes a folder is read again after it is closed.
namespace sorvel::handoff {

class imlTreeView : public QWidget {
  Q_OBJECT

 public:
  // Reads nothing at creation beyond the root volume's label.
  imlTreeView(DesktopServices& desktop, SystemFolderLocator& folders, TreeFileSystem& fs,
              QWidget* parent = nullptr);
  ~imlTreeView() override;

  // The current folder: empty until the first write; afterwards the folder last
  // written, without a trailing "/" unless it is the root "/".
  std::string Path() const { return m_path; }
  // Brings the folder into view (reading what is still unread on the way),
  // selects its node when there is one, stores it and raises Change exactly
  // once, also when it is the current folder, missing, or not in the tree.
  // Never fails. The empty text writes the root.
  void setPath(const std::string& folder);

  // The node with that key ("/", "/home/", ...), or null.
  QTreeWidgetItem* node(const std::string& key) const;
  static std::string keyOf(const QTreeWidgetItem* item);
  static bool isPlaceholder(const QTreeWidgetItem* item);
  QTreeWidget* tree() const { return m_tree; }

  // The placeholder's key suffix and text: two backslashes, DUMMY, two backslashes.
  static constexpr const char* kDummyText = "\\\\DUMMY\\\\";

 signals:
  // Once at the end of every write to Path, whoever writes it.
  void Change();
  // Whenever the user clicks in the tree.
  void Click();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  enum Kind { Root, Folder, Placeholder };

  void buildToolbar();
  void buildTree();
  QTreeWidgetItem* makeNode(Kind kind, const std::string& key, const QString& text);
  void addPlaceholder(QTreeWidgetItem* item);
  bool isUnread(const QTreeWidgetItem* item) const;
  void removeChildren(QTreeWidgetItem* item);
  void forget(QTreeWidgetItem* item);
  TreeError fill(QTreeWidgetItem* item);
  void walkTo(const std::string& key);
  // Writes a well-known folder to Path; one that does not exist is reported
  // by its path (by `name` when the system names none) and Path stays.
  void goToWellKnown(const std::string& folder, const QString& name);
  void showFailure(const TreeError& error);

  void onExpanded(QTreeWidgetItem* item);
  void onCollapsed(QTreeWidgetItem* item);
  void onNodeClick(QTreeWidgetItem* item);
  void onFoldersButton();

  DesktopServices& m_desktop;
  SystemFolderLocator& m_folders;
  TreeFileSystem& m_fs;

  QToolBar* m_toolbar = nullptr;
  QToolButton* m_foldersButton = nullptr;
  QMenu* m_menuFolder = nullptr;
  QTreeWidget* m_tree = nullptr;
  QIcon m_rootIcon;
  QIcon m_folderIcon;  // closed; open while selected
  QIcon m_closedIcon;

  std::string m_path;
  std::unordered_map<std::string, QTreeWidgetItem*> m_nodes;
  Qt::MouseButton m_releasedButton = Qt::NoButton;
};

// The failure message: the system's description, ": &H" and the error number
// in upper-case hexadecimal ("No such file or directory: &H2").
std::string FailureText(const TreeError& error);

}  // namespace sorvel::handoff
