#pragma once

#include <string>

#include "core/services/filesystem.h"

// Which play list entries may be handed to a player.
namespace sorvel {

// An absolute path without line breaks naming an existing ordinary file
// (links followed). Nothing else is a song: a player would also fetch a web
// address, play its own sources ("av://..."), expand a folder into several
// songs, read a device such as /dev/zero without end, or wait on a FIFO.
bool IsPlayableSong(const std::string& path, const FileSystem& fs);

}  // namespace sorvel
