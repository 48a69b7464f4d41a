#pragma once

#include <atomic>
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
    // Measures one file; runs on a worker thread, several at once. Should give
    // up soon after `stop` is set (what it returns then is thrown away).
    std::function<Loudness(const std::string& path, const std::atomic<bool>& stop)> measure;
    // Runs a function later on the user-interface thread (the event loop's
    // queue); the scanner's results and callbacks all pass through it.
    std::function<void(std::function<void()>)> post;
    // Where the cache lives; empty: no cache.
    std::string cachePath;
    FileSystem* fs = nullptr;  // for the cache; RealFileSystem() when null
  };

  // The cache is read on a thread of its own: a large one never holds up the
  // window. Songs asked for meanwhile wait for it in the queue.
  explicit PooledScanner(Options options);
  // Stops the songs being measured and drops those queued, waits for the
  // workers to see it, then writes the cache.
  ~PooledScanner() override;

  void scan(const std::vector<std::string>& paths) override;
  std::optional<Loudness> result(const std::string& path) const override;
  Progress progress() const override;

 private:
  struct Job {
    std::string path;
    FileStamp stamp;
  };
  void loadCache();
  void work();
  void finished(const Job& job, const Loudness& result, bool measured);
  void saveCache();

  Options m_options;
  FileSystem& m_fs;
  bool m_cacheChanged = false;  // owned by the user-interface thread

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

  // Shared with the workers and the loader.
  std::mutex m_mutex;
  std::condition_variable m_wake;
  LoudnessCache m_cache;
  bool m_cacheLoaded = false;
  std::deque<Job> m_queue;
  std::atomic<bool> m_stopping{false};
  std::thread m_loader;
  std::vector<std::thread> m_workers;
};

}  // namespace sorvel::loudness
