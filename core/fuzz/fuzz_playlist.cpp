#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/paths.h"
#include "core/playlist/m3uformat.h"
#include "core/playlist/playlist.h"
#include "core/playlist/playlistcommands.h"
#include "core/text.h"
#include "tests/support/fakedesktop.h"

namespace {

void Check(bool holds) {
  if (!holds) std::abort();
}

// Which paths exist, fixed for one input: about one in three.
bool Exists(const std::string& path) {
  return std::hash<std::string>{}(path) % 3 == 0;
}

// Files in memory whose writes and reads fail when the input says so.
class MemoryFileSystem : public sorvel::FileSystem {
 public:
  std::map<std::string, std::string> files;
  bool failWrites = false;
  bool failReads = false;

  bool isOrdinaryFile(const std::string& path) const override { return files.count(path) > 0; }
  bool isFolder(const std::string& path) const override { return path == "/"; }
  bool exists(const std::string& path) const override {
    return isOrdinaryFile(path) || isFolder(path) || Exists(path);
  }
  std::optional<Info> info(const std::string&) const override { return std::nullopt; }
  Listing list(const std::string&) const override { return {}; }
  std::error_code copyFile(const std::string&, const std::string&, AtTarget) override {
    return std::make_error_code(std::errc::not_supported);
  }
  std::error_code removeFile(const std::string& path) override {
    files.erase(path);
    return {};
  }
  std::optional<std::string> readFile(const std::string& path) const override {
    const auto it = files.find(path);
    if (failReads || it == files.end()) return std::nullopt;
    return it->second;
  }
  std::optional<Tail> readTail(const std::string&, std::size_t) const override {
    return std::nullopt;
  }
  std::unique_ptr<Reader> openReader(const std::string& path) const override {
    const auto it = files.find(path);
    if (it == files.end()) return nullptr;
    return std::make_unique<StringReader>(it->second, failReads);
  }
  bool writeFileAtomic(const std::string& path, std::string_view bytes, Access) override {
    if (failWrites) return false;
    files[path] = std::string(bytes);
    return true;
  }

 private:
  // Seven bytes at a time, so that lines and markers fall across reads.
  class StringReader : public Reader {
   public:
    StringReader(std::string bytes, bool fail) : m_bytes(std::move(bytes)), m_fail(fail) {}
    std::optional<std::size_t> read(char* out, std::size_t count) override {
      if (m_fail) return std::nullopt;
      const std::size_t n = std::min({count, m_bytes.size() - m_at, std::size_t(7)});
      m_bytes.copy(out, n, m_at);
      m_at += n;
      return n;
    }

   private:
    std::string m_bytes;
    std::size_t m_at = 0;
    bool m_fail;
  };
};

}  // namespace

