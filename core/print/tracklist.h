#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/medium/runplan.h"

#include "core/print/cardlayout.h"
#include "core/services/filesystem.h"

// The songs of a play list as a printed track list names them.
namespace sorvel::print {

// "artist - title" from the song's ID3v1 tag, as the recording window shows
// the song; the one of the two the tag has when it has only one; the file's
// base name when it has neither or no tag at all.
std::string PrintedTitle(const std::string& path, const FileSystem& fs);

// Every path numbered from 1 with its printed title; lengths unknown, no side.
std::vector<Song> TrackList(const std::vector<std::string>& paths, const FileSystem& fs);

// Song i takes lengthsMs[i]; songs beyond the lengths keep theirs.
void SetLengths(std::vector<Song>& songs, std::span<const std::optional<std::int64_t>> lengthsMs);

// With a tape, every song the side the run records it on; otherwise no side.
void SetSides(std::vector<Song>& songs, const medium::RunPlan& plan);

}  // namespace sorvel::print
