/*
 * Turns play list bytes into song paths and back. Pieces given to feed gather in m_line until a CR
 * or LF; endLine then drops or converts that line and adds its path to m_read, and finish closes a
 * last line that has no line end and hands the result over. Once m_done is set, by the 99th song,
 * a refusal or finish, further bytes are ignored.
 */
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

}  // namespace

PlayListReader::PlayListReader(std::string folder, PlayListLimits limits)
    : m_folder(std::move(folder)), m_limits(limits) {}

bool PlayListReader::feed(std::string_view bytes) {
  if (m_done) return false;
  // Each piece is cut to the room left, so m_consumed stays within the total and this cannot wrap.
  // With 10 bytes of room, a piece of 12 is cut to 10 and still read, as the 99th song may be in
  // it.
  const std::uint64_t room = m_limits.total - m_consumed;
  const bool overLimit = bytes.size() > room;
  if (overLimit) bytes = bytes.substr(0, static_cast<std::size_t>(room));
  m_consumed += bytes.size();

  while (!bytes.empty() && !m_done) {
    const std::size_t end = bytes.find_first_of("\r\n");
    const std::size_t take = end == std::string_view::npos ? bytes.size() : end;
    // Tested before appending, so m_line stays within the limit even when no line end ever comes;
    // a line of exactly the limit passes.
    if (m_line.size() + take > m_limits.line) {
      refuse(PlayListRead::Refused::LongLine);
      return false;
    }
    m_line.append(bytes.substr(0, take));
    if (end == std::string_view::npos) break;
    endLine();
    // CR LF is one line end; any other CR or LF is an empty line, passed over.
    bytes.remove_prefix(end + 1);
  }
  if (!m_done && overLimit) refuse(PlayListRead::Refused::TooLarge);
  return !m_done;
}

void PlayListReader::endLine() {
  // The exchange clears the flag whatever the first line holds. The mark must go before the "#"
  // test, or a header behind it would be taken for a song.
  if (std::exchange(m_firstLine, false) && std::string_view(m_line).starts_with(kByteOrderMark)) {
    m_line.erase(0, kByteOrderMark.size());
  }
  if (m_line.empty() || m_line.front() == '#') {
    m_line.clear();
    return;
  }
  std::string line = text::FromSystemCodePage(m_line);
  m_line.clear();
  if (auto local = FileUriPath(line)) {
    line = std::move(*local);
  } else if (!m_folder.empty() && IsRelative(line)) {
    line = path::JoinPath(m_folder, line);
  }
  m_read.lines.push_back(std::move(line));
  // Reading stops here without looking further, so a list of exactly 99 songs sets the flag too.
  if (static_cast<int>(m_read.lines.size()) == kMaxSongs) {
    m_read.stoppedAtLimit = true;
    m_done = true;
  }
}

void PlayListReader::refuse(PlayListRead::Refused why) {
  m_read = PlayListRead{};
  m_read.refused = why;
  m_line.clear();
  m_done = true;
}

PlayListRead PlayListReader::finish() {
  if (!m_done) endLine();
  m_done = true;
  return std::move(m_read);
}

PlayListRead ReadPlayListBytes(std::string_view bytes, const std::string& folder) {
  PlayListReader reader(folder);
  // The result can be ignored, because finish reports a refusal in what it returns.
  reader.feed(bytes);
  return reader.finish();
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

std::optional<std::string> WritePlayListBytes(const std::vector<std::string>& paths) {
  std::string bytes;
  for (const auto& p : paths) {
    if (HasLineBreak(p)) return std::nullopt;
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
