#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/playlist/playlist.h"

// The .m3u play list file: one song path per line, CR LF after every line, no
// header. Reading and writing work on bytes; the code that opens files is in
// playlistcommands.h.
namespace sorvel {

// A path line longer than this is no play list line; reading refuses the file.
// A "#" line longer than this is passed over unread.
inline constexpr std::size_t kMaxPlayListLine = std::size_t{32} * 1024;
// The line put before a song joined to the next one. Players pass over "#"
// lines, so a list with joins still plays everywhere.
inline constexpr std::string_view kJoinMarker = "#SORVEL:JOIN";
// How far a read goes looking for its 99 songs before it refuses the file.
inline constexpr std::uint64_t kMaxPlayListRead = std::uint64_t{16} * 1024 * 1024;

struct PlayListRead {
  enum class Refused { No, LongLine, TooLarge };
  std::vector<std::string> lines;  // the songs' paths, at most kMaxSongs, in file order
  std::vector<bool> joinedToNext;  // one per line: a join marker came before it
  bool stoppedAtLimit = false;     // the 99th song was read (the limit message is due)
  Refused refused = Refused::No;   // when refused, `lines` is empty
};

// Reads a play list in pieces, so that a file is read no further than its
// 99th song. A line ends at CR, at LF or at CR LF; the last line needs no line
// end. Empty lines and lines beginning with "#" (the extended form's header
// and information lines) are passed over, as is a UTF-8 byte order mark at the
// start; kJoinMarker joins the next song to the one after it.
//
// Text: UTF-8 when the file starts with a byte order mark or is valid UTF-8
// throughout; otherwise it was written on Windows, and is read as CP932 (on
// Windows: in the system's code page). On Linux a line of such a list that
// names an existing file as its bytes stand is that file (a name of this
// machine's that is no UTF-8).
//
// Paths: a "file:" URI of a local file ("file:///m/My%20Song.mp3") is read as
// that file's path; any other line with a scheme and "//" ("http://...",
// "smb://...", another machine's "file://") stays as written. A relative path
// is taken as relative to `folder` (the play list's own folder); with an empty
// folder it stays as it is. Leading and trailing spaces stay. When `exists`
// is given and says the path as written names nothing, the path is taken
// without its leading and trailing spaces if that names something, and a
// relative path written with "\" (a list from Windows) is taken with "/".
struct PlayListLimits {
  std::size_t line = kMaxPlayListLine;
  std::uint64_t total = kMaxPlayListRead;
};

class PlayListReader {
 public:
  using Exists = std::function<bool(const std::string& path)>;

  explicit PlayListReader(std::string folder = {}, PlayListLimits limits = {}, Exists exists = {});

  // The next bytes of the file. False once no more are wanted: the 99th song
  // is in, or the file is refused (a line over the line limit, or no end nor
  // 99th song within the first `total` bytes).
  bool feed(std::string_view bytes);
  // The end of the file.
  PlayListRead finish();

 private:
  // Tells whether bytes seen so far may all be UTF-8, a piece at a time.
  class Utf8Check {
   public:
    void feed(std::string_view bytes);
    void endLine();  // a character cut by a line end is no character
    bool valid() const { return !m_bad; }
    bool byteOrderMark = false;

   private:
    int m_need = 0;  // continuation bytes still due
    unsigned char m_low = 0x80, m_high = 0xBF;
    bool m_bad = false;
  };

  void endLine();
  void refuse(PlayListRead::Refused why);
  std::string resolve(const std::string& raw, bool utf8) const;

  std::string m_folder;
  PlayListLimits m_limits;
  Exists m_exists;
  PlayListRead m_read;
  std::vector<std::string> m_raw;  // the song lines' bytes, decoded at the end
  std::string m_line;              // the bytes of the line not yet ended
  std::uint64_t m_consumed = 0;
  Utf8Check m_utf8;
  bool m_joinNext = false;
  bool m_skipping = false;  // inside a "#" line too long to keep
  bool m_firstLine = true;
  bool m_done = false;
};

// The whole of `bytes` through a PlayListReader.
PlayListRead ReadPlayListBytes(std::string_view bytes, const std::string& folder = {},
                               PlayListReader::Exists exists = {});

// A name ending in ".m3u" or ".m3u8", in any letter case: a list of ours.
bool HasM3uExtension(std::string_view path);

// A CR or an LF: a path holding one cannot be a line of a play list.
bool HasLineBreak(std::string_view text);
// The text with every CR and LF shown as "↵", for naming such a file in a box.
std::string VisibleLineBreaks(std::string_view text);

// Every path followed by CR LF, in the system's code page; no paths, no bytes.
// A song joined to the next one has kJoinMarker on the line before it, so a
// list without joins is what it always was. Nothing when a path holds a line
// break: it would come back as two songs.
std::optional<std::string> WritePlayListBytes(const std::vector<std::string>& paths,
                                              const std::vector<bool>& joinedToNext = {});

// The paths of all entries, in order.
std::vector<std::string> PlayListPaths(const PlayList& list);

}  // namespace sorvel
