// sorvel2-bigfolder-bench [FILES] [RUNS]
//
// The longest time the main window's event loop stands still (the longest
// gap between the ticks of a 5 ms timer) when the folder list moves into a
// folder of FILES files (default 100,000) and until the file list shows them,
// and the time that takes; RUNS times (default 7). Prints the medians;
// asserts nothing.
#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/services/filesystem.h"
#include "desktop/filelistbox.h"
#include "dubbing/folderlist.h"
#include "dubbing/mainwindow.h"
#include "tests/support/fakedesktop.h"
#include "tests/support/fakefolders.h"

namespace {

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

class NoRecording final : public sorvel::dubbing::RecordingLauncher {
 public:
  void open(sorvel::dubbing::MainWindowLink&) override {}
};

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int files = argc > 1 ? std::atoi(argv[1]) : 100000;
  const int runs = argc > 2 ? std::atoi(argv[2]) : 7;
  namespace fs = std::filesystem;
  std::string pattern = (fs::temp_directory_path() / "sorvel2-bigfolder-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    std::perror("mkdtemp");
    return 1;
  }
  const fs::path root(pattern);
  fs::create_directories(root / "big");
  fs::create_directories(root / "small");
  fs::create_directories(root / "work");
  for (int i = 0; i < files; ++i) {
    const std::string name = (root / "big" / ("Track " + std::to_string(i) + ".mp3")).string();
    const int fd = ::open(name.c_str(), O_CREAT | O_WRONLY, 0644);
    if (fd >= 0) ::close(fd);
  }
  {
    std::ofstream settings(root / "Sorvel2.ini", std::ios::binary);
    settings << "TempFolder = " << (root / "work").string() << "\r\n";
  }

  sorvel::testing::FakeDesktop desktop;
  desktop.facts.major = 2;
  NoRecording launcher;
  sorvel::testing::FakeFolders folders;
  sorvel::dubbing::Main window({desktop,
                                launcher,
                                folders,
                                sorvel::RealFileSystem(),
                                (root / "Sorvel2.ini").string(),
                                [] {
                                  return std::vector<sorvel::Mount>{{"/dev/sda1", "/", "ext4"}};
                                },
                                [](QWidget&) {},
                                nullptr,
                                {},
                                {}});
  window.Form_Load();
  window.show();
  auto* dirs = window.findChild<sorvel::dubbing::FolderList*>(QStringLiteral("DirList"));
  auto* list = window.findChild<sorvel::ui::FileListBox*>(QStringLiteral("FileList"));

  std::vector<double> stalls, shown;
  for (int run = 0; run < runs; ++run) {
    dirs->setPath((root / "small").string());
    app.processEvents();
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0, longest = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&] {
      longest = std::max(longest, clock.elapsed() - last);
      last = clock.elapsed();
    });
    tick.start(5);
    app.processEvents();
    last = clock.elapsed();
    dirs->setPath((root / "big").string());
    while (list->fileCount() != files) app.processEvents(QEventLoop::WaitForMoreEvents, 5);
    app.processEvents();  // the first paint of both lists
    longest = std::max(longest, clock.elapsed() - last);
    stalls.push_back(static_cast<double>(longest));
    shown.push_back(static_cast<double>(clock.elapsed()));
  }
  std::printf("the folder list moves into a folder of %d files, median of %d runs\n", files, runs);
  std::printf("  longest stall of the window  %8.1f ms\n", Median(stalls));
  std::printf("  until the files are shown    %8.1f ms\n", Median(shown));
  fs::remove_all(root);
  return 0;
}
