#pragma once

#include <optional>
#include <vector>

#include "core/services/songtags.h"

// An album's songs that follow each other run into one another on the
// album, so the recording must not cut them apart with a gap.
namespace sorvel {

// Whether song `k` goes on into song `k + 1` on its album: both have the same
// album name (not empty) and the same disc (also when neither tells one), and
// the next's track number is one more. By list position, one per song, the
// last false. A song whose tags could not be read joins nothing.
std::vector<bool> AlbumJoins(const std::vector<std::optional<SongTags>>& tags);

// The joins of a list: those made by hand, and with `byAlbum` the album's too.
std::vector<bool> WithAlbumJoins(std::vector<bool> byHand, const std::vector<bool>& byAlbum);

}  // namespace sorvel
