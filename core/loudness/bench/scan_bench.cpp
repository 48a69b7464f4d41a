// Times the loudness scan of a play list against ffmpeg's own loudness filter
// over the same files at equal parallelism: one ffmpeg after another against
// the scanner's one thread, four ffmpeg at a time (xargs -P 4) against its
// four threads. The four runs take turns in each round, in a different order
// each time. Prints medians, asserts nothing.
//
//   sorvel_loudness_bench [songs=99] [minutes=4] [rounds=3]
//
// The songs are MP3s (192 kbit/s, as lame makes them), three distinct ones
// linked under as many names as asked for: what is timed is decoding and
// measuring, which the file's name does not change.

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "core/loudness/measure.h"
#include "core/loudness/pooledscanner.h"

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

bool Run(const std::string& command) {
  return std::system(command.c_str()) == 0;
}

// Scans every path with `threads` workers, no cache; wall time in seconds.
double Scan(const std::vector<std::string>& paths, int threads) {
  std::mutex mutex;
  std::condition_variable wake;
  std::vector<std::function<void()>> posted;
  sorvel::loudness::PooledScanner::Options options;
  options.threads = threads;
  options.measure = [](const std::string& path, const std::atomic<bool>& stop) {
    return sorvel::loudness::MeasureSong(path, stop);
  };
  options.post = [&](std::function<void()> f) {
    std::lock_guard lock(mutex);
    posted.push_back(std::move(f));
    wake.notify_all();
  };
  const auto start = Clock::now();
  sorvel::loudness::PooledScanner scanner(options);
  scanner.scan(paths);
  while (scanner.progress().busy()) {
    std::vector<std::function<void()>> batch;
    {
      std::unique_lock lock(mutex);
      wake.wait(lock, [&] { return !posted.empty(); });
      batch.swap(posted);
    }
    for (auto& f : batch) f();
  }
  return Seconds(Clock::now() - start);
}

}  // namespace

int main(int argc, char** argv) {
  const int songs = argc > 1 ? std::atoi(argv[1]) : 99;
  const double minutes = argc > 2 ? std::atof(argv[2]) : 4;
  const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;
  namespace fs = std::filesystem;

  std::string folder = (fs::temp_directory_path() / "sorvel-loudness-bench-XXXXXX").string();
  if (!mkdtemp(folder.data())) return 1;
  const std::string seconds = std::to_string(minutes * 60);
  const char* kinds[] = {"pinknoise vol 0.4", "brownnoise vol 0.5 synth sine amod 2 40",
                         "sine 220 vol 0.3 synth pinknoise mix"};
  std::vector<std::string> distinct;
  for (int i = 0; i < 3; ++i) {
    const std::string mp3 = folder + "/song" + std::to_string(i) + ".mp3";
    if (!Run("sox -n -r 44100 -c 2 -b 16 -t wav - synth " + seconds + " " + kinds[i] +
             " | lame --quiet -b 192 --cbr - " + mp3)) {
      std::fprintf(stderr, "cannot make the songs (sox, lame)\n");
      return 1;
    }
    distinct.push_back(mp3);
  }
  std::vector<std::string> paths;
  for (int i = 0; i < songs; ++i) {
    const std::string name = folder + "/" + std::to_string(i + 1) + ".mp3";
    fs::create_hard_link(distinct[static_cast<std::size_t>(i % 3)], name);
    paths.push_back(name);
  }
  // Read once, so that every contender finds the files in memory.
  for (const auto& p : distinct) Run("cat " + p + " > /dev/null");

  std::printf("%d songs of %.1f min (MP3 192 kbit/s), %d round(s), %u cores\n", songs, minutes,
              rounds, std::thread::hardware_concurrency());
  // The list of paths for xargs, one a line.
  const std::string list = folder + "/paths.txt";
  {
    std::FILE* out = std::fopen(list.c_str(), "w");
    if (!out) return 1;
    for (const std::string& path : paths) std::fprintf(out, "%s\n", path.c_str());
    std::fclose(out);
  }
  auto ffmpeg = [&](int parallel) {
    const auto start = Clock::now();
    Run("xargs -P " + std::to_string(parallel) +
        " -I{} ffmpeg -nostdin -hide_banner -nostats -i {}" +
        " -af ebur128=peak=true -f null - < " + list + " > /dev/null 2>&1");
    return Seconds(Clock::now() - start);
  };
  std::vector<double> times[4];  // ffmpeg 1, scanner 1, ffmpeg 4, scanner 4
  for (int round = 0; round < rounds; ++round) {
    for (int k = 0; k < 4; ++k) {
      const int which = (k + round) % 4;
      const double took = which == 0   ? ffmpeg(1)
                          : which == 1 ? Scan(paths, 1)
                          : which == 2 ? ffmpeg(4)
                                       : Scan(paths, 4);
      times[which].push_back(took);
    }
  }
  const double ffmpeg1 = Median(times[0]), ours1 = Median(times[1]);
  const double ffmpeg4 = Median(times[2]), ours4 = Median(times[3]);
  std::printf("%-44s %8.2f s  (baseline)\n", "ffmpeg -af ebur128=peak=true, one at a time",
              ffmpeg1);
  std::printf("%-44s %8.2f s  %.2fx as fast\n", "scanner, 1 thread", ours1, ffmpeg1 / ours1);
  std::printf("%-44s %8.2f s  (baseline)\n", "ffmpeg, four at a time", ffmpeg4);
  std::printf("%-44s %8.2f s  %.2fx as fast\n", "scanner, 4 threads", ours4, ffmpeg4 / ours4);

  fs::remove_all(folder);
  return 0;
}
