#pragma once

#include <string>

#include "core/services/desktopservices.h"

// The folder browse dialog through which the work folder is chosen.
namespace sorvel::dubbing {

inline constexpr const char* kWorkFolderPrompt =
    "一時的にファイルを保管するフォルダを指定してください。デスクトップに作ったフォルダなどを指定す"
    "ることをおすすめします。";

// Opens the folder dialog on `initialFolder` less one trailing separator (a
// root stays a root; empty: nothing preselected) and returns the chosen
// folder, or the empty text when the user cancelled.
std::string BrowseFolder(DesktopServices& desktop, const std::string& initialFolder,
                         const std::string& prompt);

// `folder` without its trailing separator; a root keeps its own.
std::string WithoutTrailingSeparator(const std::string& folder);

}  // namespace sorvel::dubbing
