#pragma once

#include <optional>
#include <string>

// What a song file's tags say of it, as TagLib reads them (ID3v2, Vorbis
// comments, MP4, APE, RIFF INFO). The ID3v1 tag is not among them: core's
// ID3Tag reads it in the code page the recorder's users write it in.
namespace sorvel {

struct SongTags {
  std::string title;  // UTF-8; empty when the tags have none
  std::string artist;
  std::string album;
  int disc = 0;   // 1 for the first disc of a set; 0 when the tags do not say
  int track = 0;  // 1 for the first track of its disc; 0 when the tags do not say

  bool empty() const {
    return title.empty() && artist.empty() && album.empty() && disc == 0 && track == 0;
  }
  // "artist - title", or the one of the two there is; empty without either.
  std::string artistTitle() const {
    if (!artist.empty() && !title.empty()) return artist + " - " + title;
    return title.empty() ? artist : title;
  }
  bool operator==(const SongTags&) const = default;
};

class SongTagReader {
 public:
  virtual ~SongTagReader() = default;
  // The tags of the file at `path`; empty when it cannot be read as a song
  // (missing, not a song, damaged). A song without tags gives empty SongTags.
  // Reads the file: a list of 99 songs takes a moment, not a minute.
  virtual std::optional<SongTags> tags(const std::string& path) const = 0;
};

}  // namespace sorvel
