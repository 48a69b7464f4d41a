// sorvel2-add-bench [MEGABYTES] [RUNS] [FOLDER]
//
// Times adding one song of MEGABYTES (default 200) through the main window's
// add path (the copy into the work folder and the new entry), CopyFileWithReport
// alone, and `cp` of the same file into the same folder, RUNS times each
// (default 7), interleaved so that all three see the same page cache. Prints
// every run, the medians, and the speed of each against cp.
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

// POSIX leaves it to the program to declare this variable; RunCp passes it on so that cp inherits
// the environment.
extern char** environ;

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

// Finds cp through PATH and waits for it to end, so the measured time includes starting the
// process. A start that fails, a nonzero exit code or death by a signal all give false.
bool RunCp(const std::string& source, const std::string& target) {
  const char* argv[] = {"cp", source.c_str(), target.c_str(), nullptr};
  pid_t pid = 0;
  if (posix_spawnp(&pid, "cp", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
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
  // Has to come before QApplication, which picks its platform plugin when constructed. A value
  // already set is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const std::size_t megabytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 200;
  const int runs = argc > 2 ? std::atoi(argv[2]) : 7;
  namespace fs = std::filesystem;
  const fs::path base = argc > 3 ? fs::path(argv[3]) : fs::temp_directory_path();

  // The source and both kinds of copy live under one root, so FOLDER decides which file system is
  // measured.
  const fs::path root =
      sorvel::dubbing::bench::NewBenchFolder(base, "sorvel2-add-bench", {"songs", "work", "cp"});
  if (root.empty()) return 1;
  const std::string song = (root / "songs" / "long song.mp3").string();
  const std::string work = (root / "work").string();
  if (!WriteSong(song, megabytes)) {
    std::fprintf(stderr, "cannot write %s\n", song.c_str());
    return 1;
  }
  sorvel::dubbing::bench::BenchWindow bench(root, work);
  sorvel::dubbing::Main& window = *bench.main;
  sorvel::testing::FakeDesktop& desktop = bench.desktop;
  // This folder holds only the one song, so index 0 in the file list selects it in each run.
  window.findChild<sorvel::dubbing::FolderList*>(QStringLiteral("DirList"))
      ->setPath((root / "songs").string());
  auto* files = window.findChild<sorvel::ui::FileListBox*>(QStringLiteral("FileList"));
  auto* add = window.findChild<QAbstractButton*>(QStringLiteral("btnADD"));
  auto* remove = window.findChild<QAbstractButton*>(QStringLiteral("btnDEL"));

  std::vector<double> cpTimes, addTimes, copyTimes;
  const std::string cpTarget = (root / "cp" / "long song.mp3").string();
  const std::string copyTarget = (root / "work" / "direct.mp3").string();
  std::printf("song %zu MB in %s\n", megabytes, root.c_str());
  std::printf("%4s %10s %10s %10s\n", "run", "cp s", "add s", "copy s");
  for (int run = 0; run < runs; ++run) {
    auto start = Clock::now();
    if (!RunCp(song, cpTarget)) {
      std::fprintf(stderr, "cp failed\n");
      return 1;
    }
    cpTimes.push_back(Seconds(start));
    // Removed after the time is taken, so the next cp creates a new file instead of overwriting
    // one.
    fs::remove(cpTarget);

    // Selecting comes before the clock starts, so only the click and what it sets off are timed.
    files->selectIndex(0);
    start = Clock::now();
    add->click();
    addTimes.push_back(Seconds(start));
    // The list is emptied at the end of each run, so exactly one entry must be there now. A
    // message on the desktop also counts as a failed add.
    if (window.playList().count() != 1 || !desktop.messages.empty()) {
      std::fprintf(stderr, "the add did not go through\n");
      return 1;
    }
    // playList() gives const access, and the entry has to be selected before the remove button is
    // clicked.
    const_cast<sorvel::PlayList&>(window.playList()).select(0);
    remove->click();  // deletes the copy, so every run writes a new file

    start = Clock::now();
    if (sorvel::CopyFileWithReport(song, copyTarget, desktop, sorvel::RealFileSystem()) != 0)
      return 1;
    copyTimes.push_back(Seconds(start));
    fs::remove(copyTarget);

    std::printf("%4d %10.3f %10.3f %10.3f\n", run + 1, cpTimes.back(), addTimes.back(),
                copyTimes.back());
  }

  const double cp = Median(cpTimes), added = Median(addTimes), copied = Median(copyTimes);
  // Megabytes per second, with the 1 MiB blocks of WriteSong as the unit: 200 in 0.5 s gives 400.
  auto rate = [&](double seconds) { return static_cast<double>(megabytes) / seconds; };
  std::printf("median cp   %.3f s  %7.1f MB/s\n", cp, rate(cp));
  // The ratio is cp's time over the other time, so above 1 means faster than cp: 0.20 s against
  // 0.25 s prints 0.80x.
  std::printf("median add  %.3f s  %7.1f MB/s  speed against cp %.2fx\n", added, rate(added),
              cp / added);
  std::printf("median copy %.3f s  %7.1f MB/s  speed against cp %.2fx\n", copied, rate(copied),
              cp / copied);
  fs::remove_all(root);
  return 0;
}
