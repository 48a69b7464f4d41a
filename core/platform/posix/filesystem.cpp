#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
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
  if (::fstat(fd.get(), st) != 0 || !S_ISREG(st->st_mode)) return Fd(-1);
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

std::string TempNameFor(const std::string& path) {
  static std::atomic<unsigned> counter{0};
  static const unsigned seed = std::random_device{}();
  std::mt19937 rng(seed ^ (counter.fetch_add(1) * 2654435761u) ^ static_cast<unsigned>(::getpid()));
  char suffix[32];
  std::snprintf(suffix, sizeof suffix, ".%08x.tmp", static_cast<unsigned>(rng()));
  fs::path p(path);
  fs::path name = "." + p.filename().string() + suffix;
  return (p.parent_path() / name).string();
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

  std::error_code copyFile(const std::string& source, const std::string& target) override {
    std::error_code ec;
    fs::copy_file(source, target, fs::copy_options::overwrite_existing, ec);
    return ec;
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
    std::string temp;
    int raw = -1;
    for (int attempt = 0; attempt < 100 && raw < 0; ++attempt) {
      temp = TempNameFor(path);
      // O_EXCL: never open something another process put at that name.
      raw = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                   access == Access::OwnerOnly ? 0600 : 0666);
      if (raw < 0 && errno != EEXIST) return false;
    }
    if (raw < 0) return false;
    Fd fd(raw);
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
    SyncFolderOf(path);
    return true;
  }

 private:
  static void SyncFolderOf(const std::string& path) {
    fs::path folder = fs::path(path).parent_path();
    if (folder.empty()) folder = ".";
    Fd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.ok()) (void)::fsync(dir.get());
  }
};

}  // namespace

FileSystem& RealFileSystem() {
  static PosixFileSystem instance;
  return instance;
}

}  // namespace sorvel
