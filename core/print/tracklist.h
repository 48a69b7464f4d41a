#pragma once

#include <string>
#include <vector>

#include "core/filesystem.h"
#include "core/print/cardlayout.h"

// The songs of a play list as a printed track list names them.
namespace sorvel::print {

// "artist - title" from the song's ID3v1 tag, as the recording window shows
// the song; the one of the two the tag has when it has only one; the file's
// base name when it has neither or no tag at all.
std::string PrintedTitle(const std::string& path, const FileSystem& fs = RealFileSystem());

// Every path numbered from 1 with its printed title; lengths unknown, no side.
std::vector<Song> TrackList(const std::vector<std::string>& paths,
                            const FileSystem& fs = RealFileSystem());

}  // namespace sorvel::print
