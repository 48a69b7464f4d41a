#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/services/desktopservices.h"
#include "core/services/filesystem.h"
#include "core/services/systemfolder.h"

// The hand-off: the play list written with the blank track after every song
// into the temporary folder as "Sorvel.m3u", then opened with the desktop's
// program for .m3u files. What the player cannot play is asked about first:
// each such song leaves a hole in the recording.
namespace sorvel::handoff {

inline constexpr const char* kHandOffFileName = "Sorvel.m3u";
inline constexpr const char* kBlankTrackName = "Blank.mp3";

// Song 1, blank track, song 2, blank track, ..., each with CR LF, in the
// system's code page; no blank track after a song joined to the next (by
// position in `joinedToNext`), so the player runs it into the next one.
// Nothing when a path holds a line break.
std::optional<std::string> HandOffBytes(const std::vector<std::string>& songs,
                                        const std::string& blankTrack,
                                        const std::vector<bool>& joinedToNext = {});

enum class HandOffResult {
  NotWritten,  // refused, declined or failed: nothing written
  Written,     // written, but no program took it (the box said where it is)
  Opened,      // written and handed to the desktop's program
};

// Writes the hand-off play list for `songs` (replacing it whole, never through
// a link planted at its name, readable by this user alone) and asks the
// desktop to open it, without waiting. Where the temporary folder is shared
// with other users, the list goes into a folder of the user's own instead
// (PrivateFolderFor). An empty list: the message "曲が登録されていません。",
// nothing written. No blank track beside the program, or a path holding a line
// break: an error box naming it, nothing written. Entries that are no song
// (CheckPlayList) are named in a Yes/No question before anything is written;
// No writes nothing, Yes hands off the list without its folders and play
// list files, which a player would expand into other songs. A file that
// cannot be written: an error box naming it, nothing opened. No program for
// .m3u files: a box that says so, how to choose one, and where the list is.
// `written` gets the hand-off play list's path once it is written.
HandOffResult HandOff(const std::vector<std::string>& songs, DesktopServices& desktop,
                      const SystemFolderLocator& folders, FileSystem& fs,
                      std::string* written = nullptr, const std::vector<bool>& joinedToNext = {});

}  // namespace sorvel::handoff
