/*
 * Exercises the loudness cache from storing a result in memory to reading it back from disk. An
 * entry is filed under a song's path and found again only with the same two-number stamp of size
 * and modification time. Serialize and Parse carry entries through tab-separated text, while Save
 * and Load take the file system as an argument, which lets one test make a write fail. The
 * remaining tests cover StampOf, which reads the stamp from a real file, and the default cache
 * location, which depends on environment variables that the test changes for the whole process.
 */
#include "core/loudness/cache.h"

#include <gtest/gtest.h>

#include "tests/support/faultyfs.h"
#include "tests/support/tempdir.h"

namespace sorvel::loudness {
namespace {

// Fills Loudness by position, so the order of its fields matters: the leading true marks the song
// decodable, then come loudness, peak, start of the loudest stretch and duration.
Loudness Measured(double integrated, double peak, double start, double duration) {
  return {true, integrated, peak, start, duration};
}

TEST(LoudnessCache, EveryValueSurvivesTheRoundTrip) {
  // Each row is hard on the text form in its own way: many decimals, silence, an undecodable song,
  // non-ASCII names. The path with a tab, line breaks and a backslash would split into extra
  // fields or lines if it were not escaped.
  const std::pair<std::string, Loudness> songs[] = {
      {"/music/a.mp3", Measured(-14.123456789, -0.3, 61.7, 245.026)},
      {"/music/silent.wav", Measured(kSilence, kSilence, 0, 5)},
      {"/music/broken.mp3", Undecodable()},
      {"/music/tab\there\nnew line\\back\rslash.flac", Measured(-30, -12, 0, 1)},
      {"/音楽/曲.mp3", Measured(-9.5, 0.4, 3.2, 12.25)},
  };
  LoudnessCache cache;
  // Doubles of this size lie 256 apart, so a time that passed through one on its way to the text
  // and back would come out changed and the lookup would miss.
  std::int64_t time = 1700000000123456789;
  for (const auto& [path, result] : songs) cache.store(path, {4096, time++}, result);

  const LoudnessCache read = LoudnessCache::Parse(cache.Serialize());
  ASSERT_EQ(read.size(), std::size(songs));
  // Starts over at the same time, so that each song is looked up with the stamp it was stored
  // under.
  time = 1700000000123456789;
  for (const auto& [path, result] : songs) {
    EXPECT_EQ(read.find(path, {4096, time++}), result) << path;
  }
}

TEST(LoudnessCache, ChangedFileIsNotFound) {
  LoudnessCache cache;
  cache.store("/a.mp3", {100, 5}, Measured(-10, -1, 0, 3));
  EXPECT_TRUE(cache.find("/a.mp3", {100, 5}));
  EXPECT_FALSE(cache.find("/a.mp3", {101, 5})) << "size changed";
  EXPECT_FALSE(cache.find("/a.mp3", {100, 6})) << "modified since";
  EXPECT_FALSE(cache.find("/b.mp3", {100, 5}));
}

TEST(LoudnessCache, DamagedLinesAreSkippedTheRestKept) {
  // Fields in order: size, time, decodable flag, loudness, peak, loudest start, duration, path.
  const std::string good = "10\t20\t1\t-14\t-1\t2.5\t200\t/good.mp3";
  const std::string lines[] = {
      "10\t20\t1\t-14\t-1\t2.5\t200",                // no path
      "10\t20\t2\t-14\t-1\t2.5\t200\t/bad.mp3",      // neither decodable nor not
      "10\t20\t1\tloud\t-1\t2.5\t200\t/bad.mp3",     // not a number
      "-10\t20\t1\t-14\t-1\t2.5\t200\t/bad.mp3",     // negative size
      "10\t20\t1\t-14\t-1\t2.5\t200\t/bad\\q.mp3",   // unknown escape
      "10\t20\t1\t-14\t-1\t2.5\t200\t/bad.mp3\\",    // escape cut short
      "10\t20\t1\t-14\t-1\t2.5\t200\t",              // empty path
      "10\t20\t1\t-14\t-1\t2.5\t200\t/a\t/bad.mp3",  // a field too many
      "",
  };
  std::string bytes = "Sorvel loudness 1\n";
  for (const std::string& line : lines) bytes += line + "\n";
  // The good line comes last, so it is found only if parsing carries on past every damaged one.
  bytes += good + "\n";
  const LoudnessCache cache = LoudnessCache::Parse(bytes);
  EXPECT_EQ(cache.size(), 1u);
  EXPECT_EQ(cache.find("/good.mp3", {10, 20}), Measured(-14, -1, 2.5, 200));
}

TEST(LoudnessCache, AnotherFormatGivesAnEmptyCache) {
  // The entry lines are well formed; what rules them out is a header with another number, or none
  // at all.
  for (const char* bytes : {"", "Sorvel loudness 2\n10\t20\t1\t-14\t-1\t2.5\t200\t/a.mp3\n",
                            "10\t20\t1\t-14\t-1\t2.5\t200\t/a.mp3\n"}) {
    EXPECT_EQ(LoudnessCache::Parse(bytes).size(), 0u) << bytes;
  }
}

TEST(LoudnessCache, SaveMakesTheFolderAndLoadReadsItBack) {
  testing::TempDir dir;
  const std::string path = dir / "cache/Sorvel/loudness.cache";
  LoudnessCache cache;
  cache.store("/a.mp3", {1, 2}, Measured(-20, -3, 1, 30));
  ASSERT_TRUE(cache.Save(RealFileSystem(), path));
  EXPECT_EQ(LoudnessCache::Load(RealFileSystem(), path).find("/a.mp3", {1, 2}),
            Measured(-20, -3, 1, 30));
  // A file that is not there gives an empty cache, the same as a first run.
  EXPECT_EQ(LoudnessCache::Load(RealFileSystem(), dir / "missing").size(), 0u);
}

TEST(LoudnessCache, FailedSaveLeavesTheOldCache) {
  testing::TempDir dir;
  const std::string path = dir / "loudness.cache";
  LoudnessCache old;
  old.store("/old.mp3", {1, 2}, Measured(-20, -3, 1, 30));
  ASSERT_TRUE(old.Save(RealFileSystem(), path));

  testing::FaultyFileSystem fs;
  // Fails the next atomic write, the step Save depends on to replace the file.
  fs.failNext(testing::FaultyFileSystem::Op::WriteFileAtomic);
  LoudnessCache changed;
  changed.store("/new.mp3", {1, 2}, Measured(-10, -1, 0, 3));
  EXPECT_FALSE(changed.Save(fs, path));
  EXPECT_TRUE(LoudnessCache::Load(RealFileSystem(), path).find("/old.mp3", {1, 2}));
  // The listing shows that no half-written or temporary file stays behind either.
  EXPECT_EQ(dir.listing(), "loudness.cache\n");
}

TEST(StampOf, OnlyOrdinaryFiles) {
  testing::TempDir dir;
  const std::string song = dir.write("song.mp3", "12345");
  const auto stamp = StampOf(song);
  ASSERT_TRUE(stamp);
  EXPECT_EQ(stamp->size, 5u);
  EXPECT_FALSE(StampOf(dir.path()));
  EXPECT_FALSE(StampOf(dir / "missing.mp3"));
}

// The XDG folders are POSIX's; Windows takes %LOCALAPPDATA%.
#ifndef _WIN32
#ifndef _WIN32
// Windows keeps its caches under %LOCALAPPDATA% instead.
TEST(DefaultCachePath, FollowsXdgCacheHome) {
  const char* savedXdg = std::getenv("XDG_CACHE_HOME");
  // Copied, because a later setenv may invalidate the text getenv pointed to. Afterwards savedXdg
  // only tells whether the variable was set.
  const std::string saved = savedXdg ? savedXdg : "";
  setenv("HOME", std::getenv("HOME") ? std::getenv("HOME") : "/root", 1);
  const std::string home = std::getenv("HOME");

  setenv("XDG_CACHE_HOME", "/var/cache/me", 1);
  EXPECT_EQ(DefaultCachePath(), "/var/cache/me/Sorvel/loudness.cache");
  setenv("XDG_CACHE_HOME", "relative/cache", 1);  // not absolute: ignored
  EXPECT_EQ(DefaultCachePath(), home + "/.cache/Sorvel/loudness.cache");
  unsetenv("XDG_CACHE_HOME");
  EXPECT_EQ(DefaultCachePath(), home + "/.cache/Sorvel/loudness.cache");

  // If it was not set before, the unsetenv above has already restored that state.
  if (savedXdg) setenv("XDG_CACHE_HOME", saved.c_str(), 1);
}
#endif
#endif

}  // namespace
}  // namespace sorvel::loudness
