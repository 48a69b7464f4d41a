#pragma once

#include <QColor>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/services/filesystem.h"
#include "desktop/folderreaders.h"

class QListView;

// The file list: the files of one folder that match a pattern, as
// core/filelist.h ListFiles finds them (no folders, no hidden files, letter
// case ignored, sorted by name). Names are kept as the file system's bytes, so
// selectedName() gives back a name that opens even when it is not valid UTF-8.
//
// Refilling the list never emits selectionChanged(): a new folder selects
// nothing; a new pattern or refresh() keeps the selected file when it is still
// listed. The windows empty what they show about the selection themselves.
//
// Handed a background, the box reads its folder there. A folder read within a
// moment (any but a huge one) is shown before setFolder() returns; a slower
// one empties the list, leaves the window free and is shown when it has been
// read. Without one, the folder is read in the call itself.
//
// Several files may be chosen (Shift, Ctrl); Return and a double-click emit
// activated(), and the chosen files can be dragged out (songdrops.h).
namespace sorvel::ui {

class FileListBox : public QWidget {
  Q_OBJECT

 public:
  explicit FileListBox(const FileSystem& fs, QWidget* parent = nullptr,
                       RunInBackground background = {});
  ~FileListBox() override;

  // Lists `folder`; false when it cannot be listed (then the list is empty,
  // and folder() is still the new folder, so refresh() tries it again). True
  // as well while a huge folder is still being read.
  bool setFolder(const std::string& folder);
  const std::string& folder() const { return m_folder; }

  // ";"-separated wildcard patterns ("*.mp3;*.wav"), matched against names
  // only. The empty pattern lists every file; one that can match no name
  // (it holds a path separator) lists none.
  void setPattern(const std::string& pattern);
  const std::string& pattern() const { return m_pattern; }

  // Lists the folder again; false when it cannot be listed.
  bool refresh();

  int fileCount() const { return static_cast<int>(m_names.size()); }
  // −1 when no file is selected. With several chosen: the one last clicked
  // while it is still chosen, otherwise the first in list order.
  int selectedIndex() const;
  // Every chosen file's row, in list order.
  std::vector<int> selectedIndexes() const;
  // Anything outside the list selects nothing. Emits selectionChanged() when
  // the selection changes.
  void selectIndex(int index);
  // The selected file's name without its folder; empty when none.
  std::string selectedName() const;
  // Every chosen file's name, in list order.
  std::vector<std::string> selectedNames() const;
  // The listed names, in order.
  const std::vector<std::string>& names() const { return m_names; }

  void setColors(const QColor& background, const QColor& text);

  // The inner list, for tests and for setting its frame.
  QListView* listView() const { return m_view; }

 signals:
  // The selected file changed by a click, an arrow key or selectIndex().
  void selectionChanged();
  // A file was double-clicked (it is selected), or Return was pressed on
  // the chosen files.
  void activated();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  class Names;
  struct Listing;
  struct Reads;

  bool fill(bool keepSelection);
  void showNames(std::vector<std::string> names, const std::string& kept);
  void selectionMoved();

  QListView* m_view = nullptr;
  Names* m_model = nullptr;
  const FileSystem& m_fs;
  std::string m_folder;
  std::string m_pattern = "*.*";
  std::vector<std::string> m_names;
  int m_lastSelected = -1;
  bool m_filling = false;
  RunInBackground m_background;
  std::shared_ptr<Listing> m_listing;  // the latest read, until it is shown
  std::shared_ptr<Reads> m_reads;      // the reads still running in the background
};

}  // namespace sorvel::ui
