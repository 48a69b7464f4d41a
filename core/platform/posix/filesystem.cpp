#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <random>

#include "core/services/filesystem.h"

namespace sorvel {

namespace {

namespace fs = std::filesystem;

class Fd {
 public:
  explicit Fd(int fd) : m_fd(fd) {}
  ~Fd() {
    if (m_fd >= 0) ::close(m_fd);
  }
  Fd(Fd&& other) noexcept : m_fd(other.m_fd) { other.m_fd = -1; }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  Fd& operator=(Fd&&) = delete;
  int get() const { return m_fd; }
  bool ok() const { return m_fd >= 0; }
  // Closes now and reports whether the close succeeded (a late write error
  // can show up only here).
  bool close() {
    int fd = m_fd;
    m_fd = -1;
    return ::close(fd) == 0;
  }

 private:
  int m_fd;
};

// Opens an ordinary file for reading. O_NONBLOCK keeps a FIFO planted at the
// path from blocking the open; anything but an ordinary file is refused.
Fd OpenForReading(const std::string& path, struct stat* st) {
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (!fd.ok()) return fd;
  if (::fstat(fd.get(), st) != 0 || !S_ISREG(st->st_mode)) {
    errno = EINVAL;
    return Fd(-1);
  }
  return fd;
}

bool ReadAllAt(int fd, char* out, std::size_t count, off_t offset) {
  while (count > 0) {
    ssize_t n = ::pread(fd, out, count, offset);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    out += n;
    count -= static_cast<std::size_t>(n);
    offset += n;
  }
  return true;
}

bool WriteAll(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

std::string FolderOf(const std::string& path) {
  std::string folder = fs::path(path).parent_path().string();
  return folder.empty() ? std::string(".") : folder;
}

std::error_code Errno() {
  return {errno, std::generic_category()};
}

// The kind without a stat where the folder's entry already tells it; links
// are followed.
FileSystem::Kind KindOf(DIR* dir, const dirent& entry) {
  if (entry.d_type == DT_DIR) return FileSystem::Kind::Folder;
  if (entry.d_type == DT_REG) return FileSystem::Kind::File;
  if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN) return FileSystem::Kind::Other;
  struct stat st {};
  if (::fstatat(::dirfd(dir), entry.d_name, &st, 0) != 0) return FileSystem::Kind::Other;
  return S_ISDIR(st.st_mode)   ? FileSystem::Kind::Folder
         : S_ISREG(st.st_mode) ? FileSystem::Kind::File
                               : FileSystem::Kind::Other;
}

// A new temporary file of ours in `folder`. O_EXCL with O_NOFOLLOW: never
// open something another process put at that name, a link included.
Fd CreateTemp(const std::string& folder, std::string* temp, mode_t mode = 0666) {
  static std::atomic<std::uint64_t> counter{0};
  static const std::uint64_t seed =
      (std::uint64_t{std::random_device{}()} << 32) ^ std::random_device{}();
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::mt19937_64 rng(seed ^ (counter.fetch_add(1) * 0x9E3779B97F4A7C15ull) ^
                        static_cast<std::uint64_t>(::getpid()));
    *temp = (fs::path(folder) / TempFileName(rng())).string();
    Fd fd(::open(temp->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode));
    if (fd.ok() || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return Fd(-1);
}

// Copies all of `from` (`total` bytes) to `to`, by the kernel's copy where it
// has one; with a progress to tell, in steps it can be stopped between.
bool CopyContents(int from, int to, std::uint64_t total, const FileSystem::CopyProgress& progress) {
  // 8 MiB steps: a stop within a fraction of a second even on a slow stick.
  const std::size_t step = progress ? std::size_t{8} << 20 : std::size_t{1} << 30;
  std::uint64_t copied = 0;
  const auto advanced = [&](ssize_t n) {
    copied += static_cast<std::uint64_t>(n);
    if (progress && !progress(copied, total)) {
      errno = ECANCELED;
      return false;
    }
    return true;
  };
  bool kernel = true;
  for (;;) {
    if (kernel) {
      ssize_t n = ::copy_file_range(from, nullptr, to, nullptr, step, 0);
      if (n > 0) {
        if (!advanced(n)) return false;
        continue;
      }
      if (n == 0) return true;
      if (errno == EINTR) continue;
      if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP) {
        return false;
      }
      kernel = false;  // not across these file systems: read and write
    }
    char buffer[1 << 16];
    ssize_t n = ::read(from, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    if (!WriteAll(to, std::string_view(buffer, static_cast<std::size_t>(n)))) return false;
    if (!advanced(n)) return false;
  }
}

// Gives `temp` the name `target` only when nothing is there yet. Where the
// file system cannot rename that way, a hard link does it; FAT has neither,
// and no links or other owners either, so a look before the rename serves.
int RenameNoReplace(const std::string& temp, const std::string& target) {
  if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
    return 0;
  }
  if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return errno;
  if (::link(temp.c_str(), target.c_str()) == 0) {
    ::unlink(temp.c_str());
    return 0;
  }
  if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS) return errno;
  struct stat st;
  if (::lstat(target.c_str(), &st) == 0) return EEXIST;
  return ::rename(temp.c_str(), target.c_str()) == 0 ? 0 : errno;
}

void SyncFolder(const std::string& folder) {
  Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.ok()) (void)::fsync(dir.get());
}

