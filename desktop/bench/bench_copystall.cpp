// A big work copy (2 GB unless told) and the window's event loop: the
// longest gap between the ticks of a 5 ms timer while the copy runs, once
// with the copy on the event loop's own thread (how an add copied before) and
// once through CopyWithProgress (a worker thread, the dialog after a moment).
// Prints the copy times and the longest gaps; asserts nothing.
// Usage: bench_copystall [MEGABYTES]
#include <QApplication>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "core/services/filesystem.h"
#include "desktop/copyprogress.h"
#include "tests/support/stallwatch.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  const long megabytes = argc > 1 ? std::atol(argv[1]) : 2048;
  QTemporaryDir dir;
  const std::string source = dir.filePath(QStringLiteral("song.wav")).toStdString();
  {
    std::ofstream out(source, std::ios::binary);
    std::string block(1 << 20, '\0');
    for (long i = 0; i < megabytes; ++i) {
      block[static_cast<std::size_t>(i % (1 << 20))] = static_cast<char>(i);
      out.write(block.data(), static_cast<std::streamsize>(block.size()));
    }
  }
  sorvel::FileSystem& fs = sorvel::RealFileSystem();
  const auto target = [&](const char* name) {
    return dir.filePath(QLatin1String(name)).toStdString();
  };

  // Each way twice, in the order A B B A: a copy's writing back to the disk
  // slows the one after it.
  std::printf("a work copy of %ld MB; the order A B B A\n", megabytes);
  int n = 0;
  for (const bool worker : {false, true, true, false}) {
    const std::string to = target(("copy" + std::to_string(n++) + ".wav").c_str());
    const auto stall = sorvel::testing::WatchStall(
        [&] {
          if (!worker) {
            (void)fs.copyFile(source, to, sorvel::FileSystem::AtTarget::Keep);
            return;
          }
          sorvel::ui::CopyWithProgress(nullptr, QStringLiteral("song.wav"),
                                       [&](const sorvel::FileSystem::CopyProgress& progress) {
                                         (void)fs.copyFileWithProgress(
                                             source, to, sorvel::FileSystem::AtTarget::Keep,
                                             progress);
                                       });
        },
        [] { return true; });
    std::printf("  %-34s copy %8.0f ms   longest stall %8.0f ms\n",
                worker ? "on a worker, with the dialog" : "on the event loop's thread",
                stall.totalMs, stall.longestMs);
    std::remove(to.c_str());
  }
  return 0;
}
