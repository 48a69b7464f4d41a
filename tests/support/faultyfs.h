/*
 * Wraps another FileSystem so that a test can make chosen operations fail and see afterwards what
 * was asked. The copying, removing, reading and writing calls all take the same path: record the
 * call, ask shouldFail(), then either return an error or forward to the wrapped system. The
 * queries isOrdinaryFile, isFolder, exists, info and list go straight through, neither recorded
 * nor failed. Readers that are handed out add what they deliver to a shared byte total.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/services/filesystem.h"

// A FileSystem that forwards to the real one but can be told to fail one
// operation, on its next call or always, and records every call. Lets a test
// show what happens on a full disk or a vanished file without a real fault
// (tests run as root, where permissions do not stop anything).
namespace sorvel::testing {

class FaultyFileSystem : public FileSystem {
 public:
  // The values index m_when, so a new operation also needs a new entry in that array.
  enum class Op { CopyFile, RemoveFile, ReadFile, WriteFileAtomic, ReadTail };
  enum class When { Never, Next, Always };

  struct Call {
    Op op;
    std::string path;    // the target for CopyFile
    std::string source;  // CopyFile only
  };

  // Only a reference is kept, so the wrapped file system must outlive this object.
  explicit FaultyFileSystem(FileSystem& inner = RealFileSystem()) : m_inner(inner) {}

  // Arms a single failure: calling it twice before the operation runs still fails just one call,
  // and it replaces an earlier failAlways.
  void failNext(Op op) { m_when[Index(op)] = When::Next; }
  void failAlways(Op op) { m_when[Index(op)] = When::Always; }
  void heal(Op op) { m_when[Index(op)] = When::Never; }

  mutable std::vector<Call> calls;
  // Failed calls count too, as they are recorded before the failure is decided.
  int count(Op op) const {
    int n = 0;
    for (const auto& c : calls) n += c.op == op ? 1 : 0;
    return n;
  }

  bool isOrdinaryFile(const std::string& path) const override {
    return m_inner.isOrdinaryFile(path);
  }
  bool isFolder(const std::string& path) const override { return m_inner.isFolder(path); }
  bool exists(const std::string& path) const override { return m_inner.exists(path); }

  std::optional<Info> info(const std::string& path) const override { return m_inner.info(path); }
  Listing list(const std::string& folder) const override { return m_inner.list(folder); }
  std::error_code copyFile(const std::string& source, const std::string& target,
                           AtTarget atTarget) override {
    calls.push_back({Op::CopyFile, target, source});
    if (shouldFail(Op::CopyFile)) return std::make_error_code(std::errc::no_space_on_device);
    return m_inner.copyFile(source, target, atTarget);
  }
  std::error_code copyFileWithProgress(const std::string& source, const std::string& target,
                                       AtTarget atTarget, const CopyProgress& progress) override {
    // Shares its Op with copyFile, so an armed failure hits whichever of the two is called first.
    // On such a failure progress is never called.
    calls.push_back({Op::CopyFile, target, source});
    if (shouldFail(Op::CopyFile)) return std::make_error_code(std::errc::no_space_on_device);
    return m_inner.copyFileWithProgress(source, target, atTarget, progress);
  }
  std::error_code removeFile(const std::string& path) override {
    calls.push_back({Op::RemoveFile, path, {}});
    if (shouldFail(Op::RemoveFile)) return std::make_error_code(std::errc::permission_denied);
    return m_inner.removeFile(path);
  }
  std::optional<std::string> readFile(const std::string& path) const override {
    calls.push_back({Op::ReadFile, path, {}});
    if (shouldFail(Op::ReadFile)) return std::nullopt;
    return m_inner.readFile(path);
  }
  std::optional<Tail> readTail(const std::string& path, std::size_t n) const override {
    calls.push_back({Op::ReadTail, path, {}});
    if (shouldFail(Op::ReadTail)) return std::nullopt;
    return m_inner.readTail(path, n);
  }
  // Counted and failed as ReadFile: both read a file's bytes. What the
  // readers give is added up in bytesRead.
  std::unique_ptr<Reader> openReader(const std::string& path) const override {
    calls.push_back({Op::ReadFile, path, {}});
    if (shouldFail(Op::ReadFile)) return nullptr;
    std::unique_ptr<Reader> inner = m_inner.openReader(path);
    // A null reader is passed on as it is, since a CountingReader around it would dereference null
    // at the first read.
    if (!inner) return nullptr;
    // The reader keeps a reference to bytesRead, so it must not be used after this object is gone.
    return std::make_unique<CountingReader>(std::move(inner), bytesRead);
  }
  // Bytes from readFile and readTail are not included.
  mutable std::uint64_t bytesRead = 0;
  bool writeFileAtomic(const std::string& path, std::string_view bytes,
                       Access access = Access::Usual) override {
    calls.push_back({Op::WriteFileAtomic, path, {}});
    if (shouldFail(Op::WriteFileAtomic)) return false;
    return m_inner.writeFileAtomic(path, bytes, access);
  }

 private:
  class CountingReader final : public Reader {
   public:
    CountingReader(std::unique_ptr<Reader> inner, std::uint64_t& total)
        : m_inner(std::move(inner)), m_total(total) {}
    std::optional<std::size_t> read(char* out, std::size_t count) override {
      const std::optional<std::size_t> got = m_inner->read(out, count);
      // A failed read adds nothing. Reads giving 4096, 4096 and 100 bytes add 8292.
      if (got) m_total += *got;
      return got;
    }

   private:
    std::unique_ptr<Reader> m_inner;
    std::uint64_t& m_total;
  };

  static std::size_t Index(Op op) { return static_cast<std::size_t>(op); }
  // Uses up a one-time failure as it reports it: after failNext(Op::ReadFile) the first read fails
  // and the second is forwarded. Ask it once per call, or the failure is lost.
  bool shouldFail(Op op) const {
    When& w = m_when[Index(op)];
    if (w == When::Next) {
      w = When::Never;
      return true;
    }
    return w == When::Always;
  }

  FileSystem& m_inner;
  // Mutable because const reads such as readFile also use up an armed failure.
  mutable When m_when[5] = {When::Never, When::Never, When::Never, When::Never, When::Never};
};

}  // namespace sorvel::testing
