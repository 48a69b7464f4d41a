#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/services/filesystem.h"
#include "dubbing/mainwindow.h"
#include "tests/support/fakedesktop.h"
#include "tests/support/fakefolders.h"

// For benchmarks: Sorvel2's main window on the real file system, its settings
// in `root` naming `workFolder`, with a desktop that answers nothing and no
// recording window; and a folder for the run.
namespace sorvel::dubbing::bench {

class NoRecording final : public RecordingLauncher {
 public:
  void open(MainWindowLink&) override {}
};

struct BenchWindow {
  testing::FakeDesktop desktop;
  NoRecording launcher;
  testing::FakeFolders folders;
  ui::FolderReaders folderReaders;
  std::unique_ptr<Main> main;

  BenchWindow(const std::filesystem::path& root, const std::string& workFolder) {
    desktop.facts.major = 2;
    {
      std::ofstream settings(root / "Sorvel2.ini", std::ios::binary);
      settings << "TempFolder = " << workFolder << "\r\n";
    }
    main = std::make_unique<Main>(
        Main::Services{desktop,
                       launcher,
                       folders,
                       RealFileSystem(),
                       (root / "Sorvel2.ini").string(),
                       [] {
                         return std::vector<Mount>{{"/dev/sda1", "/", "ext4"}};
                       },
                       [](QWidget&) {},
                       nullptr,
                       {},
                       {},
                       {},
                       folderReaders.run()});
    main->Form_Load();
  }
};

// A new folder "<name>-XXXXXX" under `base` holding the given subfolders, for
// one benchmark run; empty, with the reason printed, when it cannot be made.
inline std::filesystem::path NewBenchFolder(const std::filesystem::path& base,
                                            const std::string& name,
                                            const std::vector<std::string>& subfolders) {
  std::string pattern = (base / (name + "-XXXXXX")).string();
  if (!mkdtemp(pattern.data())) {
    std::perror("mkdtemp");
    return {};
  }
  std::filesystem::path root(pattern);
  for (const std::string& sub : subfolders) std::filesystem::create_directories(root / sub);
  return root;
}

}  // namespace sorvel::dubbing::bench
