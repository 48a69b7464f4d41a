#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/playlist/playlist.h"

// The .m3u play list file: one song path per line, CR LF after every line, no
// header. Reading and writing work on bytes; the code that opens files is in
// playlistcommands.h.
namespace sorvel {

struct PlayListRead {
  std::vector<std::string> lines;  // at most kMaxSongs, in file order, as text
  bool stoppedAtLimit = false;     // the 99th line was read (the limit message is due)
};

// Lines end at CR; an LF right after the CR belongs to that line end; a lone LF
// stays in the line; the last line needs no line end. Nothing is dropped or
// changed. Reading stops after the 99th line. Bytes are in the system's code page.
PlayListRead ReadPlayListBytes(std::string_view bytes);

// Every path followed by CR LF, in the system's code page; no paths, no bytes.
std::string WritePlayListBytes(const std::vector<std::string>& paths);

// The paths of all entries, in order.
std::vector<std::string> PlayListPaths(const PlayList& list);

}  // namespace sorvel
