#include "core/playlist/m3uformat.h"

#include <algorithm>
#include <utility>

#include "core/paths.h"
#include "core/text.h"

namespace sorvel {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

bool IsRelative(std::string_view path) {
#ifdef _WIN32
  return !path.starts_with('\\') && !path.starts_with('/') && path::DrivePart(path).empty();
#else
  return !path.starts_with('/');
#endif
}

// The local path a "file:" URI names, as players on Linux write them into
// their lists; nothing for any other line, for another machine's file, or for
// a URI that is not well formed or names no possible path.
std::optional<std::string> FileUriPath(std::string_view line) {
  constexpr std::string_view kScheme = "file:";
  if (line.size() < kScheme.size() || text::AsciiLower(line.substr(0, kScheme.size())) != kScheme)
    return std::nullopt;
  std::string_view rest = line.substr(kScheme.size());
  if (rest.starts_with("//")) {
    rest.remove_prefix(2);
    const std::size_t slash = rest.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    const std::string host = text::AsciiLower(rest.substr(0, slash));
    if (!host.empty() && host != "localhost") return std::nullopt;
    rest.remove_prefix(slash);
  }
  // A query or a fragment has no place in a file's name.
  if (!rest.starts_with('/') || rest.find_first_of("?#") != std::string_view::npos)
    return std::nullopt;
  // Decoding comes after the test for "?" and "#", so "%23" can still put a "#" into the file's
  // name.
  std::optional<std::string> decoded = text::PercentDecode(rest);
  if (!decoded) return std::nullopt;
  std::string& path = *decoded;
  // Escapes such as "%0A" bring these characters in only now. The length 3 keeps the NUL in the
  // set, which a plain literal would end at.
  if (path.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) return std::nullopt;
#ifdef _WIN32
  // "file:///C:/Music/a.mp3"
  if (path.size() < 3 || path[2] != ':' || path::DrivePart(path.substr(1)).empty())
    return std::nullopt;
  path.erase(0, 1);
  std::replace(path.begin(), path.end(), '/', '\\');
#endif
  return decoded;
}

// "http://", "smb://", "file://host/": a name for a player to fetch, which
// no folder of ours can hold.
bool HasScheme(std::string_view line) {
  auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  if (line.empty() || !letter(line.front())) return false;
  for (std::size_t i = 1; i < line.size(); ++i) {
    const char c = line[i];
    if (c == ':') return line.substr(i + 1).starts_with("//");
    if (!letter(c) && !(c >= '0' && c <= '9') && c != '+' && c != '.' && c != '-') return false;
  }
  return false;
}

std::string_view TrimSpaces(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The bytes of a list that is not UTF-8: written on Windows, where the lists
// of Japanese users are in CP932.
std::string FromWindowsCodePage(std::string_view bytes) {
#ifdef _WIN32
  return text::FromSystemCodePage(bytes);
#else
  return text::DecodeCp932(bytes);
#endif
}

}  // namespace

void PlayListReader::Utf8Check::feed(std::string_view bytes) {
  for (const char byte : bytes) {
    if (m_bad) return;
    const auto c = static_cast<unsigned char>(byte);
    if (m_need > 0) {
      if (c < m_low || c > m_high) m_bad = true;
      m_low = 0x80;
      m_high = 0xBF;
      --m_need;
      continue;
    }
    if (c < 0x80) continue;
    // The shortest form only, and no surrogates nor anything past U+10FFFF.
    if (c >= 0xC2 && c <= 0xDF) {
      m_need = 1;
    } else if (c >= 0xE0 && c <= 0xEF) {
      m_need = 2;
      if (c == 0xE0) m_low = 0xA0;
      if (c == 0xED) m_high = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      m_need = 3;
      if (c == 0xF0) m_low = 0x90;
      if (c == 0xF4) m_high = 0x8F;
    } else {
      m_bad = true;
    }
  }
}

void PlayListReader::Utf8Check::endLine() {
  if (m_need > 0) m_bad = true;
}

PlayListReader::PlayListReader(std::string folder, PlayListLimits limits, Exists exists)
    : m_folder(std::move(folder)), m_limits(limits), m_exists(std::move(exists)) {}

bool PlayListReader::feed(std::string_view bytes) {
  if (m_done) return false;
  const std::uint64_t room = m_limits.total - m_consumed;
  const bool overLimit = bytes.size() > room;
  if (overLimit) bytes = bytes.substr(0, static_cast<std::size_t>(room));
  m_consumed += bytes.size();

  while (!bytes.empty() && !m_done) {
    const std::size_t end = bytes.find_first_of("\r\n");
    const std::string_view piece =
        bytes.substr(0, end == std::string_view::npos ? bytes.size() : end);
    m_utf8.feed(piece);
    if (m_skipping) {
      // The rest of an overlong "#" line: nothing of it is kept.
    } else if (m_line.size() + piece.size() > m_limits.line) {
      // Players write long information lines (pictures, lyrics); no song is
      // lost by passing over one. A path that long names no file.
      std::string head = m_line.substr(0, 4);
      if (head.size() < 4) head.append(piece.substr(0, 4 - head.size()));
      std::string_view start = head;
      if (m_firstLine && start.starts_with(kByteOrderMark)) {
        start.remove_prefix(kByteOrderMark.size());
        m_utf8.byteOrderMark = true;
      }
      if (!start.starts_with('#')) {
        refuse(PlayListRead::Refused::LongLine);
        return false;
      }
      m_skipping = true;
      m_line.clear();
    } else {
      m_line.append(piece);
    }
    if (end == std::string_view::npos) break;
    if (m_skipping) {
      m_skipping = false;
      m_firstLine = false;
      m_utf8.endLine();
    } else {
      endLine();
    }
    // CR LF is one line end; any other CR or LF is an empty line, passed over.
    bytes.remove_prefix(end + 1);
  }
  if (!m_done && overLimit) refuse(PlayListRead::Refused::TooLarge);
  return !m_done;
}

void PlayListReader::endLine() {
  m_utf8.endLine();
  if (std::exchange(m_firstLine, false) && std::string_view(m_line).starts_with(kByteOrderMark)) {
    m_line.erase(0, kByteOrderMark.size());
    m_utf8.byteOrderMark = true;
  }
  if (m_line == kJoinMarker) m_joinNext = true;
  if (m_line.empty() || m_line.front() == '#') {
    m_line.clear();
    return;
  }
  m_raw.push_back(std::move(m_line));
  m_line.clear();
  m_read.joinedToNext.push_back(std::exchange(m_joinNext, false));
  if (static_cast<int>(m_raw.size()) == kMaxSongs) {
    m_read.stoppedAtLimit = true;
    m_done = true;
  }
}

std::string PlayListReader::resolve(const std::string& raw, bool utf8) const {
  auto place = [this](std::string_view path) {
    if (m_folder.empty() || !IsRelative(path) || HasScheme(path)) return std::string(path);
    return path::JoinPath(m_folder, path);
  };
#ifndef _WIN32
  // A name here is bytes, and one that is no UTF-8 makes a list of ours no
  // UTF-8 either: a line that names a file as it stands is that file.
  if (!utf8 && m_exists) {
    if (std::string placed = place(raw); m_exists(placed)) return placed;
  }
#endif
  std::string line = utf8 ? raw : FromWindowsCodePage(raw);
  if (auto local = FileUriPath(line)) return std::move(*local);
  if (HasScheme(line)) return line;
  std::string written = place(line);
  if (!m_exists || m_exists(written)) return written;

  std::vector<std::string> others;
  const std::string_view trimmed = TrimSpaces(line);
  if (!trimmed.empty() && trimmed.size() != line.size()) others.push_back(place(trimmed));
#ifndef _WIN32
  // A list from Windows names its relative songs with "\".
  auto slashed = [](std::string_view path) {
    std::string with(path);
    std::replace(with.begin(), with.end(), '\\', '/');
    return with;
  };
  const bool windowsRelative = IsRelative(line) && line.find('\\') != std::string::npos;
  if (windowsRelative) {
    if (!trimmed.empty() && trimmed.size() != line.size())
      others.push_back(place(slashed(trimmed)));
    others.insert(others.begin(), place(slashed(line)));
  }
#endif
  for (const std::string& other : others) {
    if (m_exists(other)) return other;
  }
#ifndef _WIN32
  if (windowsRelative) return others.front();
#endif
  return written;
}

void PlayListReader::refuse(PlayListRead::Refused why) {
  m_read = PlayListRead{};
  m_read.refused = why;
  m_raw.clear();
  m_line.clear();
  m_done = true;
}

PlayListRead PlayListReader::finish() {
  if (!m_done) {
    // A "#" line cut off by the end of the file is passed over like any other.
    if (!m_skipping) endLine();
    m_done = true;
  }
  if (m_read.refused != PlayListRead::Refused::No) return std::move(m_read);
  const bool utf8 = m_utf8.byteOrderMark || m_utf8.valid();
  for (const std::string& raw : m_raw) {
    std::string line = resolve(raw, utf8);
    // Decoding and the list's folder make a line longer; bounded all the same.
    if (line.size() > m_limits.line) {
      refuse(PlayListRead::Refused::LongLine);
      return std::move(m_read);
    }
    m_read.lines.push_back(std::move(line));
  }
  m_raw.clear();
  // The last song has none to be joined to.
  if (!m_read.joinedToNext.empty()) m_read.joinedToNext.back() = false;
  return std::move(m_read);
}

PlayListRead ReadPlayListBytes(std::string_view bytes, const std::string& folder,
                               PlayListReader::Exists exists) {
  PlayListReader reader(folder, {}, std::move(exists));
  reader.feed(bytes);
  return reader.finish();
}

bool HasM3uExtension(std::string_view path) {
  const std::string extension = text::AsciiLower(path::ExtensionPart(path));
  return extension == "m3u" || extension == "m3u8";
}

bool HasLineBreak(std::string_view text) {
  return text.find_first_of("\r\n") != std::string_view::npos;
}

std::string VisibleLineBreaks(std::string_view text) {
  std::string shown;
  shown.reserve(text.size());
  for (char c : text) {
    if (c == '\r' || c == '\n') {
      shown += "\u21B5";
    } else {
      shown += c;
    }
  }
  return shown;
}

std::optional<std::string> WritePlayListBytes(const std::vector<std::string>& paths,
                                              const std::vector<bool>& joinedToNext) {
  std::string bytes;
  for (std::size_t i = 0; i < paths.size(); ++i) {
    const std::string& p = paths[i];
    if (HasLineBreak(p)) return std::nullopt;
    if (i + 1 < paths.size() && i < joinedToNext.size() && joinedToNext[i]) {
      bytes += kJoinMarker;
      bytes += "\r\n";
    }
    bytes += text::ToSystemCodePage(p);
    bytes += "\r\n";
  }
  return bytes;
}

std::vector<std::string> PlayListPaths(const PlayList& list) {
  std::vector<std::string> paths;
  paths.reserve(list.entries().size());
  for (const auto& e : list.entries()) paths.push_back(EntryPath(e));
  return paths;
}

}  // namespace sorvel
