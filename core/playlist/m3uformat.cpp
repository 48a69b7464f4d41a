#include "core/playlist/m3uformat.h"

#include "core/text.h"

namespace sorvel {

PlayListRead ReadPlayListBytes(std::string_view bytes) {
  PlayListRead read;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t cr = bytes.find('\r', start);
    std::size_t end = cr == std::string_view::npos ? bytes.size() : cr;
    read.lines.push_back(text::FromSystemCodePage(bytes.substr(start, end - start)));
    start = end + 1;
    if (cr != std::string_view::npos && start < bytes.size() && bytes[start] == '\n') ++start;
    if (static_cast<int>(read.lines.size()) == kMaxSongs) {
      read.stoppedAtLimit = true;
      break;
    }
  }
  return read;
}

std::string WritePlayListBytes(const std::vector<std::string>& paths) {
  std::string bytes;
  for (const auto& p : paths) {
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
