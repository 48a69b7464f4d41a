#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/playlist/m3uformat.h"
#include "core/playlist/playlist.h"

namespace {

void Check(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

// Any bytes read as a play list, whole and in two pieces. Whatever is read
// is a list of songs that writes and reads back as the same songs; a path
// holding a line break is refused by the writer, never split.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const sorvel::PlayListRead read = sorvel::ReadPlayListBytes(bytes);
  Check(read.lines.size() <= static_cast<std::size_t>(sorvel::kMaxSongs));
  Check(read.stoppedAtLimit == (read.lines.size() == static_cast<std::size_t>(sorvel::kMaxSongs)));
  if (read.refused != sorvel::PlayListRead::Refused::No) Check(read.lines.empty());
  for (const auto& line : read.lines) {
    Check(!line.empty() && line.front() != '#' && !sorvel::HasLineBreak(line));
    Check(line.size() <= sorvel::kMaxPlayListLine);
  }

  // The same songs however the bytes arrive.
  sorvel::PlayListReader pieces;
  const std::size_t split = size == 0 ? 0 : data[0] % (size + 1);
  if (pieces.feed(bytes.substr(0, split))) pieces.feed(bytes.substr(split));
  const sorvel::PlayListRead again = pieces.finish();
  Check(again.lines == read.lines && again.refused == read.refused &&
        again.stoppedAtLimit == read.stoppedAtLimit);

  const std::vector<std::string>& paths = read.lines;
  const auto written = sorvel::WritePlayListBytes(paths);
  Check(written.has_value());
  // A first path that begins with a byte order mark loses it, as any file
  // that begins with one does; no song's path begins that way.
  const bool markFirst = !paths.empty() && paths.front().starts_with("\xEF\xBB\xBF");
  if (!markFirst) Check(sorvel::ReadPlayListBytes(*written).lines == paths);

  sorvel::PlayList list;
  list.ReplaceAll(paths);
  Check(sorvel::PlayListPaths(list) == paths);

  // The fuzzer's bytes as one path: with a CR or an LF it is refused, and
  // without one it comes back as it was (a single song line).
  const std::string path = "/" + std::string(bytes.substr(0, sorvel::kMaxPlayListLine - 1));
  const auto one = sorvel::WritePlayListBytes({path});
  Check(one.has_value() != sorvel::HasLineBreak(path));
  if (one) Check(sorvel::ReadPlayListBytes(*one).lines == std::vector<std::string>{path});
  return 0;
}
