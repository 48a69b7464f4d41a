#pragma once

#include <string>
#include <vector>

#include "core/playlist/playlist.h"
#include "dubbing/handover.h"

// The main window as the recording window sees it: a play list, hidden at
// first (the main window hides itself before the run), and counters.
namespace sorvel::testing {

class FakeMain : public dubbing::MainWindowLink {
 public:
  std::vector<std::string> entries;
  Transitions links;  // the list's gap and joins
  bool visible = false;
  int showCount = 0;
  int closeCount = 0;

  void setSongs(const std::vector<std::string>& paths) {
    entries.clear();
    for (std::size_t i = 0; i < paths.size(); ++i) {
      entries.push_back(MakeEntry(static_cast<int>(i) + 1, paths[i]));
    }
  }

  int songCount() const override { return static_cast<int>(entries.size()); }
  std::string entry(int position) const override {
    if (position < 0 || position >= songCount()) return {};
    return entries[static_cast<std::size_t>(position)];
  }
  std::vector<std::string> paths() const override {
    std::vector<std::string> out;
    for (const auto& e : entries) out.push_back(EntryPath(e));
    return out;
  }
  Transitions transitions() const override { return links; }
  bool isMainVisible() const override { return visible; }
  void showMain() override {
    visible = true;
    ++showCount;
  }
  void closeMain() override { ++closeCount; }
  dubbing::RecordingOptions options;
  dubbing::RecordingOptions recordingOptions() const override { return options; }
  const SongTagReader* tags = nullptr;
  const SongTagReader* songTags() const override { return tags; }
  dubbing::RecordingRun run;  // the medium and the songs' lengths; none by default
  dubbing::RecordingRun recordingRun() const override { return run; }
};

}  // namespace sorvel::testing
