#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

// The file system as the core and the windows use it. Everything goes through
// this interface so that a test can make one operation fail (a full disk, a
// folder that vanishes) without needing a real fault; RealFileSystem() is the
// one the programs use. Paths are native UTF-8 texts.
namespace sorvel {

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // An ordinary file (not a folder). On Windows hidden and system files count
  // as missing.
  virtual bool isOrdinaryFile(const std::string& path) const = 0;
  virtual bool isFolder(const std::string& path) const = 0;
  // Anything at all, file or folder.
  virtual bool exists(const std::string& path) const = 0;

  // What an existing file is, links followed.
  struct Info {
    std::uint64_t device = 0;  // device and inode (volume and file index) tell
    std::uint64_t inode = 0;   // two names of one file apart from two files
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0;  // last write, nanoseconds since 1970
    bool ordinary = false;        // a file, not a folder or a device
    bool ours = true;             // owned by this user; true where files have no owner
    bool link = false;            // the name itself is a symbolic link
  };
  virtual std::optional<Info> info(const std::string& path) const = 0;
  // What a folder holds (no "." or ".."), each entry with its kind, links
  // followed (a link to a folder is a Folder; a broken link is Other). Hidden:
  // the system marks it hidden (Windows); names beginning with "." are left to
  // the callers. `error` tells a failed listing from an empty folder; on a
  // failure part-way the entries read before it are kept.
  enum class Kind { File, Folder, Other };
  struct Entry {
    std::string name;
    Kind kind = Kind::Other;
    bool hidden = false;
  };
  struct Listing {
    std::error_code error;
    std::vector<Entry> entries;
  };
  virtual Listing list(const std::string& folder) const = 0;
  // The names in a folder (no "." or ".."); empty when it cannot be listed.
  std::vector<std::string> listFolder(const std::string& folder) const {
    std::vector<std::string> names;
    for (Entry& entry : list(folder).entries) names.push_back(std::move(entry.name));
    return names;
  }

  // Copies source to target through a new temporary file beside the target
  // (TempFileName), renamed into place only when the copy is whole: a failure
  // leaves an existing target untouched and no temporary file behind. The
  // target is never written through. Replace: whatever is at the target is
  // replaced. Keep: anything at the target (a link included) fails the copy
  // with file_exists. A target that is the source itself by another name is
  // refused with file_exists.
  enum class AtTarget { Replace, Keep };
  virtual std::error_code copyFile(const std::string& source, const std::string& target,
                                   AtTarget atTarget) = 0;
  // copyFile that tells how far it is and can be stopped: `progress` gets the
  // bytes copied so far and the source's size now and then, on the copying
  // thread; when it answers false the copy stops and fails with
  // operation_canceled, leaving what any failed copy leaves (no temporary
  // file, an existing target untouched). Where a file system cannot tell, the
  // copy runs whole and `progress` hears only of its end.
  using CopyProgress = std::function<bool(std::uint64_t copied, std::uint64_t total)>;
  virtual std::error_code copyFileWithProgress(const std::string& source, const std::string& target,
                                               AtTarget atTarget, const CopyProgress& progress) {
    const std::error_code error = copyFile(source, target, atTarget);
    if (!error && progress) {
      const auto copied = info(target);
      (void)progress(copied ? copied->size : 0, copied ? copied->size : 0);
    }
    return error;
  }
  virtual std::error_code removeFile(const std::string& path) = 0;

  // The whole file, or nothing when it cannot be opened or read to its end.
  virtual std::optional<std::string> readFile(const std::string& path) const = 0;
  // At most the last `count` bytes and the file's size; nothing when it cannot
  // be opened or read. Reads only those bytes, whatever the file's size.
  struct Tail {
    std::uint64_t size = 0;
    std::string bytes;
  };
  virtual std::optional<Tail> readTail(const std::string& path, std::size_t count) const = 0;

  // An ordinary file read front to back in pieces, so that a reader can stop
  // early and never touch the rest of a huge file.
  class Reader {
   public:
    virtual ~Reader() = default;
    // Up to `count` bytes into `out`: how many (0 at the end of the file), or
    // nothing on a read error.
    virtual std::optional<std::size_t> read(char* out, std::size_t count) = 0;
  };
  // Nothing when no ordinary file can be opened at `path`. The file stays
  // open until the reader goes.
  virtual std::unique_ptr<Reader> openReader(const std::string& path) const = 0;

  // Replaces the file whole: writes a new file in the same folder, then renames
  // it over `path`. A crash leaves the old file or the new one; a link planted
  // at `path` is replaced, never written through. A read-only file there (or
  // one the user may not write) is not replaced. False on any failure, and
  // then the old file is untouched and no stray file is left. A success also
  // removes stale temporary files of ours from the folder (RemoveStaleTemps).
  // OwnerOnly: the new file may be read and written by this user alone (on
  // POSIX, mode 0600 whatever the old file's mode was).
  enum class Access { Usual, OwnerOnly };
  virtual bool writeFileAtomic(const std::string& path, std::string_view bytes,
                               Access access = Access::Usual) = 0;
};

// Temporary files of ours are named ".sorvel-" + 16 hex digits + ".tmp", so
// that one left by a killed save or copy can be told from the user's files.
std::string TempFileName(std::uint64_t random);
bool IsTempFileName(std::string_view name);
// Removes from `folder` the temporary files of ours (by name and owner) that
// were last written more than kStaleTempAge ago; a younger one may belong to a
// save still running in another program of ours. Returns how many went.
inline constexpr std::int64_t kStaleTempAgeNs = 10LL * 60 * 1000 * 1000 * 1000;
int RemoveStaleTemps(FileSystem& fs, const std::string& folder, std::int64_t nowNs);
std::int64_t NowNs();

// The real file system of this machine. One instance for the whole program.
FileSystem& RealFileSystem();

// The account the program runs as, for names of files that belong to one
// account only: the user id on POSIX ("1000"); empty on Windows, where the
// platform layer tells no owners apart (FileSystem::Info::ours is always true).
std::string AccountId();

}  // namespace sorvel
