#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/loudness/loudness.h"
#include "core/services/filesystem.h"

// The results of earlier scans, so that a song measured once is not measured
// again. A result holds only while the file keeps its size and modification
// time; a changed file is measured afresh.
namespace sorvel::loudness {

struct FileStamp {
  std::uint64_t size = 0;
  std::int64_t modifiedNs = 0;  // modification time, nanoseconds since the epoch

  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// The size and modification time of an ordinary file; nothing for anything
// else (missing, a folder).
std::optional<FileStamp> StampOf(const std::string& path);

// $XDG_CACHE_HOME/Sorvel/loudness.cache, with ~/.cache in place of an unset or
// relative $XDG_CACHE_HOME; empty when neither can be found.
std::string DefaultCachePath();

class LoudnessCache {
 public:
  std::optional<Loudness> find(const std::string& path, const FileStamp& stamp) const;
  void store(const std::string& path, const FileStamp& stamp, const Loudness& result);
  std::size_t size() const { return m_entries.size(); }

  // A text file: a header line, then one song per line. Parse skips every line
  // it cannot read whole, and gives an empty cache for a file of another
  // format, so a damaged cache only costs measurements.
  std::string Serialize() const;
  static LoudnessCache Parse(std::string_view bytes);

  // Missing or unreadable: an empty cache. Save creates the folder and writes
  // the file whole (a new file renamed over the old one).
  static LoudnessCache Load(const FileSystem& fs, const std::string& path);
  bool Save(FileSystem& fs, const std::string& path) const;

 private:
  struct Entry {
    FileStamp stamp;
    Loudness result;
  };
  std::map<std::string, Entry> m_entries;
};

}  // namespace sorvel::loudness
