/*
 * Checks the store of loudness results, kept per song path and valid only for the file size and
 * modification time they were stored with. A cache is written as a header line and one
 * tab-separated line per song; reading it back drops lines that are damaged or implausible and
 * gives an empty cache for another header. The disk tests add atomic saving, setting an oversized
 * file aside and the size limit. The last tests cover the file stamp that the lookups compare and
 * the default location of the cache.
 */
#include "core/loudness/cache.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/support/faultyfs.h"
#include "tests/support/tempdir.h"

namespace sorvel::loudness {
namespace {

// Builds the result of a decodable song. Silence has no loudest stretch either, so the default of
// -11.5 is replaced by kSilence there; a silent result with a finite stretch loudness would be
// contradictory.
Loudness Measured(double integrated, double peak, double start, double duration,
                  double loudest = -11.5) {
  return {true, integrated, peak, start, duration, integrated == kSilence ? kSilence : loudest};
}

TEST(LoudnessCache, EveryValueSurvivesTheRoundTrip) {
  // Tabs separate fields and newlines end lines, so the path with tab, newline, backslash and
  // carriage return comes back only if it is escaped. The long fraction shows that numbers are
  // written with enough digits to read back equal.
  const std::pair<std::string, Loudness> songs[] = {
      {"/music/a.mp3", Measured(-14.123456789, -0.3, 61.7, 245.026)},
      {"/music/silent.wav", Measured(kSilence, kSilence, 0, 5)},
      {"/music/broken.mp3", Undecodable()},
      {"/music/tab\there\nnew line\\back\rslash.flac", Measured(-30, -12, 0, 1)},
      {"/音楽/曲.mp3", Measured(-9.5, 0.4, 3.2, 12.25)},
  };
  LoudnessCache cache;
  // Beyond 2^53 a double cannot hold every integer; near this value its steps are 256. Stamps one
  // apart therefore survive only if the time is kept as an integer throughout.
  std::int64_t time = 1700000000123456789;
  for (const auto& [path, result] : songs) cache.store(path, {4096, time++}, result);

  const LoudnessCache read = LoudnessCache::Parse(cache.Serialize());
  ASSERT_EQ(read.size(), std::size(songs));
  // Starts the count again so that each song is looked up with the stamp it was stored under.
  time = 1700000000123456789;
  for (const auto& [path, result] : songs) {
    EXPECT_EQ(read.find(path, {4096, time++}), result) << path;
  }
}

TEST(LoudnessCache, ChangedFileIsNotFound) {
  LoudnessCache cache;
  cache.store("/a.mp3", {100, 5}, Measured(-10, -1, 0, 3));
  // A result is found only when path, size and time all match; each line below changes one of
  // them.
  EXPECT_TRUE(cache.find("/a.mp3", {100, 5}));
  EXPECT_FALSE(cache.find("/a.mp3", {101, 5})) << "size changed";
  EXPECT_FALSE(cache.find("/a.mp3", {100, 6})) << "modified since";
  EXPECT_FALSE(cache.find("/b.mp3", {100, 5}));
}

TEST(LoudnessCache, DamagedLinesAreSkippedTheRestKept) {
  // The nine fields are size, time, a 1 for decodable, loudness, peak, start of the loudest
  // stretch, duration, that stretch's loudness, and the path.
  const std::string good = "10\t20\t1\t-14\t-1\t2.5\t200\t-11.5\t/good.mp3";
  const std::string lines[] = {
      "10\t20\t1\t-14\t-1\t2.5\t200\t-11.5",                // no path
      "10\t20\t2\t-14\t-1\t2.5\t200\t-11.5\t/bad.mp3",      // neither decodable nor not
      "10\t20\t1\tloud\t-1\t2.5\t200\t-11.5\t/bad.mp3",     // not a number
      "-10\t20\t1\t-14\t-1\t2.5\t200\t-11.5\t/bad.mp3",     // negative size
      "10\t20\t1\t-14\t-1\t2.5\t200\t-11.5\t/bad\\q.mp3",   // unknown escape
      "10\t20\t1\t-14\t-1\t2.5\t200\t-11.5\t/bad.mp3\\",    // escape cut short
      "10\t20\t1\t-14\t-1\t2.5\t200\t-11.5\t",              // empty path
      "10\t20\t1\t-14\t-1\t2.5\t200\t-11.5\t/a\t/bad.mp3",  // a field too many
      "10\t20\t1\t-14\t-1\t2.5\t200\t/bad.mp3",             // the old line, a field short
      "",
  };
  std::string bytes = "Sorvel loudness 2\n";
  for (const std::string& line : lines) bytes += line + "\n";
  // The good line stands last, so it is found only if reading goes on past every damaged one.
  bytes += good + "\n";
  const LoudnessCache cache = LoudnessCache::Parse(bytes);
  EXPECT_EQ(cache.size(), 1u);
  EXPECT_EQ(cache.find("/good.mp3", {10, 20}), Measured(-14, -1, 2.5, 200));
}

// Levels no recording has (a damaged or hand-made cache) are no result: the
// song is measured again rather than played 182 dB up.
TEST(LoudnessCache, ImplausibleLevelsAreNoResult) {
  struct Case {
    const char* levels;  // loudness, peak, start, duration, stretch loudness
    bool kept;
  };
  // The kept rows mark the ends of the ranges: loudness -70 to 10, peak -70 to 20, stretch
  // loudness -120 to 10. Several refused rows step just outside, such as 10.5 for the loudness or
  // 20.5 for the peak. Minus infinity is accepted only when loudness, peak and stretch all have
  // it.
  const Case cases[] = {
      {"-14\t-1\t2.5\t200\t-11.5", true},
      {"-70\t-70\t0\t200\t-120", true},  // the lowest of each
      {"10\t20\t190\t200\t10", true},    // the highest
      {"-inf\t-inf\t0\t5\t-inf", true},  // digital silence
      {"-200\t-inf\t0\t200\t-200", false},
      {"-1e308\t-1\t0\t200\t-11", false},
      {"-14\t-inf\t0\t200\t-11", false},  // loudness without a peak
      {"-inf\t-3\t0\t200\t-inf", false},  // a peak without loudness
      {"-14\tnan\t0\t200\t-11", false},
      {"-14\tinf\t0\t200\t-11", false},
      {"10.5\t-1\t0\t200\t-11", false},
      {"-14\t20.5\t0\t200\t-11", false},
      {"-14\t-70.5\t0\t200\t-11", false},
      {"-14\t-1\t0\t200\t11", false},     // stretch louder than possible
      {"-14\t-1\t201\t200\t-11", false},  // stretch past the end
      {"-14\t-1\t-1\t200\t-11", false},
      {"-14\t-1\t0\t1e300\t-11", false},  // longer than any song
      {"-14\t-1\t0\tinf\t-11", false},
  };
  for (const Case& c : cases) {
    const LoudnessCache cache = LoudnessCache::Parse(std::string("Sorvel loudness 2\n10\t20\t1\t") +
                                                     c.levels + "\t/a.mp3\n");
    EXPECT_EQ(cache.size(), c.kept ? 1u : 0u) << c.levels;
  }
  // Whatever an undecodable line says, it is just undecodable.
  const LoudnessCache broken =
      LoudnessCache::Parse("Sorvel loudness 2\n10\t20\t0\t-200\tnan\t-5\t1e300\t99\t/b.mp3\n");
  // The third field is 0, so the -200, nan and -5 on that line are neither checked nor passed on.
  EXPECT_EQ(broken.find("/b.mp3", {10, 20}), Undecodable());
}

TEST(LoudnessCache, AnotherFormatGivesAnEmptyCache) {
  // The lines under header 3 and under no header at all would be good ones in format 2, so it is
  // the first line that rules them out.
  for (const char* bytes : {"", "Sorvel loudness 1\n10\t20\t1\t-14\t-1\t2.5\t200\t/a.mp3\n",
                            "Sorvel loudness 3\n10\t20\t1\t-14\t-1\t2.5\t200\t-12\t/a.mp3\n",
                            "10\t20\t1\t-14\t-1\t2.5\t200\t-12\t/a.mp3\n"}) {
    EXPECT_EQ(LoudnessCache::Parse(bytes).size(), 0u) << bytes;
  }
}

TEST(LoudnessCache, SaveMakesTheFolderAndLoadReadsItBack) {
  testing::TempDir dir;
  // Neither "cache" nor "Sorvel" exists yet, so the save has to make both folders.
  const std::string path = dir / "cache/Sorvel/loudness.cache";
  LoudnessCache cache;
  cache.store("/a.mp3", {1, 2}, Measured(-20, -3, 1, 30));
  ASSERT_TRUE(cache.Save(RealFileSystem(), path));
  EXPECT_EQ(LoudnessCache::Load(RealFileSystem(), path).find("/a.mp3", {1, 2}),
            Measured(-20, -3, 1, 30));
  // A missing cache file is no error: it loads as an empty cache.
  EXPECT_EQ(LoudnessCache::Load(RealFileSystem(), dir / "missing").size(), 0u);
}

TEST(LoudnessCache, FailedSaveLeavesTheOldCache) {
  testing::TempDir dir;
  const std::string path = dir / "loudness.cache";
  LoudnessCache old;
  old.store("/old.mp3", {1, 2}, Measured(-20, -3, 1, 30));
  ASSERT_TRUE(old.Save(RealFileSystem(), path));

  testing::FaultyFileSystem fs;
  // Fails the atomic write itself, the step that would put the new cache in the old one's place.
  fs.failNext(testing::FaultyFileSystem::Op::WriteFileAtomic);
  LoudnessCache changed;
  changed.store("/new.mp3", {1, 2}, Measured(-10, -1, 0, 3));
  EXPECT_FALSE(changed.Save(fs, path));
  EXPECT_TRUE(LoudnessCache::Load(RealFileSystem(), path).find("/old.mp3", {1, 2}));
  EXPECT_EQ(dir.listing(), "loudness.cache\n");
}

// A huge cache (sparse here, costing no disk) is not read at all: it is
// moved aside under a free name, and every earlier one stays.
TEST(LoudnessCache, OversizedFileIsSetAsideUnread) {
  testing::TempDir dir;
  const std::string path = dir / "loudness.cache";
  // Takes the first name a file would be set aside under, which forces the move on to "-2".
  dir.write("loudness.cache.too-large", "an earlier one");
  LoudnessCache cache;
  cache.store("/a.mp3", {1, 2}, Measured(-20, -3, 1, 30));
  ASSERT_TRUE(cache.Save(RealFileSystem(), path));
  // The file still begins as a valid cache, so its size is the only reason not to read it.
  std::filesystem::resize_file(path, 40ULL * 1024 * 1024 * 1024);

  testing::FaultyFileSystem fs;
  EXPECT_EQ(LoudnessCache::Load(fs, path).size(), 0u);
  // Shows that the size was checked before any reading, not after a first piece.
  EXPECT_EQ(fs.bytesRead, 0u);
  EXPECT_EQ(dir.listing(), "loudness.cache.too-large\nloudness.cache.too-large-2\n");
  // The file was moved whole, not cut down or replaced by an empty one.
  EXPECT_EQ(std::filesystem::file_size(dir / "loudness.cache.too-large-2"),
            40ULL * 1024 * 1024 * 1024);
}

// Just at the limit it is read, in pieces; and a save never writes past it.
TEST(LoudnessCache, ReadInPiecesUpToTheLimit) {
  testing::TempDir dir;
  const std::string path = dir / "loudness.cache";
  LoudnessCache cache;
  // Some 8.5 MB of lines.
  const std::string longName(4000, 'x');
  // A line takes about 4030 bytes, so 2100 of them come to some 8.5 million, a little more than
  // the limit lets through.
  for (int i = 0; i < 2100; ++i) {
    cache.store("/" + std::to_string(i) + longName, {1, 2}, Measured(-20, -3, 1, 30));
  }
  const std::string bytes = cache.Serialize();
  EXPECT_LE(bytes.size(), kMaxCacheBytes);
  // Each line is shorter than 4100 bytes, so with that much room left another one would have
  // fitted.
  EXPECT_GT(bytes.size(), kMaxCacheBytes - 4100) << "filled up to the last whole line";
  ASSERT_TRUE(cache.Save(RealFileSystem(), path));
  testing::FaultyFileSystem fs;
  const LoudnessCache read = LoudnessCache::Load(fs, path);
  // Loading in pieces must give the same songs as parsing the text at once, including lines that
  // are split between two pieces.
  EXPECT_EQ(read.size(), LoudnessCache::Parse(bytes).size());
  EXPECT_GT(read.size(), 2000u);
  EXPECT_LT(read.size(), cache.size()) << "the songs past the limit are left out";
  // The total equals the file's size, so no part was left out or read twice.
  EXPECT_EQ(fs.bytesRead, bytes.size());
  EXPECT_EQ(dir.listing(), "loudness.cache\n");
}

TEST(StampOf, OnlyOrdinaryFiles) {
  testing::TempDir dir;
  const std::string song = dir.write("song.mp3", "12345");
  const auto stamp = StampOf(song);
  ASSERT_TRUE(stamp);
  EXPECT_EQ(stamp->size, 5u);
  // A folder has no stamp, just as a missing file has none, so neither can match a stored result.
  EXPECT_FALSE(StampOf(dir.path()));
  EXPECT_FALSE(StampOf(dir / "missing.mp3"));
}

// The XDG folders are POSIX's; Windows takes %LOCALAPPDATA%.
#ifndef _WIN32
TEST(DefaultCachePath, FollowsXdgCacheHome) {
  const char* savedXdg = std::getenv("XDG_CACHE_HOME");
  // Copies the value, because the pointer from getenv may no longer hold it once setenv has
  // changed the variable.
  const std::string saved = savedXdg ? savedXdg : "";
  // Makes sure HOME is set; the next line would otherwise build a string from a null pointer.
  setenv("HOME", std::getenv("HOME") ? std::getenv("HOME") : "/root", 1);
  const std::string home = std::getenv("HOME");

  setenv("XDG_CACHE_HOME", "/var/cache/me", 1);
  EXPECT_EQ(DefaultCachePath(), "/var/cache/me/Sorvel/loudness.cache");
  setenv("XDG_CACHE_HOME", "relative/cache", 1);  // not absolute: ignored
  EXPECT_EQ(DefaultCachePath(), home + "/.cache/Sorvel/loudness.cache");
  unsetenv("XDG_CACHE_HOME");
  EXPECT_EQ(DefaultCachePath(), home + "/.cache/Sorvel/loudness.cache");

  // The environment belongs to the whole process, so later tests would see the change. If the
  // variable was unset at the start, the unsetenv above has already restored that.
  if (savedXdg) setenv("XDG_CACHE_HOME", saved.c_str(), 1);
}
#endif

}  // namespace
}  // namespace sorvel::loudness
