/*
 * Measures songs on several threads and hands the results to one user-interface thread. scan()
 * sorts paths into those already known, those found in the cache and those to queue. Workers start
 * on the queue once the loader thread has read the cache, and post their results back to
 * finished(). Results and pending songs belong to the user-interface thread and need no lock,
 * while the queue and the cache are shared under m_mutex.
 */
#include "core/loudness/pooledscanner.h"

#include <algorithm>

namespace sorvel::loudness {

PooledScanner::PooledScanner(Options options)
    : m_options(std::move(options)), m_fs(m_options.fs ? *m_options.fs : RealFileSystem()) {
  m_loader = std::thread([this] { loadCache(); });
  // At least one worker, so a count of 0 or less still empties the queue.
  const int threads = std::max(1, m_options.threads);
  for (int i = 0; i < threads; ++i) m_workers.emplace_back([this] { work(); });
}

PooledScanner::~PooledScanner() {
  *m_alive = false;
  {
    // Set under the lock, so a worker between testing its condition and falling asleep cannot miss
    // the wake-up.
    std::lock_guard lock(m_mutex);
    m_stopping = true;
    m_queue.clear();
  }
  m_wake.notify_all();
  m_loader.join();
  for (std::thread& worker : m_workers) worker.join();
  // After the joins, so no other thread is still using the cache.
  saveCache();
}

void PooledScanner::loadCache() {
  // Read without the lock, so scan() can go on queueing meanwhile.
  LoudnessCache loaded = LoudnessCache::Load(m_fs, m_options.cachePath, &m_stopping);
  {
    std::lock_guard lock(m_mutex);
    // Given up part-way: never loaded, so never saved over.
    if (m_stopping) return;
    m_cache = std::move(loaded);
    m_cacheLoaded = true;
  }
  m_wake.notify_all();
}

void PooledScanner::scan(const std::vector<std::string>& paths) {
  // The files are looked at before the lock is taken: a slow disk must not
  // hold up the workers.
  std::vector<std::pair<const std::string*, FileStamp>> changed;
  for (const std::string& path : paths) {
    // A song still pending keeps the stamp it was queued with.
    if (m_pending.count(path)) continue;
    const std::optional<FileStamp> stamp = StampOf(path);
    if (!stamp) {
      // Missing or no file: marked at once, and looked at again next time.
      m_results[path] = {FileStamp{}, Undecodable()};
      continue;
    }
    const auto known = m_results.find(path);
    if (known != m_results.end() && known->second.stamp == *stamp) continue;
    changed.emplace_back(&path, *stamp);
  }
  std::vector<Job> jobs;
  std::unique_lock lock(m_mutex);
  for (const auto& [path, stamp] : changed) {
    if (m_pending.count(*path)) continue;  // named twice in `paths`
    // Before the cache is in, the song is queued unchecked and work() looks it up.
    if (m_cacheLoaded) {
      if (std::optional<Loudness> cached = m_cache.find(*path, stamp)) {
        m_results[*path] = {stamp, *cached};
        continue;
      }
    }
    // Counters restart only when nothing is pending: two songs added at 3 of 10 make it 3 of 12.
    if (m_pending.empty()) m_done = m_total = 0;
    m_pending[*path] = stamp;
    ++m_total;
    jobs.push_back({*path, stamp});
  }
  if (!jobs.empty()) {
    for (Job& job : jobs) m_queue.push_back(std::move(job));
    lock.unlock();
    m_wake.notify_all();
  } else {
    lock.unlock();
    std::weak_ptr<bool> alive = m_alive;
    // Posted rather than called, so listeners hear of a scan that queued nothing after scan() has
    // returned.
    m_options.post([this, alive] {
      if (alive.expired() || !*alive.lock()) return;
      if (onProgress) onProgress();
    });
  }
}

void PooledScanner::work() {
  while (true) {
    Job job;
    std::optional<Loudness> cached;
    {
      std::unique_lock lock(m_mutex);
      m_wake.wait(lock, [this] { return m_stopping || (m_cacheLoaded && !m_queue.empty()); });
      if (m_stopping) return;
      job = std::move(m_queue.front());
      m_queue.pop_front();
      // Queued before the cache was read.
      cached = m_cache.find(job.path, job.stamp);
    }
    const bool measured = !cached;
    // Runs without the lock, so the other workers can measure at the same time.
    const Loudness result = cached ? *cached : m_options.measure(job.path, m_stopping);
    if (m_stopping) return;  // cut short: no result
    std::weak_ptr<bool> alive = m_alive;
    m_options.post([this, alive, job, result, measured] {
      const std::shared_ptr<bool> still = alive.lock();
      if (!still || !*still) return;
      finished(job, result, measured);
    });
  }
}

void PooledScanner::finished(const Job& job, const Loudness& result, bool measured) {
  const auto pending = m_pending.find(job.path);
  if (pending == m_pending.end() || !(pending->second == job.stamp)) return;
  m_pending.erase(pending);
  m_results[job.path] = {job.stamp, result};
  // A result that came from the cache need not be stored again.
  if (measured) {
    std::lock_guard lock(m_mutex);
    m_cache.store(job.path, job.stamp, result);
    m_cacheChanged = true;
  }
  ++m_done;
  if (m_pending.empty()) saveCache();
  if (onProgress) onProgress();
}

std::optional<Loudness> PooledScanner::result(const std::string& path) const {
  // While a song is pending, an older result for it is withheld.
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
  std::string bytes;
  {
    std::lock_guard lock(m_mutex);
    // Not before the old cache is in: saving now would drop what it holds.
    if (!m_cacheLoaded) return;
    bytes = m_cache.Serialize();
  }
  // The flag stays set after a failed write, so the next save tries again.
  if (LoudnessCache::Write(m_fs, m_options.cachePath, bytes)) m_cacheChanged = false;
}

}  // namespace sorvel::loudness