class PosixReader final : public FileSystem::Reader {
 public:
  explicit PosixReader(Fd fd) : m_fd(std::move(fd)) {}
  std::optional<std::size_t> read(char* out, std::size_t count) override {
    for (;;) {
      ssize_t n = ::read(m_fd.get(), out, count);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return std::nullopt;
      return static_cast<std::size_t>(n);
    }
  }

 private:
  Fd m_fd;
};

class PosixFileSystem final : public FileSystem {
 public:
  bool isOrdinaryFile(const std::string& path) const override {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
  }
  bool isFolder(const std::string& path) const override {
    std::error_code ec;
    return fs::is_directory(path, ec);
  }
  bool exists(const std::string& path) const override {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0;
  }

  std::optional<Info> info(const std::string& path) const override {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    Info info;
    info.device = static_cast<std::uint64_t>(st.st_dev);
    info.inode = static_cast<std::uint64_t>(st.st_ino);
    info.size = static_cast<std::uint64_t>(st.st_size);
    info.modifiedNs = std::int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec;
    info.ordinary = S_ISREG(st.st_mode);
    info.ours = st.st_uid == ::geteuid();
    struct stat own;
    info.link = ::lstat(path.c_str(), &own) == 0 && S_ISLNK(own.st_mode);
    return info;
  }

