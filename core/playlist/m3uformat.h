#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/playlist/playlist.h"

// The .m3u play list file: one song path per line, CR LF after every line, no
// header. Reading and writing work on bytes; the code that opens files is in
// playlistcommands.h.
namespace sorvel {

// One line longer than this is no play list line; reading refuses the file.
inline constexpr std::size_t kMaxPlayListLine = 32 * 1024;
// How far a read goes looking for its 99 songs before it refuses the file.
inline constexpr std::uint64_t kMaxPlayListRead = 16 * 1024 * 1024;

struct PlayListRead {
  enum class Refused { No, LongLine, TooLarge };
  std::vector<std::string> lines;  // the songs' paths, at most kMaxSongs, in file order
  bool stoppedAtLimit = false;     // the 99th song was read (the limit message is due)
  Refused refused = Refused::No;   // when refused, `lines` is empty
};

// Reads a play list in pieces, so that a file is read no further than its
// 99th song. A line ends at CR, at LF or at CR LF; the last line needs no line
// end. Empty lines and lines beginning with "#" (the extended form's header
// and information lines) are passed over, as is a UTF-8 byte order mark at the
// start. A relative path is taken as relative to `folder` (the play list's
// own folder); with an empty folder it stays as it is. A "file:" URI of a
// local file ("file:///m/My%20Song.mp3") is read as that file's path; any
// other URI stays as it is. Leading and trailing spaces stay. Bytes are in
// the system's code page.
struct PlayListLimits {
  std::size_t line = kMaxPlayListLine;
  std::uint64_t total = kMaxPlayListRead;
};

class PlayListReader {
 public:
  explicit PlayListReader(std::string folder = {}, PlayListLimits limits = {});

  // The next bytes of the file. False once no more are wanted: the 99th song
  // is in, or the file is refused (a line over the line limit, or no end nor
  // 99th song within the first `total` bytes).
  bool feed(std::string_view bytes);
  // The end of the file.
  PlayListRead finish();

 private:
  void endLine();
  void refuse(PlayListRead::Refused why);

  std::string m_folder;
  PlayListLimits m_limits;
  PlayListRead m_read;
  std::string m_line;  // the bytes of the line not yet ended
  std::uint64_t m_consumed = 0;
  bool m_firstLine = true;
  bool m_done = false;
};

// The whole of `bytes` through a PlayListReader.
PlayListRead ReadPlayListBytes(std::string_view bytes, const std::string& folder = {});

// A CR or an LF: a path holding one cannot be a line of a play list.
bool HasLineBreak(std::string_view text);
// The text with every CR and LF shown as "↵", for naming such a file in a box.
std::string VisibleLineBreaks(std::string_view text);

// Every path followed by CR LF, in the system's code page; no paths, no bytes.
// Nothing when a path holds a line break: it would come back as two songs.
std::optional<std::string> WritePlayListBytes(const std::vector<std::string>& paths);

// The paths of all entries, in order.
std::vector<std::string> PlayListPaths(const PlayList& list);

}  // namespace sorvel
