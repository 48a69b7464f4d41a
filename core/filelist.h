#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/services/filesystem.h"

// What a file list shows: the files (not folders, not hidden files) of one
// folder that match any of the ";"-separated wildcard patterns, letter case
// ignored, sorted by name. An empty pattern shows every file.
namespace sorvel {

// "*" any run of characters, "?" one character (a whole UTF-8 character);
// ASCII letter case ignored. "*.*" matches every name, with a dot or without.
bool MatchesWildcard(std::string_view name, std::string_view pattern);
bool MatchesAnyPattern(std::string_view name, std::string_view patterns);

// Patterns are separated by ";" and trimmed of spaces; empty ones are ignored.
// The matching file names (names only), sorted with ASCII letter case ignored.
// `ok` is false when the folder could not be listed (an empty folder text
// lists nothing).
std::vector<std::string> ListFiles(const FileSystem& fs, const std::string& folder,
                                   std::string_view patterns, bool* ok = nullptr);
// The subfolder names, sorted, hidden ones left out.
std::vector<std::string> ListSubfolders(const FileSystem& fs, const std::string& folder,
                                        bool* ok = nullptr);

}  // namespace sorvel
