#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/playback/schedule.h"
#include "core/services/player.h"

// A player for tests: it records what it is asked and plays nothing. The test
// ends a song, fails it or loses the output by hand.
namespace sorvel::testing {

class FakePlayer : public Player {
 public:
  std::vector<std::string> fileNames;  // every setFileName, in order, stops included
  std::vector<std::string> preparedFiles;
  int settingsApplied = 0;
  bool paused = false;
  double positionSeconds = 0;
  double durationSeconds = 0;
  std::vector<double> seeks;
  int gap = kDefaultGapMilliseconds;
  // The gap given before each setFileName and prepare, in order (-1: none given).
  int gapAfter = -1;
  std::vector<int> setGaps;       // beside fileNames
  std::vector<int> preparedGaps;  // beside preparedFiles
  struct Loop {
    std::string path;
    double start = 0;
    double length = 0;
    bool operator==(const Loop&) const = default;
  };
  std::vector<Loop> loops;              // every setLoop, in order
  std::map<std::string, double> gains;  // the gain last set for each path

  void setLoop(const std::string& path, double start, double length) override {
    loops.push_back({path, start, length});
    m_fileName = path;
    paused = false;
  }
  void setSongGain(const std::string& path, double gainDb) override { gains[path] = gainDb; }
  void levels(double left, double right) {
    if (onLevels) onLevels(left, right);
  }
  std::string missing;  // the chosen device, when it is not there
  std::string output;

  void setFileName(const std::string& path) override {
    fileNames.push_back(path);
    setGaps.push_back(gapAfter);
    m_fileName = path;
    paused = false;
  }
  std::string fileName() const override { return m_fileName; }
  void prepare(const std::string& path) override {
    preparedFiles.push_back(path);
    preparedGaps.push_back(gapAfter);
  }
  void setGapAfter(int milliseconds) override { gapAfter = milliseconds; }
  void applySettings() override { ++settingsApplied; }
  int gapMilliseconds() const override { return gap; }
  std::string missingDevice() const override { return missing; }
  std::string outputDescription() const override { return output; }

  double position() const override { return positionSeconds; }
  double duration() const override { return durationSeconds; }
  bool isPaused() const override { return paused; }
  void setPaused(bool p) override {
    paused = p;
    if (onStatusChanged) onStatusChanged();
  }
  void seek(double seconds) override { seeks.push_back(seconds); }

  // The files started, stops left out.
  std::vector<std::string> started() const {
    std::vector<std::string> out;
    for (const auto& f : fileNames) {
      if (!f.empty()) out.push_back(f);
    }
    return out;
  }

  void endOfStream() {
    if (onEndOfStream) onEndOfStream();
  }
  void cannotPlay() {
    if (onCannotPlay) onCannotPlay(m_fileName);
  }
  void noSoundOutput() {
    if (onNoSoundOutput) onNoSoundOutput();
  }
  void deviceMissing(const std::string& device) {
    if (onDeviceMissing) onDeviceMissing(device);
  }

 private:
  std::string m_fileName;
};

}  // namespace sorvel::testing
