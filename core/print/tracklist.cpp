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

}  // namespace sorvel::print
