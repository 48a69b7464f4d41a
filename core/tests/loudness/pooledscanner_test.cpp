#include "core/loudness/pooledscanner.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>

#include <gtest/gtest.h>

#include "tests/support/faultyfs.h"
#include "tests/support/tempdir.h"

namespace sorvel::loudness {
namespace {

using namespace std::chrono_literals;

// Stands in for the event loop: the workers post here, the test runs what
// was posted on its own thread, as the window's thread would.
class EventQueue {
 public:
  void post(std::function<void()> f) {
    std::lock_guard lock(m_mutex);
    m_posted.push_back(std::move(f));
    m_wake.notify_all();
  }
  // Runs what is posted until `done` holds; false after 20 s without it.
  bool runUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (!done()) {
      std::vector<std::function<void()>> batch;
      {
        std::unique_lock lock(m_mutex);
        if (!m_wake.wait_until(lock, deadline, [this] { return !m_posted.empty(); })) return false;
        batch.swap(m_posted);
      }
      for (auto& f : batch) f();
    }
    return true;
  }
  // Runs what has been posted so far.
  void drain() {
    std::vector<std::function<void()>> batch;
    {
      std::lock_guard lock(m_mutex);
      batch.swap(m_posted);
    }
    for (auto& f : batch) f();
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::vector<std::function<void()>> m_posted;
};

// A plausible result that differs from song to song.
Loudness ByName(const std::string& path) {
  const double lufs = -1.0 - static_cast<double>(path.size() % 50);
  return {true, lufs, -1, 0, 60, lufs + 2};
}

struct Fixture {
  testing::TempDir dir;
  EventQueue events;
  // Atomic because several workers count at once.
  std::atomic<int> measured{0};
  std::vector<std::string> songs;

