#pragma once

#include <QMainWindow>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/playlist/playlist.h"
#include "core/playlist/playlistcommands.h"
#include "core/playlist/playlistediting.h"
#include "core/services/desktopservices.h"
#include "core/services/filesystem.h"
#include "core/services/songinfo.h"
#include "core/services/songtags.h"
#include "core/services/systemfolder.h"
#include "core/services/timer.h"
#include "desktop/folderreaders.h"
#include "desktop/print/printdialog.h"
#include "handoff/treefilesystem.h"

class QLabel;
class QLineEdit;
class QMenu;

namespace sorvel::ui {
class CaptionToolBar;
class FileListBox;
class PictureButton;
class PlayListView;
class RunLengthPanels;
class SongCountStatusBar;
}  // namespace sorvel::ui

// The main window of the hand-off edition: the folder tree, the file list of
// the chosen folder, the play list, and the hand-off to the desktop's player.
// It keeps no settings; closing it ends the program and asks nothing.
namespace sorvel::handoff {

class imlTreeView;

class Main : public QMainWindow {
  Q_OBJECT

 public:
  struct Services {
    DesktopServices& desktop;
    SystemFolderLocator& folders;
    TreeFileSystem& treeFs;
    FileSystem& fs;
    // Shows the version window modally over the owner; empty: SplashForm.
    std::function<void(QWidget* owner)> showVersionWindow = {};
    // Song lengths for the run-length panel; none: every length unknown.
    SongInfo* songLengths = nullptr;
    // Where the file list reads its folders; empty: in the call itself.
    ui::RunInBackground readFolders = {};
    // The songs' tags (album, disc, track, titles); none: no tags are read.
    const SongTagReader* songTags = nullptr;
    // Runs for the 10 s after a hand-off (the status bar's note, the question
    // before a second one); none: a timer of the window's own.
    Timer* handOffTimer = nullptr;
  };

  // How long after a hand-off another one is asked about first.
  static constexpr int kHandOffNoteMs = 10000;

  explicit Main(Services services, QWidget* parent = nullptr);
  ~Main() override;

  // The handlers, each exactly what its control's click runs.
  void btnADD_Click();
  void btnDEL_Click();
  void btnFirst_Click();
  void btnLast_Click();
  void BtnCrear_Click();
  void btnPlay_Click();
  void DirList_Change();
  void FileList_Click();
  void MenuFileExt_Click();
  void MenuAbout_Click();
  // "印刷": the print dialog for the play list.
  void PrintPlayList();
  // Who opens the print dialog; unset: the dialog itself, with Qt's preview
  // and printer.
  void setPrintDialog(ui::PrintDialogOpener opener) { m_printDialog = std::move(opener); }
  // Runs the action of the toolbar button whose caption equals `caption`.
  void Toolbar_ButtonClick(const QString& caption);

  // The folder the file list shows and the dialogs open on: the tree's Path,
  // or the process's current folder while no folder has been chosen.
  std::string browsedFolder() const;

  PlayList& playList() { return m_playList; }
  PlayListFiles& playListFiles() { return *m_files; }
  imlTreeView* dirList() const { return m_dirList; }
  ui::FileListBox* fileList() const { return m_fileList; }

 private:
  // Everything the window shows at its start; the constructor runs it last.
  void Form_Load();
  void buildMenus();
  void buildToolbar(QWidget* area);
  void buildControls(QWidget* area);
  void writeSongCount();
  void buildShortcuts();

  // What addSongs did: where the new entries start, whether the file list's
  // selection stays (a box refused a song, or a play list file loaded), and
  // whether a load replaced the list.
  struct Added {
    int first = 0;
    bool stay = false;
    bool loaded = false;
  };
  // Each path in order as 追加 takes one: a play list file loads, a song is
  // added after the same checks and boxes.
  Added addSongs(const std::vector<std::string>& paths);
  // addSongs, then the new entries stand before entry `row`.
  void addDropped(const std::vector<std::string>& paths, int row);
  void filesDropped(const std::vector<std::string>& paths, int row);

  void endHandOffNote();

  Services m_services;
  std::unique_ptr<Timer> m_ownHandOffTimer;
  Timer* m_handOffTimer = nullptr;
  ui::PrintDialogOpener m_printDialog;
  PlayList m_playList;
  std::unique_ptr<PlayListFiles> m_files;
  std::unique_ptr<PlayListEditing> m_editing;

  ui::CaptionToolBar* m_toolbar = nullptr;
  QLineEdit* m_fileinfo = nullptr;
  imlTreeView* m_dirList = nullptr;
  ui::FileListBox* m_fileList = nullptr;
  ui::PlayListView* m_playListView = nullptr;
  QLabel* m_lblLogo = nullptr;
  ui::SongCountStatusBar* m_statusBar = nullptr;
  std::unique_ptr<ui::RunLengthPanels> m_runLength;
};

}  // namespace sorvel::handoff
