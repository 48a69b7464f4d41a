/*
 * Measures songs on worker threads, while results, pending songs and counts are touched only by
 * the caller's thread and the functions it runs through post, so the mutex guards just the queue
 * and the stop flag. scan() answers from earlier results, then from the cache, and queues the
 * rest. work() measures a song and posts finished(), which records the result and reports
 * progress.
 */
#include "core/loudness/pooledscanner.h"

#include <algorithm>

namespace sorvel::loudness {

PooledScanner::PooledScanner(Options options)
    : m_options(std::move(options)), m_fs(m_options.fs ? *m_options.fs : RealFileSystem()) {
  m_cache = LoudnessCache::Load(m_fs, m_options.cachePath);
  const int threads = std::max(1, m_options.threads);
  for (int i = 0; i < threads; ++i) m_workers.emplace_back([this] { work(); });
}

PooledScanner::~PooledScanner() {
  *m_alive = false;
  {
    std::lock_guard lock(m_mutex);
    m_stopping = true;
    m_queue.clear();
  }
  m_wake.notify_all();
  // A measurement under way runs to its end here, but its posted result is dropped because m_alive
  // is already false.
  for (std::thread& worker : m_workers) worker.join();
  saveCache();
}

void PooledScanner::scan(const std::vector<std::string>& paths) {
  std::vector<Job> jobs;
  for (const std::string& path : paths) {
    // Also catches a path listed twice in one call, since the first one has just become pending.
    if (m_pending.count(path)) continue;
    const std::optional<FileStamp> stamp = StampOf(path);
    if (!stamp) {
      // Missing or no file: marked at once, and looked at again next time.
      m_results[path] = {FileStamp{}, Undecodable()};
      continue;
    }
    const auto known = m_results.find(path);
    if (known != m_results.end() && known->second.stamp == *stamp) continue;
    if (std::optional<Loudness> cached = m_cache.find(path, *stamp)) {
      m_results[path] = {*stamp, *cached};
      continue;
    }
    // The counts restart only when nothing is pending. Two songs added at 3 of 5 make it 3 of 7.
    if (m_pending.empty()) m_done = m_total = 0;
    m_pending[path] = *stamp;
    ++m_total;
    jobs.push_back({path, *stamp});
  }
  if (!jobs.empty()) {
    {
      std::lock_guard lock(m_mutex);
      for (Job& job : jobs) m_queue.push_back(std::move(job));
    }
    m_wake.notify_all();
  } else {
    // Nothing to measure still reports progress, but through post, so the callback does not run
    // inside scan().
    std::weak_ptr<bool> alive = m_alive;
    m_options.post([this, alive] {
      if (alive.expired() || !*alive.lock()) return;
      if (onProgress) onProgress();
    });
  }
}

void PooledScanner::work() {
  while (true) {
    Job job;
    {
      std::unique_lock lock(m_mutex);
      m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
      if (m_stopping) return;
      job = std::move(m_queue.front());
      m_queue.pop_front();
    }
    // Measured without the lock, or the workers would take turns.
    const Loudness result = m_options.measure(job.path);
    std::weak_ptr<bool> alive = m_alive;
    m_options.post([this, alive, job, result] {
      const std::shared_ptr<bool> still = alive.lock();
      if (!still || !*still) return;
      finished(job, result);
    });
  }
}

void PooledScanner::finished(const Job& job, const Loudness& result) {
  const auto pending = m_pending.find(job.path);
  if (pending == m_pending.end() || !(pending->second == job.stamp)) return;
  m_pending.erase(pending);
  m_results[job.path] = {job.stamp, result};
  m_cache.store(job.path, job.stamp, result);
  m_cacheChanged = true;
  ++m_done;
  if (m_pending.empty()) saveCache();
  if (onProgress) onProgress();
}

std::optional<Loudness> PooledScanner::result(const std::string& path) const {
  if (m_pending.count(path)) return std::nullopt;
  const auto known = m_results.find(path);
  if (known == m_results.end()) return std::nullopt;
  return known->second.result;
}

LoudnessScanner::Progress PooledScanner::progress() const {
  return {m_done, m_total};
}

void PooledScanner::saveCache() {
  if (!m_cacheChanged || m_options.cachePath.empty()) return;
  // A failed write leaves the flag set, so the next finished batch or the destructor tries again.
  if (m_cache.Save(m_fs, m_options.cachePath)) m_cacheChanged = false;
}

}  // namespace sorvel::loudness
