#include "core/privatefolder/privatefolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "core/paths.h"

namespace sorvel {

namespace {

bool OnlyMine(const std::string& folder) {
  struct stat st;
  // lstat: a link planted at the name is not our folder, wherever it points.
  return ::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
         (st.st_mode & 0777) == 0700;
}

std::string WithSeparator(std::string folder) {
  if (folder.back() != '/') folder += '/';
  return folder;
}

}  // namespace

std::string PrivateFolderFor(const std::string& temp) {
  if (temp.empty()) return {};
  struct stat st;
  if (::stat(temp.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return {};
  if (st.st_uid == ::geteuid() && (st.st_mode & (S_IWGRP | S_IWOTH)) == 0) return temp;

  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime != nullptr && runtime[0] == '/' && OnlyMine(runtime)) return WithSeparator(runtime);

  const std::string mine = path::posix::JoinPath(temp, "sorvel-" + std::to_string(::geteuid()));
  if ((::mkdir(mine.c_str(), 0700) == 0 || errno == EEXIST) && OnlyMine(mine)) {
    return WithSeparator(mine);
  }
  // Someone else holds the name (or made it with other rights): a new
  // folder, which mkdtemp makes ours alone.
  std::string fresh = mine + "-XXXXXX";
  if (::mkdtemp(fresh.data()) != nullptr) return WithSeparator(fresh);
  return {};
}

}  // namespace sorvel
