/*
 * Builds the songs a printed list is laid out from. TrackList makes one per path, and SetLengths
 * and SetSides then fill them in by position. The songs must therefore still be in the order the
 * lengths and the plan were made for.
 */
#include "core/print/tracklist.h"

#include "core/id3tag.h"
#include "core/paths.h"

namespace sorvel::print {

std::string PrintedTitle(const std::string& path, const FileSystem& fs) {
  ID3Tag tag;
  if (tag.GetID3Tag(path, fs)) {
    if (!tag.Artist.empty() && !tag.Title.empty()) return tag.Artist + " - " + tag.Title;
    if (!tag.Title.empty()) return tag.Title;
    if (!tag.Artist.empty()) return tag.Artist;
  }
  return path::BaseNamePart(path);
}

std::vector<Song> TrackList(const std::vector<std::string>& paths, const FileSystem& fs) {
  std::vector<Song> songs;
  songs.reserve(paths.size());
  for (const std::string& path : paths) {
    Song song;
    song.number = static_cast<int>(songs.size()) + 1;
    song.title = PrintedTitle(path, fs);
    songs.push_back(std::move(song));
  }
  return songs;
}

void SetLengths(std::vector<Song>& songs, std::span<const std::optional<std::int64_t>> lengthsMs) {
  // Within the shared range an unknown length also replaces a known one.
  for (std::size_t i = 0; i < songs.size() && i < lengthsMs.size(); ++i) {
    songs[i].lengthMs = lengthsMs[i];
  }
}

void SetSides(std::vector<Song>& songs, const medium::RunPlan& plan) {
  // Cleared first, so that no side from an earlier plan survives the return below.
  for (Song& song : songs) song.side = Side::None;
  if (plan.sides.size() != 2) return;
  const Side names[] = {Side::A, Side::B};
  for (std::size_t s = 0; s < 2; ++s) {
    const medium::Side& side = plan.sides[s];
    for (int i = side.first; i < side.first + side.count; ++i) {
      // first 3 and count 2 mark indexes 3 and 4, songs 4 and 5; indexes outside the list are
      // passed over.
      if (i >= 0 && i < static_cast<int>(songs.size()))
        songs[static_cast<std::size_t>(i)].side = names[s];
    }
  }
}

}  // namespace sorvel::print
