#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/services/filesystem.h"

// Which play list entries may be handed to a player, and the question asked
// before a run that would leave holes in the recording.
namespace sorvel {

enum class EntryKind {
  Song,          // an existing ordinary file that is no play list
  PlayListFile,  // .m3u, .m3u8, .pls, .xspf or .cue, by its name or by its first bytes
  Folder,
  NotAFile,  // missing, a device or a FIFO, a web address, a relative path
};

// Nothing but a Song may reach a player: it would also fetch a web address,
// play its own sources ("av://..."), expand a folder or a play list into
// several songs, read a device such as /dev/zero without end, or wait on a
// FIFO. Reads at most the first bytes of a file.
EntryKind ClassifyEntry(const std::string& path, const FileSystem& fs);

// An absolute path without line breaks naming an existing ordinary file
// (links followed) that is no play list.
bool IsPlayableSong(const std::string& path, const FileSystem& fs);

// A name ending in one of the play list extensions, in any letter case.
bool HasPlayListExtension(std::string_view path);
// The first bytes of a file in one of those forms ("#EXTM3U", "[playlist]",
// an XML play list, a cue sheet's FILE line).
bool LooksLikePlayList(std::string_view head);

// The entries of a list checked before it is played.
struct PlayCheck {
  std::vector<int> unplayable;  // positions of the entries that are no Song, in order
  std::vector<int> dropped;     // of those, the folders and play list files
  bool clean() const { return unplayable.empty(); }
};
PlayCheck CheckPlayList(const std::vector<std::string>& paths, const FileSystem& fs);

// The paths without the dropped entries.
std::vector<std::string> WithoutDropped(const std::vector<std::string>& paths,
                                        const PlayCheck& check);
// The joins of the entries kept, by their new positions. A join that led into
// a dropped entry goes with it.
std::vector<bool> JoinsWithoutDropped(const std::vector<bool>& joins, std::size_t count,
                                      const PlayCheck& check);

// "次の曲は再生できないため、録音に穴があきます:", the first ten of `names`
// one a line, "ほか N 曲" for the rest, then `ask` ("このまま渡しますか？").
std::string UnplayableQuestion(const std::vector<std::string>& names, std::string_view ask);
// The same for the unplayable entries of `paths`.
std::string UnplayableQuestion(const std::vector<std::string>& paths, const PlayCheck& check,
                               std::string_view ask);

}  // namespace sorvel