  Fixture() {
    for (const char* name : {"a.mp3", "bb.mp3", "ccc.mp3"}) songs.push_back(dir.write(name, name));
  }
  std::string cachePath() const { return dir / "cache/Sorvel/loudness.cache"; }
  std::unique_ptr<PooledScanner> scanner(int threads = 2,
                                         std::function<Loudness(const std::string&)> measure = {}) {
    if (!measure) {
      measure = [this](const std::string& path) {
        ++measured;
        return ByName(path);
      };
    }
    return stoppable(threads, [measure](const std::string& path, const std::atomic<bool>&) {
      return measure(path);
    });
  }
  std::unique_ptr<PooledScanner> stoppable(
      int threads, std::function<Loudness(const std::string&, const std::atomic<bool>&)> measure,
      FileSystem* fs = nullptr) {
    PooledScanner::Options options;
    options.threads = threads;
    options.measure = std::move(measure);
    options.post = [this](std::function<void()> f) { events.post(std::move(f)); };
    options.cachePath = cachePath();
    options.fs = fs;
    return std::make_unique<PooledScanner>(options);
  }
};

TEST(PooledScanner, MeasuresEverySongOnceAndCountsProgress) {
  Fixture f;
  auto scanner = f.scanner();
  std::vector<LoudnessScanner::Progress> seen;
  scanner->onProgress = [&] { seen.push_back(scanner->progress()); };

  scanner->scan(f.songs);
  scanner->scan(f.songs);  // asked again while busy: nothing more queued
  EXPECT_EQ(scanner->progress().total, 3);
  // Workers may already have finished, but a result becomes visible only when the test thread runs
  // what they posted.
  EXPECT_FALSE(scanner->result(f.songs[0]));
  ASSERT_TRUE(f.events.runUntil([&] { return !scanner->progress().busy(); }));

  EXPECT_EQ(f.measured, 3);
  // One notice per song, and one for the scan that queued nothing new.
  ASSERT_EQ(seen.size(), 4u);
  // Progress may repeat a count but never goes backwards.
  for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_LE(seen[i - 1].done, seen[i].done);
  EXPECT_EQ(seen.back().done, 3);
  EXPECT_EQ(seen.back().total, 3);
  for (const std::string& song : f.songs) EXPECT_EQ(scanner->result(song), ByName(song));
}

TEST(PooledScanner, SecondRunMeasuresNothingAgain) {
  Fixture f;
  {
    auto first = f.scanner();
    first->scan(f.songs);
    ASSERT_TRUE(f.events.runUntil([&] { return !first->progress().busy(); }));
  }
  ASSERT_EQ(f.measured, 3);

  auto second = f.scanner();
  int told = 0;
  second->onProgress = [&] { ++told; };
  // Asked at once, before the cache may be in: the songs wait for it.
  second->scan(f.songs);
  ASSERT_TRUE(f.events.runUntil([&] { return told > 0 && !second->progress().busy(); }));
  for (const std::string& song : f.songs) EXPECT_EQ(second->result(song), ByName(song));
  EXPECT_EQ(f.measured, 3);

  // Asked once the cache is in: answered from it at once, and told once.
  auto third = f.scanner();
  third->scan({f.songs[0]});
  ASSERT_TRUE(f.events.runUntil([&] { return !third->progress().busy(); }));
  f.events.drain();
  told = 0;
  third->onProgress = [&] { ++told; };
  third->scan(f.songs);
  EXPECT_FALSE(third->progress().busy());
  for (const std::string& song : f.songs) EXPECT_EQ(third->result(song), ByName(song));
  ASSERT_TRUE(f.events.runUntil([&] { return told == 1; })) << "told once, though nothing was new";
  EXPECT_EQ(f.measured, 3);
}

TEST(PooledScanner, ChangedSongIsMeasuredAgain) {
  Fixture f;
  auto scanner = f.scanner();
  scanner->scan(f.songs);
  ASSERT_TRUE(f.events.runUntil([&] { return !scanner->progress().busy(); }));

  // The file grows from 6 to 17 bytes, so its stamp differs even if the clock has not visibly
  // moved.
  f.dir.write("bb.mp3", "a longer song now");
  scanner->scan(f.songs);
  // The count starts afresh for this scan: one song, not the three before it as well.
  EXPECT_EQ(scanner->progress().total, 1);
  ASSERT_TRUE(f.events.runUntil([&] { return !scanner->progress().busy(); }));
  EXPECT_EQ(f.measured, 4);
}

TEST(PooledScanner, MissingSongIsMarkedAtOnceAndNotCached) {
  Fixture f;
  auto scanner = f.scanner();
  const std::string missing = f.dir / "gone.mp3";
  scanner->scan({missing, f.dir.path()});
  EXPECT_EQ(scanner->result(missing), Undecodable());
  EXPECT_EQ(scanner->result(f.dir.path()), Undecodable()) << "a folder is no song";
  EXPECT_FALSE(scanner->progress().busy());

  // Once the file exists it must be measured, which fails if the earlier answer had been
  // remembered.
  f.dir.write("gone.mp3", "here now");
  scanner->scan({missing});
  ASSERT_TRUE(f.events.runUntil([&] { return !scanner->progress().busy(); }));
  EXPECT_EQ(scanner->result(missing), ByName(missing));
}

TEST(PooledScanner, MeasuresSeveralSongsAtOnce) {
  Fixture f;
  std::mutex mutex;
  std::condition_variable all;
  int inside = 0;
  int most = 0;
  // Each measurement waits (up to 10 s) until all three run side by side.
  auto measure = [&](const std::string& path) {
    std::unique_lock lock(mutex);
    most = std::max(most, ++inside);
    all.notify_all();
    // Waits for the highest count, not the current one. Most stays at 3 once reached, while inside
    // drops as soon as the first thread leaves, and a thread waking after that would sit out the
    // full ten seconds.
    all.wait_for(lock, 10s, [&] { return most == 3; });
    --inside;
    return ByName(path);
  };
  auto scanner = f.scanner(3, measure);
  scanner->scan(f.songs);
  ASSERT_TRUE(f.events.runUntil([&] { return !scanner->progress().busy(); }));
  EXPECT_EQ(most, 3);
}

TEST(PooledScanner, GoesWithoutWaitingForQueuedSongs) {
  Fixture f;
  std::vector<std::string> many;
  many.reserve(40);
  for (int i = 0; i < 40; ++i) many.push_back(f.dir.write("s" + std::to_string(i), "x"));
  auto slow = [&](const std::string& path) {
    std::this_thread::sleep_for(20ms);
    ++f.measured;
    return ByName(path);
  };
  auto scanner = f.scanner(1, slow);
  scanner->scan(many);
  scanner.reset();
  EXPECT_LT(f.measured, 40);
  // What was posted after the scanner went runs harmlessly.
  f.events.runUntil([] { return true; });
}

// A quit must not wait for a long song: the measurement running is stopped,
// and what it gave is neither kept nor written to the cache.
TEST(PooledScanner, GoingStopsTheSongsBeingMeasured) {
  Fixture f;
  std::atomic<int> started{0};
  // Runs until it is told to stop (a song that would take for ever).
  auto endless = [&](const std::string& path, const std::atomic<bool>& stop) {
    ++started;
    while (!stop) std::this_thread::sleep_for(1ms);
    return ByName(path);
  };
  auto scanner = f.stoppable(2, endless);
  scanner->scan(f.songs);
  while (started < 2) std::this_thread::sleep_for(1ms);
  scanner.reset();  // returns only once both have stopped
  EXPECT_EQ(started, 2);
  f.events.runUntil([] { return true; });
  EXPECT_FALSE(std::filesystem::exists(f.cachePath()));
}

// Results of the cache that no measurement could give are measured again.
TEST(PooledScanner, ImplausibleCachedResultIsMeasuredAgain) {
  Fixture f;
  const FileStamp stamp = *StampOf(f.songs[0]);
  const std::string line = std::to_string(stamp.size) + "\t" + std::to_string(stamp.modifiedNs) +
                           "\t1\t-200\t-inf\t0\t60\t-200\t" + f.songs[0] + "\n";
  std::filesystem::create_directories(std::filesystem::path(f.cachePath()).parent_path());
  ASSERT_TRUE(RealFileSystem().writeFileAtomic(f.cachePath(), "Sorvel loudness 2\n" + line));
  auto scanner = f.scanner();
  scanner->scan({f.songs[0]});
  ASSERT_TRUE(f.events.runUntil([&] { return !scanner->progress().busy(); }));
  EXPECT_EQ(f.measured, 1);
  EXPECT_EQ(scanner->result(f.songs[0]), ByName(f.songs[0]));
}

// A cache over the limit is never read: it is moved aside whole, and the
// songs are measured into a new one.
TEST(PooledScanner, OversizedCacheIsSetAsideAndANewOneStarted) {
  Fixture f;
  {
    auto first = f.scanner();
    first->scan(f.songs);
    ASSERT_TRUE(f.events.runUntil([&] { return !first->progress().busy(); }));
  }
  // Sparse: big by its size, costing no disk.
  std::filesystem::resize_file(f.cachePath(), 40ULL * 1024 * 1024 * 1024);
  testing::FaultyFileSystem fs;
  auto scanner = f.stoppable(
      2,
      [&](const std::string& path, const std::atomic<bool>&) {
        ++f.measured;
        return ByName(path);
      },
      &fs);
  scanner->scan(f.songs);
  ASSERT_TRUE(f.events.runUntil([&] { return !scanner->progress().busy(); }));
  EXPECT_EQ(f.measured, 6);
  EXPECT_EQ(fs.bytesRead, 0u);
  scanner.reset();
  const std::string aside = f.cachePath() + ".too-large";
  ASSERT_TRUE(std::filesystem::exists(aside));
  EXPECT_EQ(std::filesystem::file_size(aside), 40ULL * 1024 * 1024 * 1024);
  EXPECT_EQ(LoudnessCache::Load(RealFileSystem(), f.cachePath()).size(), 3u);
}

}  // namespace
}  // namespace sorvel::loudness
