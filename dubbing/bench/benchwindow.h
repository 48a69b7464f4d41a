#pragma once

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
// recording window.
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

}  // namespace sorvel::dubbing::bench
