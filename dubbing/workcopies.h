#pragma once

#include <map>
#include <set>
#include <string>

#include "core/services/filesystem.h"

// Which play list paths are the window's own copies in the work folder, and of
// which song. The play list entries alone cannot tell a copy we made from a
// file the user already kept in the work folder, nor two songs that share a
// file name; this record can. It lives in memory for one run.
namespace sorvel::dubbing {

class WorkCopies {
 public:
  struct Plan {
    std::string target;  // the path the new entry names
    bool copy = true;    // false: the song already lies in the work folder; nothing to copy
  };

  // Where an add of `source` puts its copy in `workFolder`:
  // - the song itself when it already lies in the work folder (same text, or
  //   the same file reached by another spelling); nothing is copied;
  // - the copy made earlier of the same source in this work folder, reused;
  // - else the song's file name in the work folder when nothing lies there yet,
  //   otherwise the first free "name (2).ext", "name (3).ext", ...; a file that
  //   is not a copy of this song is never overwritten.
  Plan planAdd(const std::string& source, const std::string& workFolder,
               const FileSystem& fs) const;

  // The copy at `target` was made from `source`.
  void recordCopy(const std::string& target, const std::string& source);
  // An entry names the user's own file in the work folder: it is never deleted.
  void recordOwnFile(const std::string& path);

  // Whether removing one entry naming `path` deletes the file. Never while
  // another entry still names it, never for the user's own file, otherwise when
  // its folder is the work folder (LiesInWorkFolder).
  bool deleteOnRemove(const std::string& path, const std::string& workFolder,
                      bool namedByAnotherEntry) const;
  // The file at `path` has been deleted (or is gone): forget it.
  void forget(const std::string& path);

  bool isCopy(const std::string& path) const { return m_sources.count(path) != 0; }
  bool isOwnFile(const std::string& path) const { return m_ownFiles.count(path) != 0; }

 private:
  std::map<std::string, std::string> m_sources;  // copy path -> the song it was copied from
  std::set<std::string> m_ownFiles;
};

// The folder part of `path` equals `workFolder`, ASCII letter case ignored
// where both spellings name one folder (a file system that ignores case).
bool LiesInWorkFolder(const std::string& path, const std::string& workFolder);

}  // namespace sorvel::dubbing
