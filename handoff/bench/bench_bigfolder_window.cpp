// The longest time Sorvel3's main window stands still (the longest gap between
// the ticks of a 5 ms timer) when the folder tree moves into a folder of
// FILES files (default 100,000) and until the file list shows them, and the
// time that takes. Baseline: the longest stall of the same loop with nothing
// to do over as long, measured after each run. Prints the medians of RUNS
// (default 7); asserts nothing.
// Usage: bench_bigfolder_window [FILES] [RUNS]
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/services/filesystem.h"
#include "desktop/filelistbox.h"
#include "handoff/imltreeview.h"
#include "handoff/mainwindow.h"
#include "handoff/treefilesystem.h"
#include "tests/support/fakedesktop.h"
#include "tests/support/fakefolders.h"
#include "tests/support/stallwatch.h"

namespace {

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char* argv[]) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int files = argc > 1 ? std::atoi(argv[1]) : 100000;
  const int runs = argc > 2 ? std::atoi(argv[2]) : 7;
  QTemporaryDir dir;
  const std::string root = dir.path().toStdString();
  const std::string big = root + "/big", small = root + "/small";
  ::mkdir(big.c_str(), 0755);
  ::mkdir(small.c_str(), 0755);
  for (int i = 0; i < files; ++i) {
    const std::string name = big + "/Track " + std::to_string(i) + ".mp3";
    const int fd = ::open(name.c_str(), O_CREAT | O_WRONLY, 0644);
    if (fd >= 0) ::close(fd);
  }

  sorvel::testing::FakeDesktop desktop;
  sorvel::testing::FakeFolders folders;
  sorvel::handoff::RealTreeFileSystem tree;
  sorvel::ui::FolderReaders folderReaders;
  sorvel::handoff::Main window(
      sorvel::handoff::Main::Services{desktop, folders, tree, sorvel::RealFileSystem(),
                                      [](QWidget*) {}, nullptr, folderReaders.run()});
  window.show();
  app.processEvents();

  // Baseline, interleaved with each run: the same event loop with nothing to
  // do for as long as the run took, the floor no window can go below.
  std::vector<double> stalls, shown, idle;
  for (int run = 0; run < runs; ++run) {
    window.dirList()->setPath(small);
    app.processEvents();
    const auto stall =
        sorvel::testing::WatchStall([&] { window.dirList()->setPath(big); },
                                    [&] { return window.fileList()->fileCount() == files; });
    stalls.push_back(stall.longestMs);
    shown.push_back(stall.totalMs);
    idle.push_back(sorvel::testing::IdleStall(stall.totalMs).longestMs);
  }
  std::printf("the folder tree moves into a folder of %d files, median of %d runs\n", files, runs);
  std::printf("  longest stall of the window  %8.1f ms\n", Median(stalls));
  std::printf("  until the files are shown    %8.1f ms\n", Median(shown));
  std::printf("  baseline: the idle loop's longest stall over as long  %8.1f ms\n", Median(idle));
  return 0;
}
