#include "core/playlist/playable.h"

#include "core/paths.h"
#include "core/playlist/m3uformat.h"

namespace sorvel {

namespace {

bool IsAbsolute(const std::string& path) {
#ifdef _WIN32
  // "C:\..." or "\\server\share\...": not "C:song.mp3", nor "\song.mp3", which
  // depend on the process's current drive and folder.
  return (path::IsDriveSpec(path.substr(0, 2)) && path.size() > 2 && path[2] == '\\') ||
         path.starts_with("\\\\");
#else
  return path.starts_with('/');
#endif
}

}  // namespace

bool IsPlayableSong(const std::string& path, const FileSystem& fs) {
  return IsAbsolute(path) && !HasLineBreak(path) && fs.isOrdinaryFile(path);
}

}  // namespace sorvel
