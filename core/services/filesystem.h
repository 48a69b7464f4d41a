#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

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

  // Copies source to target, replacing an existing target; uses the kernel's
  // copy path. Copying a file onto itself is the caller's concern.
  virtual std::error_code copyFile(const std::string& source, const std::string& target) = 0;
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
  // then the old file is untouched and no stray file is left. OwnerOnly: the
  // new file may be read and written by this user alone (on POSIX, mode 0600
  // whatever the old file's mode was).
  enum class Access { Usual, OwnerOnly };
  virtual bool writeFileAtomic(const std::string& path, std::string_view bytes,
                               Access access = Access::Usual) = 0;
};

// The real file system of this machine. One instance for the whole program.
FileSystem& RealFileSystem();

}  // namespace sorvel
