#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/services/desktopservices.h"
#include "core/services/filesystem.h"
#include "core/services/systemfolder.h"

// The hand-off: the play list written with the blank track after every song
// into the temporary folder as "Sorvel.m3u", then opened with the desktop's
// program for .m3u files.
namespace sorvel::handoff {

inline constexpr const char* kHandOffFileName = "Sorvel.m3u";
inline constexpr const char* kBlankTrackName = "Blank.mp3";

// 2n lines, song 1, blank track, song 2, blank track, ..., each with CR LF, in
// the system's code page. Nothing when a path holds a line break.
std::optional<std::string> HandOffBytes(const std::vector<std::string>& songs,
                                        const std::string& blankTrack);

// Writes the hand-off play list for `songs` (replacing it whole, never through
// a link planted at its name, readable by this user alone) and asks the
// desktop to open it, without waiting. Where the temporary folder is shared
// with other users, the list goes into a folder of the user's own instead
// (PrivateFolderFor). An empty list: the message "曲が登録されていません。",
// nothing written. No blank track beside the program, or a path holding a line
// break: an error box naming it, nothing written. A file that cannot be
// written: an error box naming it, nothing opened. No program for .m3u files:
// a box that says so, how to choose one, and where the list is. Returns
// whether the file was written.
bool HandOff(const std::vector<std::string>& songs, DesktopServices& desktop,
             const SystemFolderLocator& folders, FileSystem& fs);

}  // namespace sorvel::handoff
