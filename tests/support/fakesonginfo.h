#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/services/songinfo.h"

// Song lengths a test hands out: every path is pending until the test sets
// it, and setting one tells the listeners at once, as the real reader does
// when a read finishes.
namespace sorvel::testing {

class FakeSongInfo : public SongInfo {
 public:
  SongLength length(const std::string& path) override {
    asked.push_back(path);
    const auto it = m_lengths.find(path);
    return it == m_lengths.end() ? SongLength{} : it->second;
  }

  // Known from now on; no listener is told (as if read before the window asked).
  void preset(const std::string& path, SongLength length) { m_lengths[path] = length; }
  void presetMs(const std::string& path, std::int64_t ms) { preset(path, SongLength::Of(ms)); }
  // The read of `path` finishes now.
  void finish(const std::string& path, SongLength length) {
    m_lengths[path] = length;
    notifyListeners();
  }

  std::vector<std::string> asked;

 private:
  std::map<std::string, SongLength> m_lengths;
};

}  // namespace sorvel::testing
