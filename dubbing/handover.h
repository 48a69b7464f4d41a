#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/gap.h"
#include "core/loudness/levelplan.h"
#include "core/medium/runplan.h"
#include "core/playback/output.h"
#include "core/services/desktopservices.h"
#include "core/services/filesystem.h"
#include "core/services/loudnessscanner.h"
#include "core/services/songtags.h"

// The hand-over between the dubbing edition's main window and its recording
// window. Neither reaches into the other's widgets.
namespace sorvel::dubbing {

// The songs of the run as the main window knows them, and the medium chosen.
struct RecordingRun {
  std::vector<medium::Song> songs;         // one per entry; unknown lengths empty
  const medium::Medium* medium = nullptr;  // null: none chosen
};

// The main window's loudness options and the scan whose results they use.
struct RecordingOptions {
  loudness::LevelTest levelTest = loudness::LevelTest::First;
  bool normalize = false;
  LoudnessScanner* scanner = nullptr;  // null: no results, and nothing to wait for
};

// What the recording window needs of the main window.
class MainWindowLink {
 public:
  virtual ~MainWindowLink() = default;
  virtual int songCount() const = 0;
  // The play list entry at a position counted from 0; the empty text at or
  // beyond the end.
  virtual std::string entry(int position) const = 0;
  // Every song's path, in list order.
  virtual std::vector<std::string> paths() const { return {}; }
  // The list's gap and joins, read when the recording window opens.
  virtual Transitions transitions() const { return {}; }
  virtual bool isMainVisible() const = 0;
  virtual void showMain() = 0;
  // Closes the main window, which runs its unload and ends the program.
  virtual void closeMain() = 0;
  // The sound output the run is to use.
  virtual playback::OutputChoice outputChoice() const { return {}; }
  // Read once, when the recording window opens.
  virtual RecordingRun recordingRun() const { return {}; }
  virtual RecordingOptions recordingOptions() const { return {}; }
  // The songs' tags, naming a song that has no ID3v1 tag; null: none.
  virtual const SongTagReader* songTags() const { return nullptr; }
};

// How the main window opens the recording window.
class RecordingLauncher {
 public:
  virtual ~RecordingLauncher() = default;
  // Shows the recording window over `main` and returns at once, without
  // waiting for the run. The main window has hidden itself already.
  virtual void open(MainWindowLink& main) = 0;
  // The sound outputs the player can play to, for the output dialog; empty
  // when none can be listed.
  virtual std::vector<playback::AudioDevice> audioDevices() { return {}; }
};

// The real recording window (the recording library provides it).
std::unique_ptr<RecordingLauncher> MakeRecordingLauncher(DesktopServices& desktop,
                                                         const FileSystem& fs);

}  // namespace sorvel::dubbing
