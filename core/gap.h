#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The silence that follows a song on the recording. A recorder marks a track
// where it hears a long enough silence, so the gap is what makes each song a
// track; a song joined to the next (a live album, a classical work, a mix that
// must not be cut) is followed by no silence at all. This header owns the
// gap's default and bounds: nothing else spells them.
namespace sorvel {

inline constexpr int kDefaultGapMilliseconds = 5000;
inline constexpr int kMinGapMilliseconds = 500;
inline constexpr int kMaxGapMilliseconds = 30000;

// The silence after each song of a list: the list's gap, except after a song
// joined to the next.
struct Transitions {
  int gapMilliseconds = kDefaultGapMilliseconds;
  std::vector<bool> joinedToNext;  // by song position; a position beyond it is not joined

  bool joined(int song) const {
    return song >= 0 && static_cast<std::size_t>(song) < joinedToNext.size() &&
           joinedToNext[static_cast<std::size_t>(song)];
  }
  // The silence between song `song` and song `song + 1`.
  int after(int song) const { return joined(song) ? 0 : gapMilliseconds; }
};

// The gap as the user types it in seconds: "2", "2.5", ".5", full-width
// digits too, spaces around it allowed; to the nearest millisecond. Empty for
// anything else, or a gap outside the bounds.
std::optional<int> GapFromSecondsText(std::string_view text);
// The gap in seconds as that box shows it: "5", "2.5", "0.75".
std::string GapSecondsText(int milliseconds);

}  // namespace sorvel
