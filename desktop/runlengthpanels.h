#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/medium/runplan.h"
#include "core/playlist/playlist.h"
#include "core/services/songinfo.h"

namespace sorvel::ui {

class SongCountStatusBar;

// Keeps the status bar's run-length panels in step with the play list, the
// chosen medium and the song lengths as they arrive.
class RunLengthPanels : public SongInfo::Listener {
 public:
  // `gaps` is asked at every update, so a gap that is itself a song (the
  // hand-off edition's blank track) follows its length as it arrives.
  RunLengthPanels(SongCountStatusBar& bar, SongInfo& info, std::function<medium::Gaps()> gaps);
  ~RunLengthPanels() override;
  RunLengthPanels(const RunLengthPanels&) = delete;
  RunLengthPanels& operator=(const RunLengthPanels&) = delete;

  // After every change of the list.
  void setPlayList(const PlayList& list);
  void setMedium(const medium::Medium& medium);
  const medium::Medium& medium() const { return *m_medium; }

  // The songs as known now, and the plan of the run over them.
  std::vector<medium::Song> songs() const;
  medium::RunPlan plan() const;
  // The silence around the songs, as the plan counts it now.
  medium::Gaps gaps() const { return m_gaps(); }

  void songLengthsChanged() override { refresh(); }

 private:
  void refresh();

  SongCountStatusBar& m_bar;
  SongInfo& m_info;
  std::function<medium::Gaps()> m_gaps;
  std::vector<std::string> m_paths;
  const medium::Medium* m_medium;
};

// A SongInfo that knows no length: what a window falls back on when it is
// handed none.
SongInfo& NoSongInfo();

}  // namespace sorvel::ui
