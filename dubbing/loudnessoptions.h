#pragma once

#include <string>
#include <vector>

#include <QObject>

#include "core/inimente.h"
#include "core/loudness/levelplan.h"
#include "core/services/loudnessscanner.h"

class QAction;
class QMenu;
class QProgressBar;
class QStatusBar;

// The main window's part in the loudness scan: it has the songs of the list
// measured in the background, shows how far the scan has got in the status
// bar, and keeps the two options of the recording window that use the
// results (their settings keys "LevelTest" and "Normalize").
namespace sorvel::dubbing {

class LoudnessOptions : public QObject {
  Q_OBJECT

 public:
  // Without a scanner nothing is measured and the options stay as they are
  // read (the recording window then waits for nothing and plays as it must
  // without results).
  LoudnessOptions(LoudnessScanner* scanner, iniMente& settings, QObject* parent = nullptr);
  ~LoudnessOptions() override;

  // The two check items, appended to the option menu.
  void addMenuItems(QMenu& menu);
  // The progress bar, "測定中 N/M", shown in the status bar while a scan runs.
  void addProgress(QStatusBar& bar);

  // Sets the check items from the settings store.
  void readSettings();
  // Has every song of the list measured that is not known yet, when one of
  // the two options is on; otherwise keeps the list for when one is turned
  // on.
  void scan(const std::vector<std::string>& paths);

  loudness::LevelTest levelTest() const;
  bool normalize() const;
  LoudnessScanner* scanner() const { return m_scanner; }

  // "測定中 3/12"
  static std::string ProgressText(const LoudnessScanner::Progress& progress);

 private:
  void showProgress();

  LoudnessScanner* m_scanner;
  iniMente& m_settings;
  QAction* m_levelTest = nullptr;
  QAction* m_normalize = nullptr;
  QProgressBar* m_progress = nullptr;
  std::vector<std::string> m_paths;  // the list last given to scan()
};

}  // namespace sorvel::dubbing
