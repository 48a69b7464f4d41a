#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/playlist/m3uformat.h"
#include "core/playlist/playlist.h"

// Any bytes read as a play list; paths written and read back must be the same
// paths whenever they can be (no CR in a line, fewer than 99 lines).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const sorvel::PlayListRead read = sorvel::ReadPlayListBytes(bytes);
  if (read.lines.size() > static_cast<std::size_t>(sorvel::kMaxSongs)) std::abort();
  if (read.stoppedAtLimit != (read.lines.size() == static_cast<std::size_t>(sorvel::kMaxSongs))) {
    std::abort();
  }
  for (const auto& line : read.lines) {
    if (line.find('\r') != std::string::npos) std::abort();
  }

  if (read.stoppedAtLimit) return 0;
  const std::vector<std::string>& paths = read.lines;
  const auto back = sorvel::ReadPlayListBytes(sorvel::WritePlayListBytes(paths));
  if (back.lines != paths) std::abort();

  sorvel::PlayList list;
  list.ReplaceAll(back.lines);
  if (sorvel::PlayListPaths(list) != paths) std::abort();
  return 0;
}
