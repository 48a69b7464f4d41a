#pragma once

#include <string>

#include "core/services/desktopservices.h"

// The folder browse dialog through which the work folder is chosen.
namespace sorvel::dubbing {

// What the folder dialog asks for, in the chosen language.
std::string WorkFolderPrompt();

// Opens the folder dialog on `initialFolder` less one trailing separator (a
// root stays a root; empty: nothing preselected) and returns the chosen
// folder, or the empty text when the user cancelled.
std::string BrowseFolder(DesktopServices& desktop, const std::string& initialFolder,
                         const std::string& prompt);

// `folder` without its trailing separator; a root keeps its own.
std::string WithoutTrailingSeparator(const std::string& folder);

}  // namespace sorvel::dubbing
