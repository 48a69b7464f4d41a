#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QMainWindow>
#include <QSize>

#include "core/inimente.h"
#include "core/medium/runplan.h"
#include "core/playlist/playlist.h"
#include "core/playlist/playlistcommands.h"
#include "core/playlist/playlistediting.h"
#include "core/services/desktopservices.h"
#include "core/services/filesystem.h"
#include "core/services/songinfo.h"
#include "core/services/songtags.h"
#include "core/services/systemfolder.h"
#include "core/volumes.h"
#include "core/workcopies/workcopies.h"
#include "desktop/folderreaders.h"
#include "desktop/print/printdialog.h"
#include "dubbing/handover.h"

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace sorvel::ui {
class CaptionToolBar;
class FileListBox;
class PlayListView;
class RunLengthPanels;
class SongCountStatusBar;
}  // namespace sorvel::ui

// The dubbing edition's main window: browse drives, folders and files, build
// the play list from copies of the songs in the work folder, save and load it,
// and start the dubbing run in the recording window.
namespace sorvel::dubbing {

class DriveList;
class FolderList;
class GapMenu;
class LoudnessOptions;
class MediaMenu;

class Main : public QMainWindow, public MainWindowLink {
  Q_OBJECT

 public:
  // What the window needs from outside, handed in by the composition root.
  struct Services {
    DesktopServices& desktop;
    RecordingLauncher& launcher;
    const SystemFolderLocator& folders;  // only the desktop folder is used
    FileSystem& fs;
    std::string settingsPath;  // Sorvel2.ini: read at load, written at unload
    // The volumes of the drive list, asked again each time the list opens.
    std::function<std::vector<Mount>()> volumes;
    // Shows the about box modally; empty: frmAbout.
    std::function<void(QWidget& owner)> showAbout = {};
    // Song lengths for the run-length panels; none: every length unknown.
    SongInfo* songLengths = nullptr;
    // Measures the songs of the list in the background; null: no scan.
    LoudnessScanner* loudness = nullptr;
    // Shows the output dialog modally with `choice` and sets it; true on OK.
    // Empty: the dialog with the devices the launcher's player lists.
    std::function<bool(QWidget& owner, playback::OutputChoice& choice)> chooseOutput = {};
    // Runs the copy of an added song (with the song's file name), handing it
    // the progress to copy with, and returns when it has ended; empty: the
    // copy runs in the call itself, with no progress to tell.
    std::function<void(const std::string& name,
                       const std::function<void(const FileSystem::CopyProgress&)>& copy)>
        runCopy = {};
    // Where the file list reads its folders; empty: in the call itself.
    ui::RunInBackground readFolders = {};
    // The songs' tags (album, disc, track, titles); none: no tags are read.
    const SongTagReader* songTags = nullptr;
  };

  explicit Main(Services services, QWidget* parent = nullptr);
  ~Main() override;

  // The window's load: reads the settings, asks for a work folder until there
  // is one, fills the lists. Runs before the window is first shown, so the
  // folder dialog comes before the main window.
  void Form_Load();

  // The work folder choice: the folder dialog on the stored folder; a choice
  // becomes the work folder and is stored under "TempFolder".
  void SettingFolder();

  // Loads the play list file `name` as the open button does after its dialog
  // (the program's command line).
  void openPlayList(const std::string& name);

  // "印刷(&P)...": the print dialog for the play list.
  void PrintPlayList();
  // Who opens the print dialog; unset: the dialog itself, with Qt's preview
  // and printer.
  void setPrintDialog(ui::PrintDialogOpener opener) { m_printDialog = std::move(opener); }

  const std::string& workFolder() const { return m_workFolder; }
  const std::string& settingsPath() const { return m_settingsPath; }
  const PlayList& playList() const { return m_playList; }
  iniMente& settings() { return m_settings; }
  // The medium chosen under "録音メディア" and the run planned on it.
  const medium::Medium& recordingMedium() const;
  medium::RunPlan runPlan() const;

