#pragma once

#include <string>

// A folder for files that no other user of this machine may read, replace or
// plant a name in, such as the play list handed to the desktop's player.
namespace sorvel {

// `temp` itself when no one else may create names in it (a $TMPDIR of the
// user's own; on Windows, where the temporary folder is the user's, always).
// Otherwise (the shared /tmp): $XDG_RUNTIME_DIR when it is a folder of this
// user's alone; else the folder "sorvel-<uid>" inside `temp`, made with mode
// 0700 and taken only when it is a real folder of this user's that no one else
// may enter; when another holds that name, a new folder of that kind with a
// unique name. Ends with a separator; empty when none can be had.
std::string PrivateFolderFor(const std::string& temp);

}  // namespace sorvel
