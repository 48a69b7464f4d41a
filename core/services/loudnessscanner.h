#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/loudness/loudness.h"

// Measures the songs of the play list in the background, so that the windows
// stay responsive while a long list is scanned.
namespace sorvel {

class LoudnessScanner {
 public:
  virtual ~LoudnessScanner() = default;

  // Queues every path that is neither measured nor queued yet and returns at
  // once. Paths already known are not measured again.
  virtual void scan(const std::vector<std::string>& paths) = 0;

  // The measurement of `path`; nothing while it has not been measured yet.
  // An undecodable file gives a result that says so.
  virtual std::optional<loudness::Loudness> result(const std::string& path) const = 0;

  // Songs measured of those queued since the scanner was last idle; done ==
  // total when it is idle.
  struct Progress {
    int done = 0;
    int total = 0;
    bool busy() const { return done < total; }
  };
  virtual Progress progress() const = 0;

  // After each song measured (and after a scan that queued nothing new), on
  // the user-interface thread, never from inside a call.
  std::function<void()> onProgress;
};

}  // namespace sorvel
