// A folder of 100,000 files shown in the file list both windows share: how
// long the window's event loop stands still while the list fills (the fill
// runs on it), and the name sort on its own against the comparison that
// lowers both names at every step. Prints medians; asserts nothing.
// Usage: bench_bigfolder [FILES]
#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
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

  const double keyed = MedianOf([&] {
    std::vector<std::string> copy = names;
    std::reverse(copy.begin(), copy.end());
    sorvel::text::SortNamesCaseless(copy);
  });
  const double lowering = MedianOf([&] {
    std::vector<std::string> copy = names;
    std::reverse(copy.begin(), copy.end());
    std::sort(copy.begin(), copy.end(), [](const std::string& a, const std::string& b) {
      const std::string la = sorvel::text::AsciiLower(a), lb = sorvel::text::AsciiLower(b);
      return la != lb ? la < lb : a < b;
    });
  });
  const double listing =
      MedianOf([&] { sorvel::ListFiles(sorvel::RealFileSystem(), folder, "*.*"); });

  sorvel::ui::FileListBox box(sorvel::RealFileSystem());
  box.resize(300, 400);
  box.show();
  app.processEvents();
  const double stall = MedianOf([&] {
    box.setFolder(folder);
    app.processEvents();  // the first paint of the filled list belongs to the stall
    box.setFolder(std::string());
    app.processEvents();
  });

  std::printf("a folder of %d files, median of %d runs\n", files, kRuns);
  std::printf("  name sort, each name lowered once     %8.1f ms\n", keyed);
  std::printf("  name sort, both lowered per compare   %8.1f ms  (%.2fx)\n", lowering,
              lowering / keyed);
  std::printf("  listing with the sort (ListFiles)     %8.1f ms\n", listing);
  std::printf("  file list fill and paint (the stall)  %8.1f ms\n", stall);
  return 0;
}
