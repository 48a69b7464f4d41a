#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/gap.h"
#include "core/services/songinfo.h"

// How long a run takes, whether it fits the medium it is recorded on, and how
// a two-sided tape splits it. Pure: lengths in, figures and texts out.
namespace sorvel::medium {

// A medium the user records on. A tape has two sides of `sideSeconds` each;
// everything else one side of the whole length.
struct Medium {
  std::string_view key;  // as stored in the settings file: "md74", "c60", ...
  // The menu text: "MD 74分", "カセット C60 (片面30分)", ... (MediumLabel
  // gives it in the chosen language).
  std::string_view label;
  std::int64_t sideSeconds = 0;
  int sides = 0;  // 0 for "指定しない", 1, or 2 for a cassette
  bool chosen() const { return sides > 0; }
  bool tape() const { return sides == 2; }
};

// Every medium in menu order; the first is "指定しない" (`none`).
std::span<const Medium> Media();
// The menu text of `medium` in the chosen language.
std::string MediumLabel(const Medium& medium);
// The medium stored under `key`; "指定しない" for any key it does not know.
const Medium& MediumByKey(std::string_view key);

struct Song {
  std::optional<std::int64_t> lengthMs;  // empty: the length could not be read
  std::string name;                      // shown when the song is too long for a side
};

// The songs at `paths`, each named by its file name without folder and
// extension, with what `info` knows of its length now (pending counts as
// unknown; asking starts the read).
std::vector<Song> SongsOf(const std::vector<std::string>& paths, SongInfo& info);

// The silence the run puts around the songs.
struct Gaps {
  std::int64_t gapMs = kDefaultGapMilliseconds;
  // false: a gap between songs only (the dubbing edition); true: one after
  // every song, the last too (the hand-off edition's blank tracks).
  bool afterLast = false;
  // By song position in the list: a song joined to the next is followed by
  // no gap. A position beyond it is not joined.
  std::vector<bool> joinedToNext = {};

  bool joined(int song) const;
  // The silence between song `song` and the next.
  std::int64_t after(int song) const { return joined(song) ? 0 : gapMs; }
};

// The gaps of a list whose songs follow each other as `transitions` says.
Gaps GapsOf(const Transitions& transitions, bool afterLast = false);
// The other way round, for what counts only the silence between songs (a
// gap beyond the int range, which no song could follow, is cut to it).
Transitions TransitionsOf(const Gaps& gaps);

struct Side {
  int first = 0;  // list position of its first song
  int count = 0;
  std::int64_t usedMs = 0;  // songs and gaps on it; side B starts with a gap as its leader
  bool unknown = false;     // a song on it has no known length: usedMs is a least figure
};

struct RunPlan {
  std::int64_t totalMs = 0;  // songs and gaps; unknown songs count 0
  int unknownSongs = 0;
  const Medium* medium = nullptr;  // null: none; never null in a plan PlanRun returns
  // By whole seconds, as the panels show them. Both 0 without a medium.
  std::int64_t remainingSeconds = 0;
  std::int64_t overSeconds = 0;
  std::vector<Side> sides;   // two for a tape, else none
  std::vector<int> tooLong;  // list positions of songs longer than one side of a tape
  bool fits() const { return overSeconds == 0; }
};

// The run over the songs from list position `startAt` on (a take that starts
// at a later song); the earlier ones count nothing. Unknown lengths count as
// 0, so every figure is the least the run can take.
//
// A tape's side A takes songs while they fit, and side B takes the rest,
// starting with a gap as its leader after the tape is turned. Songs joined
// to each other go as one piece: one that does not fit on what is left of
// side A goes whole to side B rather than be cut by the turn. Only a piece
// longer than a side is cut, song by song where side A ends (it cannot be
// kept whole anywhere); B's leader then adds to the run. A first song longer
// than a side goes alone on side A.
RunPlan PlanRun(std::span<const Song> songs, const Gaps& gaps, const Medium& medium,
                int startAt = 0);

// Milliseconds to the nearest second as "M:SS", from an hour on "H:MM:SS".
// Negative figures read as 0:00.
std::string ClockText(std::int64_t ms);

// "合計 M:SS", with " 以上" when a length is unknown.
std::string TotalText(const RunPlan& plan);
// "残り M:SS" or "M:SS 超過"; for a tape "A面 残り M:SS / B面 残り M:SS", a
// side that overflows reading "A面 M:SS 超過". Empty without a medium.
std::string RemainingText(const RunPlan& plan);
// "A面 N曲 M:SS / B面 N曲 M:SS" (a side's time with " 以上" when a length on it is
// unknown); empty unless the medium is a tape.
std::string SidePlanText(const RunPlan& plan);
// "長すぎる曲があります: <name>", names joined by "、"; empty when none.
std::string TooLongText(const RunPlan& plan, std::span<const Song> songs);
// The question at the start of a run that does not fit: what does not fit,
// then "このまま録音しますか？". For a tape each side that overflows says so
// ("B面が 0:25 長すぎます。"), or names the songs on it longer than a side
// ("「<name>」(30:00) は片面 (23:00) に入りません。"), since a total is neither
// side's; for another medium the run's overflow.
std::string OverflowQuestion(const RunPlan& plan, std::span<const Song> songs);

}  // namespace sorvel::medium
