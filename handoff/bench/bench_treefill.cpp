// Filling the folder tree with a folder of 10,000 subfolders (half of them
// holding a subfolder of their own), against a plain C++ baseline that lists
// the folder once and each child once. Prints the medians and their ratio.
#include <dirent.h>
#include <sys/stat.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "handoff/imltreeview.h"
#include "handoff/treefilesystem.h"
#include "tests/support/fakedesktop.h"
#include "tests/support/fakefolders.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kFolders = 10000;
constexpr int kRuns = 9;

double Ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The least any fill must do: list the folder, then list every child.
std::size_t Baseline(const std::string& folder) {
  std::size_t seen = 0;
  std::vector<std::string> children;
  if (DIR* dir = ::opendir(folder.c_str())) {
    while (const dirent* e = ::readdir(dir)) {
      if (e->d_name[0] != '.' && e->d_type == DT_DIR) children.push_back(folder + e->d_name + "/");
    }
    ::closedir(dir);
  }
  for (const std::string& child : children) {
    if (DIR* dir = ::opendir(child.c_str())) {
      while (const dirent* e = ::readdir(dir)) seen += e->d_name[0] != '.';
      ::closedir(dir);
    }
  }
  return children.size() + seen;
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QTemporaryDir temp;
  if (!temp.isValid()) return 1;
  const std::string root = temp.path().toStdString() + "/";
  const std::string big = root + "big/";
  ::mkdir(big.c_str(), 0755);
  for (int i = 0; i < kFolders; ++i) {
    const std::string child = big + "folder" + std::to_string(i);
    ::mkdir(child.c_str(), 0755);
    if (i % 2 == 0) ::mkdir((child + "/sub").c_str(), 0755);
  }

  sorvel::testing::FakeDesktop desktop;
  sorvel::testing::FakeFolders folders;
  sorvel::handoff::RealTreeFileSystem fs;

  std::vector<double> baseline, tree;
  Baseline(big);  // warm the caches for both
  for (int run = 0; run < kRuns; ++run) {
    const auto b0 = Clock::now();
    const std::size_t seen = Baseline(big);
    baseline.push_back(Ms(Clock::now() - b0));

    sorvel::handoff::imlTreeView view(desktop, folders, fs);
    view.resize(209, 281);
    view.show();
    view.setPath(root);  // reads the way down, not the big folder
    QTreeWidgetItem* node = view.node(big);
    if (!node || seen < kFolders) return 1;
    QApplication::processEvents();
    const auto t0 = Clock::now();
    node->setExpanded(true);        // the expansion: test, fill, insert
    QApplication::processEvents();  // and the view's layout of the new rows
    tree.push_back(Ms(Clock::now() - t0));
    if (node->childCount() != kFolders || !desktop.messages.empty()) {
      std::fprintf(stderr, "fill gave %d children\n", node->childCount());
      return 1;
    }
  }

  const double b = Median(baseline);
  const double t = Median(tree);
  std::printf("tree fill of %d subfolders, median of %d runs\n", kFolders, kRuns);
  std::printf("  baseline (list folder + each child): %8.2f ms\n", b);
  std::printf("  imlTreeView expansion with widgets:  %8.2f ms\n", t);
  std::printf("  ratio: %.2fx (goal <= 2x)\n", t / b);
  return 0;
}
