#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/medium/runplan.h"

#include "core/gap.h"
#include "core/print/cardlayout.h"
#include "core/services/filesystem.h"
#include "core/services/songtags.h"

// The songs of a play list as a printed track list names them.
namespace sorvel::print {

// Where a title may come from besides the song file's own bytes.
struct TitleSources {
  const SongTagReader* tags = nullptr;  // none: the ID3v1 tag and the name only
  // The song a work copy was copied from; an empty answer, or none: the
  // path is the song's own.
  std::function<std::string(const std::string& path)> originalOf;
};

// The title printed for song `number` (from 1) at `path`: "artist - title"
// from the tags TagLib reads, or the one of the two they have; failing that,
// the same from the ID3v1 tag; failing that, the base name of the song's own
// file (a work copy's original), without a leading track number the card
// prints anyway ("03 静かな夜" as song 3, "03 - 静かな夜" anywhere).
std::string PrintedTitle(const std::string& path, int number, const FileSystem& fs,
                         const TitleSources& sources = {});

// The base name without a leading track number: two digits with a leading
// zero, or `number` itself, followed by spaces, ".", "-" or "_" and more.
std::string WithoutTrackNumber(const std::string& baseName, int number);

// Every path numbered from 1 with its printed title; lengths unknown, no side.
std::vector<Song> TrackList(const std::vector<std::string>& paths, const FileSystem& fs,
                            const TitleSources& sources = {});

// Song i takes lengthsMs[i]; songs beyond the lengths keep theirs.
void SetLengths(std::vector<Song>& songs, std::span<const std::optional<std::int64_t>> lengthsMs);

// With a tape, every song the side the run records it on; otherwise no side.
void SetSides(std::vector<Song>& songs, const medium::RunPlan& plan);

// Where each song starts in the recording, counted from the first song's
// first sample: every length before it and the silence after each (none
// after a song joined to the next). Unknown from the first song whose
// length is not known on. Marks the joins.
void SetStarts(std::vector<Song>& songs, const Transitions& transitions);

// The layout a run on `medium` is printed on first: a tape's J-card, an MD's
// label, a CD-R's insert; the J-card for anything else.
Layout LayoutFor(const medium::Medium& medium);

}  // namespace sorvel::print
