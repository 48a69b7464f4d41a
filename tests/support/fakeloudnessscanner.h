#pragma once

#include <map>
#include <string>
#include <vector>

#include "core/services/loudnessscanner.h"

// A scanner for window tests: it measures nothing by itself. The test gives
// each song its result by hand (finish) and so decides when the scan is done.
namespace sorvel::testing {

class FakeLoudnessScanner : public LoudnessScanner {
 public:
  std::vector<std::vector<std::string>> scans;  // every scan() call, in order

  void scan(const std::vector<std::string>& paths) override {
    scans.push_back(paths);
    for (const std::string& path : paths) {
      if (m_results.count(path) || isQueued(path)) continue;
      if (m_queue.empty() && m_done == m_total) m_done = m_total = 0;
      m_queue.push_back(path);
      ++m_total;
    }
  }
  std::optional<loudness::Loudness> result(const std::string& path) const override {
    auto found = m_results.find(path);
    if (found == m_results.end()) return std::nullopt;
    return found->second;
  }
  Progress progress() const override { return {m_done, m_total}; }

  // Measures `path` with the given result, queued or not, and tells the window.
  void finish(const std::string& path, const loudness::Loudness& result) {
    m_results[path] = result;
    for (auto it = m_queue.begin(); it != m_queue.end(); ++it) {
      if (*it == path) {
        m_queue.erase(it);
        ++m_done;
        break;
      }
    }
    if (onProgress) onProgress();
  }
  std::vector<std::string> queued() const { return m_queue; }

 private:
  bool isQueued(const std::string& path) const {
    for (const auto& queued : m_queue) {
      if (queued == path) return true;
    }
    return false;
  }

  std::map<std::string, loudness::Loudness> m_results;
  std::vector<std::string> m_queue;
  int m_done = 0;
  int m_total = 0;
};

}  // namespace sorvel::testing
