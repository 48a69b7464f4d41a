#pragma once

#include <QColor>
#include <QWidget>

#include <memory>
#include <vector>

#include "core/playlist/playlist.h"
#include "desktop/songdrops.h"

class QDropEvent;
class QListView;

// The list box that shows the play list: one line per entry, in order, single
// selection. The view follows every change of the play list (it is the play
// list's listener) and keeps its selection and PlayList::selected() in step
// both ways: a click or an arrow key selects in the play list, a change of the
// play list's selection moves the view.
//
// A song joined to the next shows a link picture before its text. The
// right-click menu on an entry ("PlayListEntryMenu") holds the checkable
// "次の曲とつなぐ (曲間なし)" ("MenuJoinNext"), greyed on the last entry;
// picking it tells joinChosen, and the window makes the change.
//
// Delete asks for the selected entry to go (deleteChosen). The view takes
// drops and tells the window what they hold and where they fell: songs from
// the file list (songsDropped), files from a file manager (filesDropped), or
// an entry dragged within the list (moveChosen); the window makes the change.
namespace sorvel::ui {

class PlayListModel;

class PlayListView : public QWidget {
  Q_OBJECT

 public:
  // Shows a play list of its own (playList()).
  explicit PlayListView(QWidget* parent = nullptr);
  // Shows `list`, which must outlive the view; the view becomes its listener
  // and lets go of it when destroyed.
  explicit PlayListView(PlayList& list, QWidget* parent = nullptr);
  ~PlayListView() override;

  PlayList& playList() { return *m_list; }
  const PlayList& playList() const { return *m_list; }

  // Entries narrower than this width in pixels still scroll to it, as a list
  // box with a horizontal extent does; wider ones scroll to their own width.
  void setHorizontalExtent(int pixels);
  int horizontalExtent() const { return m_extent; }

  void setColors(const QColor& background, const QColor& text);

  // Joins the run makes that the list does not hold (the album's), one flag
  // per entry: shown as joined, their menu item checked and greyed, as only
  // the option that made them parts them.
  void setAlbumJoins(const std::vector<bool>& joins);

  // The inner list view, for tests and for setting its frame or font.
  QListView* listView() const { return m_view; }

 signals:
  // The play list's entries changed (added, removed, moved, replaced).
  void entriesChanged();
  // The selected position changed, from the view or from the play list.
  void selectedChanged(int row);
  // Double-click on an entry: that entry has been selected first.
  void doubleClicked(int row);
  // The user picked "次の曲とつなぐ (曲間なし)" on `row`: join it to the next
  // song, or part them.
  void joinChosen(int row, bool joined);
  // Delete was pressed in the list.
  void deleteChosen();
  // Songs of the file list dropped before entry `row` (count(): at the end).
  void songsDropped(const sorvel::ui::DraggedSongs& songs, int row);
  // Local files (or folders) dropped from outside before entry `row`.
  void filesDropped(const std::vector<std::string>& paths, int row);
  // The entry at `from` was dragged to stand at `to` (both as the list is now).
  void moveChosen(int from, int to);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  class Follower;

  void init();
  void showSelection();
  void takeSelectionFromView();
  void showEntryMenu(const QPoint& at);
  // True when the view takes what `event` carries (a drag or a drop).
  bool takesDrop(const QDropEvent& event) const;
  void drop(const QDropEvent& event);

  std::unique_ptr<PlayList> m_ownList;
  PlayList* m_list = nullptr;
  std::unique_ptr<Follower> m_follower;
  PlayListModel* m_model = nullptr;
  QListView* m_view = nullptr;
  std::vector<bool> m_albumJoins;
  int m_extent = 1000;
  bool m_syncing = false;
};

}  // namespace sorvel::ui
