#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/loudness/cache.h"
#include "core/services/loudnessscanner.h"

// The scanner the programs use: a pool of worker threads that measure several
// songs at once, and a cache on disk of what was measured before.
namespace sorvel::loudness {

class PooledScanner final : public LoudnessScanner {
 public:
  struct Options {
    int threads = 4;
    // Measures one file; runs on a worker thread, several at once.
    std::function<Loudness(const std::string& path)> measure;
    // Runs a function later on the user-interface thread (the event loop's
    // queue); the scanner's results and callbacks all pass through it.
    std::function<void(std::function<void()>)> post;
    // Where the cache lives; empty: no cache.
    std::string cachePath;
    FileSystem* fs = nullptr;  // for the cache; RealFileSystem() when null
  };

  explicit PooledScanner(Options options);
  // Waits for the songs being measured (not for those only queued), then
  // writes the cache.
  ~PooledScanner() override;

  void scan(const std::vector<std::string>& paths) override;
  std::optional<Loudness> result(const std::string& path) const override;
  Progress progress() const override;

 private:
  struct Job {
    std::string path;
    FileStamp stamp;
  };
  void work();
  void finished(const Job& job, const Loudness& result);
  void saveCache();

  Options m_options;
  FileSystem& m_fs;
  LoudnessCache m_cache;
  bool m_cacheChanged = false;

  // Owned by the user-interface thread.
  struct Known {
    FileStamp stamp;
    Loudness result;
  };
  std::map<std::string, Known> m_results;
  std::map<std::string, FileStamp> m_pending;
  int m_done = 0;
  int m_total = 0;
  std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);

  // Shared with the workers.
  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::deque<Job> m_queue;
  bool m_stopping = false;
  std::vector<std::thread> m_workers;
};

}  // namespace sorvel::loudness
