#pragma once

#include <atomic>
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

// The largest cache read; a larger file is set aside (renamed beside it, as
// the user may want it) and a new one started. Some 40 000 songs.
inline constexpr std::uint64_t kMaxCacheBytes = std::uint64_t{8} * 1024 * 1024;
inline constexpr std::size_t kReadPieceBytes = std::size_t{64} * 1024;

class LoudnessCache {
 public:
  std::optional<Loudness> find(const std::string& path, const FileStamp& stamp) const;
  // An implausible result (see Plausible) is not kept: the song is measured
  // again next time.
  void store(const std::string& path, const FileStamp& stamp, const Loudness& result);
  std::size_t size() const { return m_entries.size(); }

  // A text file: a header line, then one song per line, at most
  // kMaxCacheBytes in all (the songs past that are left out). Parse skips
  // every line it cannot read whole or whose levels are not plausible, and
  // gives an empty cache for a file of another format, so a damaged cache
  // only costs measurements.
  std::string Serialize() const;
  static LoudnessCache Parse(std::string_view bytes);

  // Missing or unreadable: an empty cache. Read in pieces of kReadPieceBytes;
  // one over kMaxCacheBytes is not read but set aside, and the cache is empty.
  // `stop` set: gives up between two pieces (an empty cache). Save creates
  // the folder and writes the file whole (a new file renamed over the old
  // one).
  static LoudnessCache Load(FileSystem& fs, const std::string& path,
                            const std::atomic<bool>* stop = nullptr);
  bool Save(FileSystem& fs, const std::string& path) const;
  // Save of bytes already serialized (taken under a lock, written without).
  static bool Write(FileSystem& fs, const std::string& path, std::string_view bytes);

  // Renames the file at `path` to a free name beside it ("loudness.cache.too-large",
  // then "-2" and on); the new name, or empty when it could not be moved.
  static std::string SetAside(const FileSystem& fs, const std::string& path);

 private:
  struct Entry {
    FileStamp stamp;
    Loudness result;
  };
  static void AppendLine(std::string& out, const std::string& path, const Entry& entry);
  std::map<std::string, Entry> m_entries;
};

}  // namespace sorvel::loudness
