// What a large loudness cache costs at the start, against reading it whole
// (what a start did before the cache was bounded). Prints figures, asserts
// nothing.
//
//   sorvel_cache_bench [rounds=5] [hugeGiB=2]  (whole GiB)
//
// A cache of kMaxCacheBytes (the largest read) is loaded in pieces; a sparse
// one of hugeGiB is set aside unread. The baseline reads each whole with
// FileSystem::readFile and parses it. Rounds interleave the two sides, on the
// same files, which stay in the page cache.

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/loudness/cache.h"

namespace {

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;
}

}  // namespace

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  using sorvel::loudness::LoudnessCache;
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  const double hugeGiB = argc > 2 ? std::atof(argv[2]) : 2;
  std::string folder = (fs::temp_directory_path() / "sorvel-cache-bench-XXXXXX").string();
  if (!mkdtemp(folder.data())) return 1;
  sorvel::FileSystem& disk = sorvel::RealFileSystem();

  // Full: as many songs as fit under the limit.
  LoudnessCache full;
  for (int i = 0; i < 100000; ++i) {
    full.store("/home/user/Music/Artist " + std::to_string(i / 12) + "/Album/" +
                   std::to_string(i % 12 + 1) + " A song with a fairly long title.mp3",
               {5000000u + static_cast<unsigned>(i), 1700000000000000000LL + i},
               {true, -14.25, -0.5, 61.7, 245.026, -11.5});
  }
  const std::string fullPath = folder + "/full.cache";
  if (!full.Save(disk, fullPath)) return 1;
  const auto fullBytes = fs::file_size(fullPath);

  std::vector<double> loadFull, wholeFull, setAside;
  for (int round = 0; round < rounds; ++round) {
    auto start = Clock::now();
    const std::size_t loaded = LoudnessCache::Load(disk, fullPath).size();
    loadFull.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    start = Clock::now();
    const std::size_t parsed = LoudnessCache::Parse(*disk.readFile(fullPath)).size();
    wholeFull.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    if (loaded != parsed) std::fprintf(stderr, "the two sides read different caches\n");

    // A fresh huge file each round: Load moves it aside.
    const std::string hugePath = folder + "/huge.cache";
    fs::copy_file(fullPath, hugePath, fs::copy_options::overwrite_existing);
    fs::resize_file(hugePath, static_cast<std::uintmax_t>(hugeGiB * (1ULL << 30)));
    start = Clock::now();
    LoudnessCache::Load(disk, hugePath);
    setAside.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    for (const auto& entry : fs::directory_iterator(folder)) {
      if (entry.path().filename().string().find("too-large") != std::string::npos) {
        fs::remove(entry.path());
      }
    }
  }
  const double peakBounded = PeakMegabytes();

  std::printf("%d rounds; medians\n", rounds);
  std::printf("%-52s %9.1f ms\n",
              ("cache of " + std::to_string(fullBytes) + " bytes, Load").c_str(), Median(loadFull));
  std::printf("%-52s %9.1f ms\n", "same cache, readFile whole + Parse (baseline)",
              Median(wholeFull));
  std::printf(
      "%-52s %9.3f ms  (peak memory so far %.0f MB)\n",
      ("sparse cache of " + std::to_string(static_cast<int>(hugeGiB)) + " GiB, Load (set aside)")
          .c_str(),
      Median(setAside), peakBounded);

  // The baseline on the huge file, once: it takes the file's size in memory.
  const std::string hugePath = folder + "/huge.cache";
  fs::copy_file(fullPath, hugePath, fs::copy_options::overwrite_existing);
  fs::resize_file(hugePath, static_cast<std::uintmax_t>(hugeGiB * (1ULL << 30)));
  const auto start = Clock::now();
  const auto bytes = disk.readFile(hugePath);
  const std::size_t parsed = bytes ? LoudnessCache::Parse(*bytes).size() : 0;
  std::printf("%-52s %9.1f ms  (peak memory %.0f MB, %zu songs)\n",
              "same sparse cache, readFile whole + Parse (baseline, once)",
              std::chrono::duration<double, std::milli>(Clock::now() - start).count(),
              PeakMegabytes(), parsed);
  fs::remove_all(folder);
  return 0;
}
