#include <windows.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <random>

#include "core/platform/win/widetext.h"
#include "core/services/filesystem.h"

namespace sorvel {

namespace {

std::error_code LastError() {
  return {static_cast<int>(::GetLastError()), std::system_category()};
}

std::error_code BadName() {
  return std::make_error_code(std::errc::invalid_argument);
}

class Handle {
 public:
  explicit Handle(HANDLE h) : m_h(h) {}
  ~Handle() {
    if (ok()) ::CloseHandle(m_h);
  }
  Handle(Handle&& other) noexcept : m_h(other.m_h) { other.m_h = INVALID_HANDLE_VALUE; }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  Handle& operator=(Handle&&) = delete;
  HANDLE get() const { return m_h; }
  bool ok() const { return m_h != INVALID_HANDLE_VALUE && m_h != nullptr; }
  // Closes now and reports whether the close succeeded.
  bool close() {
    HANDLE h = m_h;
    m_h = INVALID_HANDLE_VALUE;
    return ::CloseHandle(h) != 0;
  }

 private:
  HANDLE m_h;
};

DWORD Attributes(const std::string& path) {
  auto w = wide::PathFromUtf8(path);
  return w ? ::GetFileAttributesW(w->c_str()) : INVALID_FILE_ATTRIBUTES;
}

// Opens an ordinary file on a disk for reading; a folder, a device name
// ("CON", "NUL") or a pipe is refused. Others may go on reading, writing or
// deleting the file meanwhile.
Handle OpenForReading(const std::string& path, std::uint64_t* size) {
  auto w = wide::PathFromUtf8(path);
  if (!w) return Handle(INVALID_HANDLE_VALUE);
  Handle h(::CreateFileW(w->c_str(), GENERIC_READ,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!h.ok()) return h;
  LARGE_INTEGER li;
  if (::GetFileType(h.get()) != FILE_TYPE_DISK || !::GetFileSizeEx(h.get(), &li)) {
    return Handle(INVALID_HANDLE_VALUE);
  }
  *size = static_cast<std::uint64_t>(li.QuadPart);
  return h;
}

bool ReadAllAt(HANDLE h, char* out, std::size_t count, std::uint64_t offset) {
  while (count > 0) {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    const DWORD want = count > (1u << 30) ? (1u << 30) : static_cast<DWORD>(count);
    DWORD got = 0;
    if (!::ReadFile(h, out, want, &got, &at) || got == 0) return false;
    out += got;
    count -= got;
    offset += got;
  }
  return true;
}

bool WriteAll(HANDLE h, std::string_view bytes) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    const DWORD want = left > (1u << 30) ? (1u << 30) : static_cast<DWORD>(left);
    DWORD done = 0;
    if (!::WriteFile(h, p, want, &done, nullptr) || done == 0) return false;
    p += done;
    left -= done;
  }
  return true;
}

// The identity of an existing file (volume and file index): two names of one
// file, such as another letter case, an 8.3 short name or a hard link, give
// the same identity.
struct FileId {
  DWORD volume = 0;
  DWORD high = 0;
  DWORD low = 0;
  bool operator==(const FileId&) const = default;
};

std::optional<FileId> IdentityOf(const std::wstring& path) {
  Handle h(::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  BY_HANDLE_FILE_INFORMATION info;
  if (!h.ok() || !::GetFileInformationByHandle(h.get(), &info)) return std::nullopt;
  return FileId{info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
}

// A new temporary name of ours beside the file at `path`, so that the final
// rename stays on one volume.
std::wstring TempNameFor(const std::wstring& path) {
  static std::atomic<std::uint64_t> counter{0};
  static const std::uint64_t seed =
      (std::uint64_t{std::random_device{}()} << 32) ^ std::random_device{}();
  std::mt19937_64 rng(seed ^ (counter.fetch_add(1) * 0x9E3779B97F4A7C15ull) ^
                      ::GetCurrentProcessId());
  std::size_t cut = path.find_last_of(L"\\/");
  // "C:name" has its folder in the drive spec.
  if (cut == std::wstring::npos && path.size() >= 2 && path[1] == L':') cut = 1;
  const std::wstring folder = cut == std::wstring::npos ? L"" : path.substr(0, cut + 1);
  return folder + wide::FromUtf8(TempFileName(rng()));
}

std::string FolderOf(const std::string& path) {
  const std::size_t cut = path.find_last_of("\\/");
  if (cut == std::string::npos) {
    return path.size() >= 2 && path[1] == ':' ? path.substr(0, 2) : std::string(".");
  }
  return path.substr(0, cut == 2 && path[1] == ':' ? cut + 1 : cut);
}

std::int64_t NsSince1970(FILETIME t) {
  const std::int64_t ticks =
      static_cast<std::int64_t>((std::uint64_t{t.dwHighDateTime} << 32) | t.dwLowDateTime);
  constexpr std::int64_t k1601To1970 = 116444736000000000LL;  // in 100 ns ticks
  return (ticks - k1601To1970) * 100;
}

// A device name ("NUL", "CON", "COM1") has the attributes of a file.
bool IsOnDisk(const std::string& path) {
  auto w = wide::PathFromUtf8(path);
  if (!w) return false;
  Handle h(::CreateFileW(w->c_str(), FILE_READ_ATTRIBUTES,
                         FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, 0, nullptr));
  return h.ok() && ::GetFileType(h.get()) == FILE_TYPE_DISK;
}

class Win32Reader final : public FileSystem::Reader {
 public:
  explicit Win32Reader(Handle h) : m_h(std::move(h)) {}
  std::optional<std::size_t> read(char* out, std::size_t count) override {
    const DWORD want = count > (1u << 30) ? (1u << 30) : static_cast<DWORD>(count);
    DWORD got = 0;
    if (!::ReadFile(m_h.get(), out, want, &got, nullptr)) return std::nullopt;
    return static_cast<std::size_t>(got);
  }

 private:
  Handle m_h;
};

class Win32FileSystem final : public FileSystem {
 public:
  // Hidden and system files count as missing: the file lists do not show
  // them either.
  bool isOrdinaryFile(const std::string& path) const override {
    const DWORD a = Attributes(path);
    return a != INVALID_FILE_ATTRIBUTES &&
           (a & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                 FILE_ATTRIBUTE_DEVICE)) == 0 &&
           IsOnDisk(path);
  }
  bool isFolder(const std::string& path) const override {
    const DWORD a = Attributes(path);
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) != 0;
  }
  bool exists(const std::string& path) const override {
    return Attributes(path) != INVALID_FILE_ATTRIBUTES;
  }

  std::optional<Info> info(const std::string& path) const override {
    auto w = wide::PathFromUtf8(path);
    if (!w) return std::nullopt;
    Handle h(::CreateFileW(w->c_str(), FILE_READ_ATTRIBUTES,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION data;
    if (!h.ok() || !::GetFileInformationByHandle(h.get(), &data)) return std::nullopt;
    Info info;
    info.device = data.dwVolumeSerialNumber;
    info.inode = (std::uint64_t{data.nFileIndexHigh} << 32) | data.nFileIndexLow;
    info.size = (std::uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
    info.modifiedNs = NsSince1970(data.ftLastWriteTime);
    info.ordinary = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 &&
                    ::GetFileType(h.get()) == FILE_TYPE_DISK;
    const DWORD own = ::GetFileAttributesW(w->c_str());
    info.link = own != INVALID_FILE_ATTRIBUTES && (own & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    return info;
  }

  Listing list(const std::string& folder) const override {
    Listing listing;
    auto w = wide::PathFromUtf8(folder);
    if (!w) {
      listing.error = BadName();
      return listing;
    }
    std::wstring base = *w;
    if (!base.empty() && base.back() != L'\\' && base.back() != L'/') base += L'\\';
    const std::wstring pattern = base + L'*';
    WIN32_FIND_DATAW found;
    HANDLE find = ::FindFirstFileW(pattern.c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) {
      listing.error = LastError();
      return listing;
    }
    do {
      const std::wstring_view name = found.cFileName;
      if (name == L"." || name == L"..") continue;
      const DWORD a = found.dwFileAttributes;
      Kind kind = (a & FILE_ATTRIBUTE_DIRECTORY) != 0 ? Kind::Folder : Kind::File;
      // A link's own attributes say nothing of what it reaches.
      if ((a & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
        const auto reached = info(wide::ToUtf8(base) + wide::ToUtf8(name));
        kind = !reached                         ? Kind::Other
               : reached->ordinary              ? Kind::File
               : (a & FILE_ATTRIBUTE_DIRECTORY) ? Kind::Folder
                                                : Kind::Other;
      }
      const bool hidden = (a & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0;
      listing.entries.push_back({wide::ToUtf8(name), kind, hidden});
    } while (::FindNextFileW(find, &found));
    if (::GetLastError() != ERROR_NO_MORE_FILES) listing.error = LastError();
    ::FindClose(find);
    return listing;
  }

  std::error_code copyFile(const std::string& source, const std::string& target,
                           AtTarget atTarget) override {
    auto from = wide::PathFromUtf8(source);
    auto to = wide::PathFromUtf8(target);
    if (!from || !to) return BadName();
    const bool present = ::GetFileAttributesW(to->c_str()) != INVALID_FILE_ATTRIBUTES;
    if (present && atTarget == AtTarget::Keep) return std::make_error_code(std::errc::file_exists);
    // Copying a file onto itself under another name would fail at best and
    // destroy it at worst; it is refused before anything is opened for writing.
    auto a = IdentityOf(*from);
    auto b = IdentityOf(*to);
    if (a && b && *a == *b) return std::make_error_code(std::errc::file_exists);
    std::wstring temp;
    bool made = false;
    for (int attempt = 0; attempt < 100 && !made; ++attempt) {
      temp = TempNameFor(*to);
      // Fails on an existing name: never writes over what another put there.
      made = ::CopyFileW(from->c_str(), temp.c_str(), TRUE) != 0;
      if (!made && ::GetLastError() != ERROR_FILE_EXISTS) {
        const std::error_code error = LastError();
        ::DeleteFileW(temp.c_str());  // what a copy failing part-way may leave
        return error;
      }
    }
    if (!made) return std::make_error_code(std::errc::file_exists);
    // The copy carries the source's attributes; a read-only, hidden or system
    // source (a song from a CD) would give a copy that the program can later
    // neither see, replace nor delete.
    const DWORD attrs = ::GetFileAttributesW(temp.c_str());
    const DWORD unwanted = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    if (attrs != INVALID_FILE_ATTRIBUTES && (attrs & unwanted) != 0) {
      ::SetFileAttributesW(temp.c_str(), attrs & ~unwanted);
    }
    const DWORD flags =
        MOVEFILE_WRITE_THROUGH | (atTarget == AtTarget::Replace ? MOVEFILE_REPLACE_EXISTING : 0);
    if (!::MoveFileExW(temp.c_str(), to->c_str(), flags)) {
      const std::error_code error = LastError();
      ::DeleteFileW(temp.c_str());
      if (error.value() == ERROR_ALREADY_EXISTS || error.value() == ERROR_FILE_EXISTS) {
        return std::make_error_code(std::errc::file_exists);
      }
      return error;
    }
    return {};
  }

  // DeleteFileW never removes a folder, and fails on a read-only file.
  std::error_code removeFile(const std::string& path) override {
    auto w = wide::PathFromUtf8(path);
    if (!w) return BadName();
    if (!::DeleteFileW(w->c_str())) return LastError();
    return {};
  }

  std::optional<std::string> readFile(const std::string& path) const override {
    std::uint64_t size = 0;
    Handle h = OpenForReading(path, &size);
    if (!h.ok()) return std::nullopt;
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(size));
    char buffer[65536];
    for (;;) {
      DWORD got = 0;
      if (!::ReadFile(h.get(), buffer, sizeof buffer, &got, nullptr)) return std::nullopt;
      if (got == 0) break;
      bytes.append(buffer, got);
    }
    return bytes;
  }

  std::optional<Tail> readTail(const std::string& path, std::size_t count) const override {
    Tail tail;
    Handle h = OpenForReading(path, &tail.size);
    if (!h.ok()) return std::nullopt;
    std::size_t n = tail.size < count ? static_cast<std::size_t>(tail.size) : count;
    tail.bytes.resize(n);
    if (!ReadAllAt(h.get(), tail.bytes.data(), n, tail.size - n)) return std::nullopt;
    return tail;
  }

  std::unique_ptr<Reader> openReader(const std::string& path) const override {
    std::uint64_t size = 0;
    Handle h = OpenForReading(path, &size);
    if (!h.ok()) return nullptr;
    return std::make_unique<Win32Reader>(std::move(h));
  }

  // The temporary folder is the user's own on Windows; a new file there is
  // not shared, so OwnerOnly asks nothing more.
  bool writeFileAtomic(const std::string& path, std::string_view bytes,
                       Access /*access*/) override {
    auto target = wide::PathFromUtf8(path);
    if (!target) return false;
    // The read-only mark says "do not change": the file is not replaced.
    const DWORD old = ::GetFileAttributesW(target->c_str());
    if (old != INVALID_FILE_ATTRIBUTES && (old & FILE_ATTRIBUTE_READONLY)) return false;
    std::wstring temp;
    HANDLE raw = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 100 && raw == INVALID_HANDLE_VALUE; ++attempt) {
      temp = TempNameFor(*target);
      // CREATE_NEW: never open something another process put at that name.
      raw = ::CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
      if (raw == INVALID_HANDLE_VALUE && ::GetLastError() != ERROR_FILE_EXISTS) return false;
    }
    if (raw == INVALID_HANDLE_VALUE) return false;
    Handle h(raw);
    bool ok = WriteAll(h.get(), bytes) && ::FlushFileBuffers(h.get());
    ok = h.close() && ok;
    // An existing file keeps its hidden and system marks, as a POSIX file
    // keeps its mode.
    if (ok && old != INVALID_FILE_ATTRIBUTES && (old & FILE_ATTRIBUTE_DIRECTORY) == 0) {
      const DWORD kept = old & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
      if (kept) ::SetFileAttributesW(temp.c_str(), FILE_ATTRIBUTE_ARCHIVE | kept);
    }
    // The rename replaces whatever is at the name, a link included, without
    // following it; a read-only file or a folder there makes it fail.
    if (ok) {
      ok = ::MoveFileExW(temp.c_str(), target->c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    }
    if (!ok) {
      ::SetFileAttributesW(temp.c_str(), FILE_ATTRIBUTE_NORMAL);
      ::DeleteFileW(temp.c_str());
      return false;
    }
    RemoveStaleTemps(*this, FolderOf(path), NowNs());
    return true;
  }
};

}  // namespace

std::string AccountId() {
  return {};
}

FileSystem& RealFileSystem() {
  static Win32FileSystem instance;
  return instance;
}

}  // namespace sorvel
