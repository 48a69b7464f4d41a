#pragma once

#include <cerrno>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "handoff/treefilesystem.h"

// An in-memory folder tree for the folder tree control: folders by key (path
// ending with "/"), listings that fail or break off on demand, volumes that
// are not fixed disks, and a count of every read.
namespace sorvel::handoff::testing {

class FakeTreeFileSystem : public TreeFileSystem {
 public:
  std::string label = "/";
  // Folder key -> subfolder names, in listing order.
  std::map<std::string, std::vector<std::string>> folders{{"/", {}}};
  // Every read of that folder fails with this error (no medium, no permission).
  std::map<std::string, TreeError> failing;
  // The listing of that folder gives this many names, then fails with EIO.
  std::map<std::string, std::size_t> breaksAfter;
  // Mount points ("/media/stick/") of volumes that are not fixed disks.
  std::vector<std::string> removable;

  mutable std::map<std::string, int> lists, probes, tests;

  // Adds the folder and every missing ancestor: add("/music/live").
  void add(const std::string& path) {
    std::string key = "/";
    std::size_t start = 1;
    while (start < path.size()) {
      std::size_t end = path.find('/', start);
      if (end == std::string::npos) end = path.size();
      const std::string name = path.substr(start, end - start);
      const std::string child = key + name + "/";
      if (!folders.count(child)) {
        folders[key].push_back(name);
        folders[child];
      }
      key = child;
      start = end + 1;
    }
  }
  // Removes the folder (key) and its subtree, and its name from its parent.
  void remove(const std::string& key) {
    for (auto it = folders.begin(); it != folders.end();) {
      it = it->first.rfind(key, 0) == 0 ? folders.erase(it) : std::next(it);
    }
    const std::size_t cut = key.find_last_of('/', key.size() - 2);
    auto& siblings = folders[key.substr(0, cut + 1)];
    const std::string name = key.substr(cut + 1, key.size() - cut - 2);
    std::erase(siblings, name);
  }
  int readsOf(const std::string& key) const { return lists[key] + probes[key]; }

  std::vector<std::string> listSubfolders(const std::string& folder, TreeError& error) override {
    ++lists[folder];
    error = check(folder);
    if (error.failed()) return {};
    std::vector<std::string> names = folders.at(folder);
    const auto brk = breaksAfter.find(folder);
    if (brk != breaksAfter.end() && brk->second < names.size()) {
      names.resize(brk->second);
      error = Error(EIO);
    }
    return names;
  }
  bool hasSubfolders(const std::string& folder, TreeError& error) override {
    ++probes[folder];
    error = check(folder);
    return !error.failed() && !folders.at(folder).empty();
  }
  TreeError testList(const std::string& folder) override {
    ++tests[folder];
    return check(folder);
  }
  bool isFixedVolume(const std::string& path) override {
    for (const std::string& mount : removable) {
      if (path.rfind(mount, 0) == 0) return false;
    }
    return true;
  }
  std::string rootLabel() override { return label; }

  static TreeError Error(int code) { return {code, std::strerror(code)}; }

 private:
  TreeError check(const std::string& folder) const {
    const auto fail = failing.find(folder);
    if (fail != failing.end()) return fail->second;
    if (!folders.count(folder)) return Error(ENOENT);
    return {};
  }
};

}  // namespace sorvel::handoff::testing