// Any bytes read as a play list, whole and in two pieces, bare and beside a
// folder whose files come and go. Whatever is read is a bounded list of songs
// that writes and reads back as the same songs and joins; a path holding a
// line break is refused by the writer, never split. Saving it through the
// file commands writes exactly those bytes, or, when the write fails, changes
// nothing but for an error box; loading what was saved gives what a read of
// those bytes gives.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const sorvel::PlayListRead read = sorvel::ReadPlayListBytes(bytes);
  Check(read.lines.size() <= static_cast<std::size_t>(sorvel::kMaxSongs));
  Check(read.stoppedAtLimit == (read.lines.size() == static_cast<std::size_t>(sorvel::kMaxSongs)));
  Check(read.joinedToNext.size() == read.lines.size());
  if (!read.joinedToNext.empty()) Check(!read.joinedToNext.back());
  if (read.refused != sorvel::PlayListRead::Refused::No) Check(read.lines.empty());
  for (const auto& line : read.lines) {
    Check(!line.empty() && line.front() != '#' && !sorvel::HasLineBreak(line));
    Check(line.size() <= sorvel::kMaxPlayListLine);
  }

  // Beside a folder, with some written forms of a path there: still bounded.
  const sorvel::PlayListRead placed = sorvel::ReadPlayListBytes(bytes, "/l", Exists);
  Check(placed.lines.size() == read.lines.size() || placed.refused != read.refused);
  for (const auto& line : placed.lines) {
    Check(!line.empty() && !sorvel::HasLineBreak(line) && line.size() <= sorvel::kMaxPlayListLine);
  }

  // The same songs however the bytes arrive.
  sorvel::PlayListReader pieces;
  const std::size_t split = size == 0 ? 0 : data[0] % (size + 1);
  if (pieces.feed(bytes.substr(0, split))) pieces.feed(bytes.substr(split));
  const sorvel::PlayListRead again = pieces.finish();
  Check(again.lines == read.lines && again.refused == read.refused &&
        again.stoppedAtLimit == read.stoppedAtLimit && again.joinedToNext == read.joinedToNext);

  const std::vector<std::string>& paths = read.lines;
  const auto written = sorvel::WritePlayListBytes(paths, read.joinedToNext);
  Check(written.has_value());
  // A first path that begins with a byte order mark loses it, as any file
  // that begins with one does; no song's path begins that way. A name that is
  // no UTF-8 makes the written list none either, and so read as CP932.
  const bool markFirst = !paths.empty() && paths.front().starts_with("\xEF\xBB\xBF");
  bool utf8 = true;
  for (const auto& p : paths) utf8 = utf8 && sorvel::text::IsUtf8(p);
  if (!markFirst && utf8) {
    const sorvel::PlayListRead back = sorvel::ReadPlayListBytes(*written);
    Check(back.lines == paths && back.joinedToNext == read.joinedToNext);
  }

  sorvel::PlayList list;
  list.ReplaceAll(paths, read.joinedToNext);
  Check(sorvel::PlayListPaths(list) == paths);
  Check(list.joins() == read.joinedToNext);

  // Saved and loaded through the file commands, writes and reads failing as
  // the input's last byte says.
  MemoryFileSystem files;
  sorvel::testing::FakeDesktop desktop;
  const std::string name = "/list.m3u";
  files.files[name] = "old";
  const std::uint8_t faults = size == 0 ? 0 : data[size - 1];
  files.failWrites = (faults & 1) != 0;
  sorvel::PlayListFiles commands({list, desktop, [] { return std::string("/"); }, {}, files});
  commands.SavePlayList(name);
  if (files.failWrites) {
    Check(files.files[name] == "old" && commands.fileName().empty());
    Check(desktop.messages.size() == 1 && desktop.lastMessage().icon == sorvel::MsgIcon::Error);
  } else {
    Check(files.files[name] == *written && commands.fileName() == name);
    Check(desktop.messages.empty());
  }
  files.failReads = (faults & 2) != 0;
  desktop.clearRecords();
  sorvel::PlayList loaded;
  sorvel::PlayListFiles loader({loaded, desktop, [] { return std::string("/"); }, {}, files});
  loader.LoadThePlayList(name);
  if (files.failReads) {
    // A read that fails costs nothing: the list stays as it was.
    Check(loaded.empty() && loader.fileName().empty() && desktop.messages.size() == 1);
  } else {
    sorvel::PlayListReader expected(sorvel::path::FolderPart(name), {},
                                    [&files](const std::string& p) { return files.exists(p); });
    expected.feed(files.files[name]);
    const sorvel::PlayListRead want = expected.finish();
    if (want.refused == sorvel::PlayListRead::Refused::No) {
      Check(sorvel::PlayListPaths(loaded) == want.lines && loaded.joins() == want.joinedToNext);
    } else {
      Check(loaded.empty());
    }
  }

  // The fuzzer's bytes as one path: with a CR or an LF it is refused, and
  // without one it comes back as it was (a single song line).
  const std::string path = "/" + std::string(bytes.substr(0, sorvel::kMaxPlayListLine - 1));
  const auto one = sorvel::WritePlayListBytes({path});
  Check(one.has_value() != sorvel::HasLineBreak(path));
  if (one && sorvel::text::IsUtf8(path)) {
    Check(sorvel::ReadPlayListBytes(*one).lines == std::vector<std::string>{path});
  }
  return 0;
}
