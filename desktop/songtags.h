#pragma once

#include <QString>

#include <optional>

#include "core/services/songtags.h"

namespace sorvel::ui {

// The song's tags read with TagLib, its ID3v1 tag left out; the first tag of
// the file that has a field gives it (ID3v2 before APE in an MP3, the Vorbis
// comment before ID3v2 in a FLAC, ID3v2 before RIFF INFO in a WAV). Disc and
// track numbers outside 1..999 count as not given. Empty when TagLib cannot
// open the file as a song. Blocks on the disk.
std::optional<SongTags> ReadSongTags(const QString& path);

// SongTagReader on ReadSongTags.
class TagLibSongTags : public SongTagReader {
 public:
  std::optional<SongTags> tags(const std::string& path) const override;
};

}  // namespace sorvel::ui