  // MainWindowLink
  int songCount() const override;
  std::string entry(int position) const override;
  std::vector<std::string> paths() const override;
  Transitions transitions() const override;
  bool isMainVisible() const override;
  void showMain() override;
  void closeMain() override;
  RecordingRun recordingRun() const override;
  RecordingOptions recordingOptions() const override;
  playback::OutputChoice outputChoice() const override;
  const SongTagReader* songTags() const override { return m_services.songTags; }

  // "出力デバイス...": the output dialog; a confirmed choice is stored.
  void MenuOutputDevice_Click();

 signals:
  // The unload has run; the program ends.
  void unloaded();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void buildView();
  void buildMenus();
  void buildToolbar(QWidget* client);

  void Form_Unload();
  void btnADD_Click();
  // What addSongs did: where the new entries start, and whether a song was
  // refused with a box (a full list, a name no line can hold).
  struct Added {
    int first = 0;
    bool refused = false;
  };
  // Adds the songs at `sources` in order, each as 追加 adds one: a work copy
  // with its progress, the same checks and boxes.
  Added addSongs(const std::vector<std::string>& sources);
  // addSongs, then the new entries stand before entry `row`.
  void addDropped(const std::vector<std::string>& sources, int row);
  void filesDropped(const std::vector<std::string>& paths, int row);
  void buildShortcuts();
  void btnDEL_Click();
  void btnFirst_Click();
  void btnLast_Click();
  void BtnCrear_Click();
  void btnPlay_Click();
  void btnGotoDesktop_Click();
  void btnRefresh_Click();
  void Drive_Change(const std::string& mountPoint);
  void DirList_Change();
  void FileList_Click();
  void MenuExtSetting_Click();
  void MenuAbout_Click();
  void LoadPlayList();
  void SaveasPlayList();
  void Toolbar_ButtonClick(const QString& caption);

  void writeSongCount();
  void chooseMedium(const medium::Medium& medium);
  // After a move or a join: the totals follow the joins.
  void joinsChanged();
  void chooseGap(int gapMs);
  void MenuJoinAlbums_Click(bool on);
  // The album's joins of the list as it is now, with JoinAlbums on.
  void findAlbumJoins();
  bool workFolderIsUsable() const;
  bool readSettings();
  // Deletes the work copy of an entry that goes, unless another entry names it.
  void removingEntry(const std::string& path);

  Services m_services;
  ui::PrintDialogOpener m_printDialog;
  DesktopServices& m_desktop;
  FileSystem& m_fs;
  std::string m_settingsPath;
  iniMente m_settings;
  std::string m_workFolder;
  bool m_workFolderChosen = false;
  // The settings file was refused unread (too big): it is written back only
  // once the user has chosen a work folder, so it is not lost for nothing.
  bool m_settingsRefused = false;
  bool m_userChoseFolder = false;
  PlayList m_playList;
  int m_gapMs = kDefaultGapMilliseconds;  // "GapMs", the silence after each song
  WorkCopies m_workCopies;
  std::unique_ptr<PlayListFiles> m_playListFiles;
  std::unique_ptr<PlayListEditing> m_editing;
  QSize m_recordedSize;
  bool m_unloaded = false;
  LoudnessOptions* m_loudness = nullptr;

  ui::CaptionToolBar* m_toolbar = nullptr;
  QLineEdit* m_fileinfo = nullptr;
  DriveList* m_drive = nullptr;
  FolderList* m_dirList = nullptr;
  ui::FileListBox* m_fileList = nullptr;
  ui::PlayListView* m_playListView = nullptr;
  ui::SongCountStatusBar* m_statusBar = nullptr;
  std::unique_ptr<ui::RunLengthPanels> m_runLength;
  std::unique_ptr<MediaMenu> m_mediaMenu;
  std::unique_ptr<GapMenu> m_gapMenu;
  QAction* m_joinAlbumsItem = nullptr;
  bool m_joinAlbums = false;  // "JoinAlbums"
  std::vector<bool> m_albumJoins;
  // Each song's tags, read once: the list is found again at every change.
  std::map<std::string, std::optional<SongTags>> m_tags;
  QLabel* m_lblLogo = nullptr;
};

}  // namespace sorvel::dubbing
