#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/gap.h"
#include "core/id3tag.h"
#include "core/services/desktopservices.h"
#include "core/services/filesystem.h"
#include "core/services/player.h"
#include "core/services/timer.h"
#include "dubbing/handover.h"

class QGroupBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTimer;

namespace sorvel::ui {
class PlayListView;
}

// The recording window: plays the main window's play list through the player
// so that a recorder on the sound output takes every song as a track of its
// own. Step 1 plays the first song for setting the recorder's level; Step 2
// plays every song from the first, with a silent gap between songs.
namespace sorvel::dubbing {

class LevelMeter;
class PositionControls;

class PlayForm : public QWidget {
  Q_OBJECT

 public:
  // All five must outlive the window. The window sets the player's and the
  // timer's callbacks and clears them when it goes; `fs` gives the songs' tags,
  // and only songs that IsPlayableSong finds in it reach the player (any other
  // is reported as one the player cannot play).
  PlayForm(Player& player, Timer& delayTimer, DesktopServices& desktop, const FileSystem& fs,
           MainWindowLink& main, QWidget* parent = nullptr);
  ~PlayForm() override;

  // Shows the window and returns; the load (with its message box and the
  // first song) runs from the event loop once the window is up.
  void open();

  // Plays the song at `ListNumber` of the main window's play list and shows
  // its description as the title and in MessageArea.
  void PlaySong(std::int16_t ListNumber);

  // The song as the description names it: "Artist - Title" from its ID3v1
  // tag; without one, the same from `tags` when they have an artist or a
  // title; else the file's base name.
  static std::string SongName(const std::string& path, ID3Tag& tag, const FileSystem& fs,
                              const SongTagReader* tags = nullptr);
  // Where the time of a gap comes from (a gap plays no file with a position):
  // a steady clock in milliseconds unless a test sets another.
  void setClock(std::function<std::int64_t()> clock);

  // "01/05 : Artist - Title  :再生中", the song named as SongName names it.
  static std::string Describe(int songNumber, int songCount, const std::string& path, ID3Tag& tag,
                              const FileSystem& fs, const SongTagReader* tags = nullptr);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void buildView();
  void Form_Load();
  void Form_Unload();
  void MediaPlayer_EndOfStream();
  void DelayTimer_Timer();
  void btnTestEnd_Click();
  void btnPlay_Click();
  void btnNextSong_Click();
  void btnQuit_Click();
  void songCannotBePlayed(const std::string& path);
  void noSoundOutput();
  void outputMissing(const std::string& device);
  void restoreSize();
  // Step 1 as the options want it: the first song, or the loudest stretch
  // once the scan has measured every song.
  void startLevelTest();
  void scanProgressed();
  void releaseScan();
  void showScanWaiting();
  int measuredSongs() const;
  void applyGains();
  std::vector<double> songGains() const;
  std::string gainText(const std::string& path) const;
  std::string songPath(int position) const;
  int songCount() const { return static_cast<int>(m_paths.size()); }
  // The silence after the song at `position`: 0 where it is joined to the next.
  int gapAfter(int position) const;
  // The gap before the song at m_songNumber; `prepareNext` lines it up behind the gap.
  void startGap(int milliseconds, bool prepareNext);
  void planSides();
  // The right-click menu of the list: a new take from the song clicked.
  void showListMenu(const QPoint& at);
  void recordFrom(int position);
  // What MessageArea and the title show while a song of Step 2 plays: the
  // pause, the track-mark countdown before a joined song ends, or the song.
  void showSongState();
  bool turnTheTape();
  void showProgress();

  Player& m_player;
  Timer& m_delayTimer;
  DesktopServices& m_desktop;
  const FileSystem& m_fs;
  MainWindowLink& m_main;

  std::int16_t m_songNumber = 0;
  std::vector<std::string> m_paths;  // the main window's songs, read when the window loads
  Transitions m_transitions;
  int m_startAt = 0;      // the song Step 2 starts at
  QString m_title;        // the current song's description and its message
  QString m_pausedTitle;  // the title while the song is paused
  QString m_songMessage;
  bool m_pauseShown = false;
  QString m_markShown;            // the countdown text on show, empty when none
  std::int64_t m_markNowAt = -1;  // when "now" was shown, -1: not on show
  bool m_volumeTest = false;
  std::optional<ID3Tag> m_tag;
  bool m_loaded = false;
  bool m_unloaded = false;
  bool m_outputLost = false;
  RecordingOptions m_options;
  bool m_waitingForScan = false;
  bool m_scanHooked = false;
  std::function<void()> m_mainScanProgress;

  // The run over the medium: its songs, where side B starts (-1: no sides),
  // and how far it has come.
  RecordingRun m_run;
  int m_sideB = -1;
  bool m_tapeTurned = false;
  bool m_step2 = false;
  bool m_waitingForTape = false;
  std::int64_t m_gapStart = 0;
  // The silence after the song last set or prepared, as the player was told.
  int m_gapGiven = -1;
  std::function<std::int64_t()> m_clock;

  ui::PlayListView* m_playListClone = nullptr;
  QLineEdit* m_messageArea = nullptr;
  PositionControls* m_mediaPlayer = nullptr;
  LevelMeter* m_levelMeter = nullptr;
  QPushButton* m_btnTestEnd = nullptr;
  QPushButton* m_btnPlay = nullptr;
  QGroupBox* m_fraControl = nullptr;
  QPushButton* m_btnNextSong = nullptr;
  QPushButton* m_btnQuit = nullptr;
  QProgressBar* m_progress = nullptr;
  QTimer* m_progressTick = nullptr;
};

}  // namespace sorvel::dubbing