  Listing list(const std::string& folder) const override {
    Listing listing;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) {
      listing.error = Errno();
      return listing;
    }
    for (;;) {
      errno = 0;
      const dirent* entry = ::readdir(dir);
      if (!entry) {
        if (errno != 0) listing.error = Errno();
        break;
      }
      const std::string_view name = entry->d_name;
      if (name == "." || name == "..") continue;
      listing.entries.push_back({std::string(name), KindOf(dir, *entry), false});
    }
    ::closedir(dir);
    return listing;
  }

  std::error_code copyFile(const std::string& source, const std::string& target,
                           AtTarget atTarget) override {
    return copyFileWithProgress(source, target, atTarget, {});
  }

  std::error_code copyFileWithProgress(const std::string& source, const std::string& target,
                                       AtTarget atTarget, const CopyProgress& progress) override {
    struct stat from;
    Fd in = OpenForReading(source, &from);
    if (!in.ok()) return Errno();
    struct stat old;
    const bool present = ::lstat(target.c_str(), &old) == 0;
    if (present && atTarget == AtTarget::Keep) return std::make_error_code(std::errc::file_exists);
    // Replacing the source by a copy of itself under another name would gain
    // nothing and risk the only copy.
    struct stat reached;
    if (present && ::stat(target.c_str(), &reached) == 0 && reached.st_dev == from.st_dev &&
        reached.st_ino == from.st_ino) {
      return std::make_error_code(std::errc::file_exists);
    }
    const std::string folder = FolderOf(target);
    std::string temp;
    Fd out = CreateTemp(folder, &temp);
    if (!out.ok()) return Errno();
    // A replaced file keeps its permissions, as a save keeps them.
    if (present && S_ISREG(old.st_mode)) (void)::fchmod(out.get(), old.st_mode & 07777);
    int error = 0;
    if (!CopyContents(in.get(), out.get(), static_cast<std::uint64_t>(from.st_size), progress) ||
        ::fsync(out.get()) != 0) {
      error = errno;
    }
    if (!out.close() && error == 0) error = errno;
    if (error == 0) {
      if (atTarget == AtTarget::Replace) {
        if (::rename(temp.c_str(), target.c_str()) != 0) error = errno;
      } else {
        error = RenameNoReplace(temp, target);
      }
    }
    if (error != 0) {
      ::unlink(temp.c_str());
      return {error, std::generic_category()};
    }
    SyncFolder(folder);
    return {};
  }

  std::error_code removeFile(const std::string& path) override {
    // unlink, not remove(): a folder must never be taken for a file.
    if (::unlink(path.c_str()) != 0) return {errno, std::generic_category()};
    return {};
  }

  std::optional<std::string> readFile(const std::string& path) const override {
    struct stat st;
    Fd fd = OpenForReading(path, &st);
    if (!fd.ok()) return std::nullopt;
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[65536];
    for (;;) {
      ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return std::nullopt;
      if (n == 0) break;
      bytes.append(buffer, static_cast<std::size_t>(n));
    }
    return bytes;
  }

  std::optional<Tail> readTail(const std::string& path, std::size_t count) const override {
    struct stat st;
    Fd fd = OpenForReading(path, &st);
    if (!fd.ok()) return std::nullopt;
    Tail tail;
    tail.size = static_cast<std::uint64_t>(st.st_size);
    std::size_t n = tail.size < count ? static_cast<std::size_t>(tail.size) : count;
    tail.bytes.resize(n);
    if (!ReadAllAt(fd.get(), tail.bytes.data(), n, static_cast<off_t>(tail.size - n))) {
      return std::nullopt;
    }
    return tail;
  }

  std::unique_ptr<Reader> openReader(const std::string& path) const override {
    struct stat st;
    Fd fd = OpenForReading(path, &st);
    if (!fd.ok()) return nullptr;
    return std::make_unique<PosixReader>(std::move(fd));
  }

  bool writeFileAtomic(const std::string& path, std::string_view bytes, Access access) override {
    if (path.empty()) return false;
    // A file the user may not write, or has made read-only, is not replaced,
    // though the folder would let a rename do it: a read-only file says "do
    // not change". Root may write anything, so the mode bits decide for it.
    struct stat old;
    const bool replacing = ::lstat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    if (replacing &&
        ((old.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(path.c_str(), W_OK) != 0)) {
      return false;
    }
    const std::string folder = FolderOf(path);
    std::string temp;
    Fd fd = CreateTemp(folder, &temp, access == Access::OwnerOnly ? 0600 : 0666);
    if (!fd.ok()) return false;
    // An existing file keeps its permissions, unless only its owner may read
    // the new one.
    if (access == Access::OwnerOnly) {
      if (::fchmod(fd.get(), 0600) != 0) {
        ::unlink(temp.c_str());
        return false;
      }
    } else if (replacing) {
      (void)::fchmod(fd.get(), old.st_mode & 07777);
    }
    bool ok = WriteAll(fd.get(), bytes) && ::fsync(fd.get()) == 0;
    ok = fd.close() && ok;
    // rename() replaces whatever is at the name, a link included, without
    // following it.
    if (ok) ok = ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
      ::unlink(temp.c_str());
      return false;
    }
    SyncFolder(folder);
    RemoveStaleTemps(*this, folder, NowNs());
    return true;
  }
};

}  // namespace

std::string AccountId() {
  return std::to_string(::geteuid());
}

FileSystem& RealFileSystem() {
  static PosixFileSystem instance;
  return instance;
}

}  // namespace sorvel
