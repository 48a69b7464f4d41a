#include "handoff/treefilesystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "core/services/filesystem.h"
#include "core/text.h"
#include "core/volumes.h"

namespace sorvel::handoff {

namespace {

class Dir {
 public:
  explicit Dir(const std::string& path) : m_dir(::opendir(path.c_str())) {}
  ~Dir() {
    if (m_dir) ::closedir(m_dir);
  }
  Dir(const Dir&) = delete;
  Dir& operator=(const Dir&) = delete;
  DIR* get() const { return m_dir; }

 private:
  DIR* m_dir;
};

bool IsSubfolder(DIR* dir, const dirent* entry) {
  if (entry->d_name[0] == '.') return false;  // ".", ".." and hidden folders
  if (entry->d_type == DT_DIR) return true;
  if (entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN) return false;
  struct stat st {};
  return ::fstatat(::dirfd(dir), entry->d_name, &st, 0) == 0 && S_ISDIR(st.st_mode);
}

// Walks the subfolders of `folder`, calling `each` with every name until it
// returns false. Gives the error that stopped the walk, if any.
template <typename Each>
TreeError ForEachSubfolder(const std::string& folder, Each each) {
  Dir dir(folder);
  if (!dir.get()) return ErrorFromErrno(errno);
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(dir.get());
    if (!entry) {
      return errno == 0 ? TreeError{} : ErrorFromErrno(errno);
    }
    if (IsSubfolder(dir.get(), entry) && !each(entry->d_name)) return {};
  }
}

}  // namespace

TreeError ErrorFromErrno(int code) {
  if (code == 0) code = EIO;  // a failure must never read as success
  return {code, std::strerror(code)};
}

std::vector<std::string> RealTreeFileSystem::listSubfolders(const std::string& folder,
                                                            TreeError& error) {
  std::vector<std::string> names;
  error = ForEachSubfolder(folder, [&](const char* name) {
    names.emplace_back(name);
    return true;
  });
  text::SortNamesCaseless(names);
  return names;
}

bool RealTreeFileSystem::hasSubfolders(const std::string& folder, TreeError& error) {
  bool found = false;
  error = ForEachSubfolder(folder, [&](const char*) {
    found = true;
    return false;
  });
  return found;
}

TreeError RealTreeFileSystem::testList(const std::string& folder) {
  Dir dir(folder);
  if (!dir.get()) return ErrorFromErrno(errno);
  errno = 0;
  while (::readdir(dir.get())) {
  }
  return errno == 0 ? TreeError{} : ErrorFromErrno(errno);
}

bool RealTreeFileSystem::isFixedVolume(const std::string& path) {
  const std::vector<Mount> mounts = ReadMountTable(RealFileSystem());
  const Mount* mount = VolumeOf(mounts, path);
  return mount && IsFixedVolume(*mount, RealFileSystem());
}

std::string RealTreeFileSystem::rootLabel() {
  const std::vector<Mount> mounts = ReadMountTable(RealFileSystem());
  const Mount* root = VolumeOf(mounts, "/");
  const std::string label = root ? VolumeLabel(*root, RealFileSystem()) : std::string();
  return label.empty() ? "/" : label;
}

}  // namespace sorvel::handoff
