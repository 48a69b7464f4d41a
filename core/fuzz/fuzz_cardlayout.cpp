#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "core/gap.h"
#include "core/print/cardlayout.h"

namespace {

// Half an em for every byte that starts a character, as a face might give.
double HalfEm(std::string_view text, double pointSize, bool) {
  double chars = 0;
  for (const char c : text) chars += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return chars * 0.5 * pointSize * 25.4 / 72;
}

}  // namespace

// Titles from tags and file names are outside text: any bytes, any length.
// The first byte picks the layout and whether there are sides, lengths and
// joins; the rest is the title line and the songs, one a line.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t flags = data[0];
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= rest.size(); ++i) {
    if (i == rest.size() || rest[i] == '\n') {
      lines.emplace_back(rest.substr(start, i - start));
      start = i + 1;
    }
  }
  std::vector<sorvel::print::Song> songs;
  std::int64_t startMs = 0;
  for (std::size_t i = 1; i < lines.size() && songs.size() < 99; ++i) {
    sorvel::print::Song song{static_cast<int>(songs.size()) + 1, lines[i], {}, {}, {}, false};
    if (flags & 4) song.lengthMs = static_cast<std::int64_t>(lines[i].size()) * 37'000;
    if (flags & 8) song.side = i % 3 ? sorvel::print::Side::A : sorvel::print::Side::B;
    if (flags & 4) song.startMs = startMs;
    song.joinedToNext = (flags & 16) && i % 2;
    startMs +=
        song.lengthMs.value_or(0) + (song.joinedToNext ? 0 : sorvel::kDefaultGapMilliseconds);
    songs.push_back(song);
  }
  const auto layout = sorvel::print::kLayouts[flags % std::size(sorvel::print::kLayouts)];
  const sorvel::print::Sheet sheet = sorvel::print::LayOut(songs, layout, lines[0], HalfEm);

  constexpr double eps = 1e-6;
  for (const sorvel::print::TextRun& run : sheet.runs) {
    if (run.x < -eps || run.y < -eps || run.x + run.width > sheet.width + eps ||
        run.y + run.height > sheet.height + eps || run.width < -eps) {
      std::abort();
    }
    if (run.pointSize < sorvel::print::kFloorPointSize - eps) std::abort();
  }
  if (sheet.leftOut.size() > songs.size()) std::abort();
  if (!sheet.leftOut.empty() && sheet.leftOut.back() != static_cast<int>(songs.size())) {
    std::abort();
  }
  return 0;
}
