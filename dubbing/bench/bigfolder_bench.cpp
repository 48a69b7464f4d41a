// sorvel2-bigfolder-bench [FILES] [RUNS]
//
// The longest time the main window's event loop stands still (the longest
// gap between the ticks of a 5 ms timer) when the folder list moves into a
// folder of FILES files (default 100,000) and until the file list shows them,
// and the time that takes; RUNS times (default 7). Baseline: the longest
// stall of the same loop with nothing to do over as long, measured after each
// run. Prints the medians; asserts nothing.
#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/services/filesystem.h"
#include "desktop/filelistbox.h"
#include "dubbing/bench/benchwindow.h"
#include "dubbing/folderlist.h"
#include "dubbing/mainwindow.h"
#include "tests/support/stallwatch.h"

namespace {

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int files = argc > 1 ? std::atoi(argv[1]) : 100000;
  const int runs = argc > 2 ? std::atoi(argv[2]) : 7;
  namespace fs = std::filesystem;
  const fs::path root = sorvel::dubbing::bench::NewBenchFolder(
      fs::temp_directory_path(), "sorvel2-bigfolder-bench", {"big", "small", "work"});
  if (root.empty()) return 1;
  for (int i = 0; i < files; ++i) {
    const std::string name = (root / "big" / ("Track " + std::to_string(i) + ".mp3")).string();
    const int fd = ::open(name.c_str(), O_CREAT | O_WRONLY, 0644);
    if (fd >= 0) ::close(fd);
  }
  sorvel::dubbing::bench::BenchWindow bench(root, (root / "work").string());
  sorvel::dubbing::Main& window = *bench.main;
  window.show();
  auto* dirs = window.findChild<sorvel::dubbing::FolderList*>(QStringLiteral("DirList"));
  auto* list = window.findChild<sorvel::ui::FileListBox*>(QStringLiteral("FileList"));

  // Baseline, interleaved with each run: the same event loop with nothing to
  // do for as long as the run took, the floor no window can go below.
  std::vector<double> stalls, shown, idle;
  for (int run = 0; run < runs; ++run) {
    dirs->setPath((root / "small").string());
    app.processEvents();
    const auto stall = sorvel::testing::WatchStall([&] { dirs->setPath((root / "big").string()); },
                                                   [&] { return list->fileCount() == files; });
    stalls.push_back(stall.longestMs);
    shown.push_back(stall.totalMs);
    idle.push_back(sorvel::testing::IdleStall(stall.totalMs).longestMs);
  }
  std::printf("the folder list moves into a folder of %d files, median of %d runs\n", files, runs);
  std::printf("  longest stall of the window  %8.1f ms\n", Median(stalls));
  std::printf("  until the files are shown    %8.1f ms\n", Median(shown));
  std::printf("  baseline: the idle loop's longest stall over as long  %8.1f ms\n", Median(idle));
  fs::remove_all(root);
  return 0;
}
