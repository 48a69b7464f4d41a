// How soon the scanner lets go of the songs it measures when it goes (a quit
// of the program). Prints figures, asserts nothing.
//
//   sorvel_stop_bench [rounds=5]
//
// Four workers measure four six-hour WAVs (sparse, costing no disk) for a
// second, then the scanner is destroyed: what is timed is that destruction.
// The baseline is what a quit waited for before the measure could be stopped:
// the rest of the longest song, estimated from the rate at which the same
// measure runs through a 60 s copy of the same sound, in the same rounds.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "core/loudness/measure.h"
#include "core/loudness/pooledscanner.h"

namespace {

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

// A 16-bit stereo 44.1 kHz WAV header for `dataBytes` of silence, the data
// left as a hole in the file.
void SparseWav(const std::string& path, std::uint32_t dataBytes) {
  auto le = [](std::ofstream& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write("RIFF", 4);
  le(out, dataBytes + 36, 4);
  out.write("WAVEfmt ", 8);
  le(out, 16, 4);
  le(out, 1, 2);
  le(out, 2, 2);
  le(out, 44100, 4);
  le(out, 44100 * 4, 4);
  le(out, 4, 2);
  le(out, 16, 2);
  out.write("data", 4);
  le(out, dataBytes, 4);
  out.close();
  std::filesystem::resize_file(path, 44 + static_cast<std::uintmax_t>(dataBytes));
}

}  // namespace

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  std::string folder = (fs::temp_directory_path() / "sorvel-stop-bench-XXXXXX").string();
  if (!mkdtemp(folder.data())) return 1;
  constexpr std::uint32_t kLong = 4000000000u;  // 6.3 hours
  constexpr std::uint32_t kShort = 60u * 44100 * 4;
  std::vector<std::string> songs;
  for (int i = 0; i < 4; ++i) {
    songs.push_back(folder + "/long" + std::to_string(i) + ".wav");
    SparseWav(songs.back(), kLong);
  }
  const std::string sample = folder + "/sample.wav";
  SparseWav(sample, kShort);

  std::vector<double> stopMs, waitS;
  for (int round = 0; round < rounds; ++round) {
    sorvel::loudness::PooledScanner::Options options;
    options.threads = 4;
    options.measure = [](const std::string& path, const std::atomic<bool>& stop) {
      return sorvel::loudness::MeasureSong(path, stop);
    };
    options.post = [](const std::function<void()>&) {};
    auto scanner = std::make_unique<sorvel::loudness::PooledScanner>(options);
    scanner->scan(songs);
    std::this_thread::sleep_for(std::chrono::seconds(1));
    auto start = Clock::now();
    scanner.reset();
    stopMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());

    start = Clock::now();
    sorvel::loudness::MeasureSong(sample);
    const double perByte = std::chrono::duration<double>(Clock::now() - start).count() / kShort;
    waitS.push_back(perByte * kLong - 1.0);  // the rest after the second it ran
  }
  std::printf("%d rounds; medians; 4 workers on four 6.3-hour WAVs for 1 s each round\n", rounds);
  std::printf("%-56s %9.1f ms  (slowest %.1f ms)\n", "scanner destroyed: the measures stopped",
              Median(stopMs), *std::max_element(stopMs.begin(), stopMs.end()));
  std::printf("%-56s %9.1f s\n", "baseline: the rest of a song measured to its end (est.)",
              Median(waitS));
  fs::remove_all(folder);
  return 0;
}
