/*
 * Checks a scanner that measures songs on worker threads and reports on the thread of its owner.
 * Fixture supplies a folder with three songs, a fake measurement that counts its calls, and an
 * EventQueue as the scanner's way back to the test thread. A test typically calls scan, then lets
 * runUntil execute the posted functions until progress is no longer busy, and only then looks at
 * results. Scanners from one fixture share a cache path, which is how results pass from one to the
 * next.
 */
#include "core/loudness/pooledscanner.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include <gtest/gtest.h>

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
    // One deadline for the whole call, so a steady trickle of events cannot extend it.
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    // Asked before each wait, so a condition that already holds returns at once.
    while (!done()) {
      std::vector<std::function<void()>> batch;
      {
        std::unique_lock lock(m_mutex);
        // Checking the queue itself guards against spurious wake-ups and against a post that came
        // before the wait.
        if (!m_wake.wait_until(lock, deadline, [this] { return !m_posted.empty(); })) return false;
        // Taken out under the lock but run after it is released: a posted function may post again,
        // which would deadlock on this mutex.
        batch.swap(m_posted);
      }
      for (auto& f : batch) f();
    }
    return true;
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::vector<std::function<void()>> m_posted;
};

// The loudness follows from the path's length. The three song names differ in length, so results
// given to the wrong song show up.
Loudness ByName(const std::string& path) {
  return {true, -static_cast<double>(path.size()), -1, 0, 60};
}

// The scanner's callbacks refer to this object, so it must outlive every scanner it makes. Tests
// ensure that by declaring the fixture first, as locals are destroyed in reverse order.
struct Fixture {
  testing::TempDir dir;
  EventQueue events;
  // Atomic because several workers count at once.
  std::atomic<int> measured{0};
  std::vector<std::string> songs;

  Fixture() {
    for (const char* name : {"a.mp3", "bb.mp3", "ccc.mp3"}) songs.push_back(dir.write(name, name));
  }
  std::unique_ptr<PooledScanner> scanner(int threads = 2,
                                         std::function<Loudness(const std::string&)> measure = {}) {
    PooledScanner::Options options;
    options.threads = threads;
    // Only this default counts calls; a test that passes its own measurement has to count for
    // itself.
    options.measure = measure ? measure : [this](const std::string& path) {
      ++measured;
      return ByName(path);
    };
    options.post = [this](std::function<void()> f) { events.post(std::move(f)); };
    options.cachePath = dir / "cache/Sorvel/loudness.cache";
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
    // This scanner is gone before the next one is made, so the second can know the results only
    // from the cache file.
    auto first = f.scanner();
    first->scan(f.songs);
    ASSERT_TRUE(f.events.runUntil([&] { return !first->progress().busy(); }));
  }
  ASSERT_EQ(f.measured, 3);

  auto second = f.scanner();
  int told = 0;
  second->onProgress = [&] { ++told; };
  second->scan(f.songs);
  // Cached songs are answered within scan itself, before any event has run; only the notice still
  // comes through the queue.
  EXPECT_FALSE(second->progress().busy());
  for (const std::string& song : f.songs) EXPECT_EQ(second->result(song), ByName(song));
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
  for (int i = 0; i < 40; ++i) many.push_back(f.dir.write("s" + std::to_string(i), "x"));
  auto slow = [&](const std::string& path) {
    std::this_thread::sleep_for(20ms);
    ++f.measured;
    return ByName(path);
  };
  // With one worker and 20 ms a song, all forty take at least 0.8 s, so a count below 40 shows
  // that reset dropped the waiting songs.
  auto scanner = f.scanner(1, slow);
  scanner->scan(many);
  scanner.reset();
  EXPECT_LT(f.measured, 40);
  // What was posted after the scanner went runs harmlessly.
  f.events.runUntil([] { return true; });
}

}  // namespace
}  // namespace sorvel::loudness
