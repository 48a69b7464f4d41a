/*
 * Neighbouring songs' tags yield one join flag per list position, which a second step merges by OR
 * with the flags set by hand.
 */
#include "core/playlist/albumjoins.h"

#include <algorithm>

namespace sorvel {

namespace {

bool GoesOnInto(const SongTags& song, const SongTags& next) {
  // Without the check above zero, track 0 would join to track 1.
  return !song.album.empty() && song.album == next.album && song.disc == next.disc &&
         song.track > 0 && next.track == song.track + 1;
}

}  // namespace

std::vector<bool> AlbumJoins(const std::vector<std::optional<SongTags>>& tags) {
  std::vector<bool> joins(tags.size(), false);
  // Written as k + 1 because size() - 1 would wrap round on an empty list.
  for (std::size_t k = 0; k + 1 < tags.size(); ++k) {
    joins[k] = tags[k] && tags[k + 1] && GoesOnInto(*tags[k], *tags[k + 1]);
  }
  return joins;
}

std::vector<bool> WithAlbumJoins(std::vector<bool> byHand, const std::vector<bool>& byAlbum) {
  // Growing to the longer length keeps byHand[k] in range and drops no join made by hand.
  byHand.resize(std::max(byHand.size(), byAlbum.size()), false);
  for (std::size_t k = 0; k < byAlbum.size(); ++k) byHand[k] = byHand[k] || byAlbum[k];
  return byHand;
}

}  // namespace sorvel
