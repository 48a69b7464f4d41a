// sorvel2-add-bench [MEGABYTES] [ROUNDS] [FOLDER]
//
// Times adding a play list of 99 songs of MEGABYTES each (default 4, a
// 4-minute MP3) through the main window's add path (each copied into the work
// folder, synced to disk, renamed into place, the folder synced, the record of
// copies written, and the entry added); CopyFileWithReport alone on the same
// songs; and the baseline, `cp` of the 99 songs into a folder and `sync` of
// the 99 copies and the folder, so that both sides end with the songs on disk.
// ROUNDS (default 5) rounds, the three in a different order in each. Prints
// every round, the medians and each against the baseline.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QApplication>

#include "core/fileops.h"
#include "core/services/filesystem.h"
#include "desktop/filelistbox.h"
#include "dubbing/bench/benchwindow.h"
#include "dubbing/folderlist.h"
#include "dubbing/mainwindow.h"

namespace {

using Clock = std::chrono::steady_clock;

// The steady clock does not jump when the system time is set, so differences are true durations.
double Seconds(Clock::time_point from) {
  return std::chrono::duration<double>(Clock::now() - from).count();
}

// Takes a copy, so sorting leaves the caller's values in run order. An even count averages the
// middle two: 1, 2, 4, 9 gives 3.
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Runs the command line through the shell; true when it succeeded.
bool RunShell(const std::string& line) {
  const char* argv[] = {"sh", "-c", line.c_str(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "sh", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
    return false;
  }
  int status = 0;
  return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Fills the file with pseudo-random words, which hardly compress, so a compressing file system
// cannot shorten the writes. The fixed seed gives the same bytes each time. A block is 131,072
// words of 8 bytes, or 1 MiB.
bool WriteSong(const std::string& path, std::size_t megabytes) {
  std::ofstream out(path, std::ios::binary);
  std::mt19937_64 random(20240601);
  std::vector<std::uint64_t> block(1 << 17);  // 1 MiB
  for (std::size_t i = 0; i < megabytes; ++i) {
    for (auto& word : block) word = random();
    out.write(reinterpret_cast<const char*>(block.data()),
              static_cast<std::streamsize>(block.size() * sizeof(block[0])));
  }
  // A failed write leaves the stream in its failed state, so one check covers all the blocks.
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const std::size_t megabytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 4;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
  constexpr int kSongs = 99;
  namespace fs = std::filesystem;
  const fs::path base = argc > 3 ? fs::path(argv[3]) : fs::temp_directory_path();

  const fs::path root = sorvel::dubbing::bench::NewBenchFolder(base, "sorvel2-add-bench",
                                                               {"songs", "work", "cp", "direct"});
  if (root.empty()) return 1;
  std::vector<std::string> songs;
  for (int i = 1; i <= kSongs; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "%02d song.mp3", i);
    songs.push_back((root / "songs" / name).string());
    if (!WriteSong(songs.back(), megabytes)) {
      std::fprintf(stderr, "cannot write %s\n", songs.back().c_str());
      return 1;
    }
  }
  const std::string work = (root / "work").string();
  sorvel::dubbing::bench::BenchWindow bench(root, work);
  sorvel::dubbing::Main& window = *bench.main;
  sorvel::testing::FakeDesktop& desktop = bench.desktop;
  window.findChild<sorvel::dubbing::FolderList*>(QStringLiteral("DirList"))
      ->setPath((root / "songs").string());
  auto* files = window.findChild<sorvel::ui::FileListBox*>(QStringLiteral("FileList"));
  auto* add = window.findChild<QAbstractButton*>(QStringLiteral("btnADD"));
  auto* remove = window.findChild<QAbstractButton*>(QStringLiteral("btnDEL"));
  if (files->fileCount() != kSongs) {
    std::fprintf(stderr, "the file list shows %d songs\n", files->fileCount());
    return 1;
  }

  const std::string cpDir = (root / "cp").string();
  const std::string baseline = "cp -f '" + (root / "songs").string() + "'/*.mp3 '" + cpDir +
                               "'/ && sync '" + cpDir + "'/*.mp3 '" + cpDir + "'";
  auto runBaseline = [&] {
    const auto start = Clock::now();
    if (!RunShell(baseline)) return -1.0;
    const double took = Seconds(start);
    for (const auto& entry : fs::directory_iterator(cpDir)) fs::remove(entry.path());
    return took;
  };
  auto runAdd = [&] {
    const auto start = Clock::now();
    for (int i = 0; i < kSongs; ++i) {
      files->selectIndex(i);
      add->click();
    }
    const double took = Seconds(start);
    if (window.playList().count() != kSongs || !desktop.messages.empty()) return -1.0;
    // Removing each entry deletes its copy, so every round writes new files.
    while (window.playList().count() > 0) {
      const_cast<sorvel::PlayList&>(window.playList()).select(0);
      remove->click();
    }
    return took;
  };
  auto runCopy = [&] {
    const auto start = Clock::now();
    for (const std::string& song : songs) {
      const std::string target = (root / "direct" / fs::path(song).filename()).string();
      if (sorvel::CopyFileWithReport(song, target, desktop, sorvel::RealFileSystem()) != 0) {
        return -1.0;
      }
    }
    const double took = Seconds(start);
    for (const auto& entry : fs::directory_iterator(root / "direct")) fs::remove(entry.path());
    return took;
  };

  std::vector<double> cpTimes, addTimes, copyTimes;
  std::printf("%d songs of %zu MB in %s\n", kSongs, megabytes, root.c_str());
  std::printf("%5s %12s %10s %10s\n", "round", "baseline s", "add s", "copy s");
  for (int round = 0; round < rounds; ++round) {
    double took[3] = {};
    for (int k = 0; k < 3; ++k) {
      const int which = (k + round) % 3;  // each order in turn
      took[which] = which == 0 ? runBaseline() : which == 1 ? runAdd() : runCopy();
      if (took[which] < 0) {
        std::fprintf(stderr, "%s failed\n",
                     which == 0   ? "cp"
                     : which == 1 ? "the add"
                                  : "the copy");
        return 1;
      }
    }
    cpTimes.push_back(took[0]);
    addTimes.push_back(took[1]);
    copyTimes.push_back(took[2]);
    std::printf("%5d %12.3f %10.3f %10.3f\n", round + 1, took[0], took[1], took[2]);
  }

  const double cp = Median(cpTimes), added = Median(addTimes), copied = Median(copyTimes);
  const double total = static_cast<double>(megabytes * kSongs);
  std::printf("median baseline (cp + sync)  %.3f s  %7.1f MB/s\n", cp, total / cp);
  std::printf("median add                   %.3f s  %7.1f MB/s  time against the baseline %.2fx\n",
              added, total / added, added / cp);
  std::printf("median CopyFileWithReport    %.3f s  %7.1f MB/s  time against the baseline %.2fx\n",
              copied, total / copied, copied / cp);
  fs::remove_all(root);
  return 0;
}
