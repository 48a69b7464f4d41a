// A folder of 100,000 files shown in the file list both windows share: the
// longest time the window's event loop stands still (the longest gap between
// the ticks of a 5 ms timer) from setFolder() until the names are shown,
// against a list that reads the folder and makes an item of every name on the
// window's thread; and the name sort on its own against the comparison that
// lowers both names at every step. The stall's baseline is the floor: the
// longest stall of the idle loop over as long; rounds are interleaved.
// Prints medians; asserts nothing.
// Usage: bench_bigfolder [FILES]
#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/filelist.h"
#include "core/text.h"
#include "desktop/filelistbox.h"
#include "tests/support/stallwatch.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRuns = 7;

double Ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

template <typename Step>
double TimeOf(Step step) {
  const auto start = Clock::now();
  step();
  return Ms(Clock::now() - start);
}

template <typename Step>
double MedianOf(Step step) {
  std::vector<double> times;
  for (int run = 0; run < kRuns; ++run) {
    const auto start = Clock::now();
    step();
    times.push_back(Ms(Clock::now() - start));
  }
  return Median(times);
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  const int files = argc > 1 ? std::atoi(argv[1]) : 100000;
  QTemporaryDir dir;
  const std::string folder = dir.path().toStdString();
  // Mixed case and a shared prefix, as a music folder's names are.
  for (int i = 0; i < files; ++i) {
    const std::string name =
        folder + "/" + (i % 2 ? "Track " : "track ") + std::to_string((i * 7919) % files) + ".mp3";
    const int fd = ::open(name.c_str(), O_CREAT | O_WRONLY, 0644);
    if (fd >= 0) ::close(fd);
  }
  const std::vector<std::string> names = sorvel::ListFiles(sorvel::RealFileSystem(), folder, "*.*");

  // The two sorts in interleaved rounds, each from the same reversed list.
  std::vector<double> keyedTimes, loweringTimes;
  for (int run = 0; run < kRuns; ++run) {
    keyedTimes.push_back(TimeOf([&] {
      std::vector<std::string> copy = names;
      std::reverse(copy.begin(), copy.end());
      sorvel::text::SortNamesCaseless(copy);
    }));
    loweringTimes.push_back(TimeOf([&] {
      std::vector<std::string> copy = names;
      std::reverse(copy.begin(), copy.end());
      std::sort(copy.begin(), copy.end(), [](const std::string& a, const std::string& b) {
        const std::string la = sorvel::text::AsciiLower(a), lb = sorvel::text::AsciiLower(b);
        return la != lb ? la < lb : a < b;
      });
    }));
  }
  const double keyed = Median(keyedTimes);
  const double lowering = Median(loweringTimes);
  const double listing =
      MedianOf([&] { sorvel::ListFiles(sorvel::RealFileSystem(), folder, "*.*"); });

  sorvel::ui::FolderReaders folderReaders;
  sorvel::ui::FileListBox box(sorvel::RealFileSystem(), nullptr, folderReaders.run());
  box.resize(300, 400);
  box.show();
  // For comparison, the same folder read and made items of on the window's thread.
  QListWidget items;
  items.setUniformItemSizes(true);
  items.resize(300, 400);
  items.show();
  app.processEvents();
  // Interleaved rounds: the file list, the fill on the window's thread, and
  // the baseline, the idle loop's longest stall over as long as the file list
  // took (the floor no list can go below).
  std::vector<double> stalls, itemStalls, idleStalls;
  for (int run = 0; run < kRuns; ++run) {
    const auto stall = sorvel::testing::WatchStall([&] { box.setFolder(folder); },
                                                   [&] { return box.fileCount() == files; });
    stalls.push_back(stall.longestMs);
    box.setFolder(std::string());
    app.processEvents();
    itemStalls.push_back(sorvel::testing::WatchStall(
                             [&] {
                               QStringList shown;
                               for (const std::string& name :
                                    sorvel::ListFiles(sorvel::RealFileSystem(), folder, "*.*"))
                                 shown.append(QFile::decodeName(QByteArray::fromStdString(name)));
                               items.addItems(shown);
                             },
                             [&] { return items.count() == files; })
                             .longestMs);
    items.clear();
    app.processEvents();
    idleStalls.push_back(sorvel::testing::IdleStall(stall.totalMs).longestMs);
  }
  const double stall = Median(stalls);
  const double itemStall = Median(itemStalls);
  const double idleStall = Median(idleStalls);

  std::printf("a folder of %d files, median of %d runs\n", files, kRuns);
  std::printf("  name sort, each name lowered once     %8.1f ms\n", keyed);
  std::printf("  name sort, both lowered per compare   %8.1f ms  (%.2fx)\n", lowering,
              lowering / keyed);
  std::printf("  listing with the sort (ListFiles)     %8.1f ms\n", listing);
  std::printf("  longest stall, folder read to shown    %8.1f ms\n", stall);
  std::printf("  baseline: idle loop over as long      %8.1f ms  (the list: %.2fx the floor)\n",
              idleStall, stall / idleStall);
  std::printf("  for comparison, read and filled on the window's thread %8.1f ms\n", itemStall);
  return 0;
}
