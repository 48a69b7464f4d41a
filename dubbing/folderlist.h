#pragma once

#include <string>

#include <QListWidget>

#include "core/services/filesystem.h"

// The folder list: the folders from the root down to the current one, then the
// current one's subfolders, each indented by its depth. Activating a folder
// (double-click, Enter) makes it current. Folders are kept by the bytes of
// their paths, so a name that is not UTF-8 is entered as it is.
namespace sorvel::dubbing {

class FolderList : public QListWidget {
  Q_OBJECT

 public:
  explicit FolderList(const FileSystem& fs, QWidget* parent = nullptr);

  // The current folder; empty until a path has been set.
  const std::string& path() const { return m_path; }
  // Makes `folder` current and emits changed(). False, with nothing changed,
  // when it cannot be listed (missing, not a folder, no permission).
  bool setPath(const std::string& folder);
  // Lists the current folder again; false when it can no longer be listed.
  bool refresh();

  // The folder an item stands for.
  static std::string itemPath(const QListWidgetItem* item);

 signals:
  void changed();
  // An activated folder could not be listed (gone, no permission, a path
  // longer than the system takes); the list stayed as it was.
  // The path's bytes.
  void refused(const QByteArray& folder);

 private:
  bool fill(const std::string& folder);

  const FileSystem& m_fs;
  std::string m_path;
};

}  // namespace sorvel::dubbing
