#pragma once

#include <string>
#include <string_view>

// Path texts taken apart and joined. Two forms live side by side: the Windows
// form (drive specs, "\" as the only separator) and the POSIX form ("/" as the
// separator, "/" standing in for a drive root). `native` names the one the
// programs use on the platform they are built for; tests check both.
//
// None of these fail or keep state: empty input gives empty output.
namespace sorvel::path {

namespace win {

// folder + "\" + name, with exactly one "\" between them; a bare drive spec
// ("C:") becomes its root first. An empty folder gives the name alone.
// Lengths in these rules count characters (UTF-8 sequences), not bytes.
std::string JoinPath(std::string_view folder, std::string_view name);
// Two or three characters long with ":" as the second one.
bool IsDriveSpec(std::string_view text);
// After the last "\"; the whole text without one; empty after a trailing "\".
std::string FileNamePart(std::string_view path);
// After the last "." of the file name part, letter case unchanged; empty without one.
std::string ExtensionPart(std::string_view path);
// Before the last "\" (so "C:\a.mp3" gives "C:"); empty without one.
std::string FolderPart(std::string_view path);
// The file name part without its last extension.
std::string BaseNamePart(std::string_view path);
// The first two characters when the second is ":"; otherwise empty.
std::string DrivePart(std::string_view path);
// A drive root: "C:\".
bool IsRoot(std::string_view path);

}  // namespace win

namespace posix {

// folder + "/" + name, with exactly one "/" between them. An empty folder
// gives the name alone.
std::string JoinPath(std::string_view folder, std::string_view name);
// There are no drive specs: always false.
bool IsDriveSpec(std::string_view text);
std::string FileNamePart(std::string_view path);
std::string ExtensionPart(std::string_view path);
// Before the last "/", except that the root keeps its separator: "/a.mp3"
// gives "/". Empty without a "/".
std::string FolderPart(std::string_view path);
std::string BaseNamePart(std::string_view path);
// "/" for an absolute path (the root plays the drive's part); otherwise empty.
// Code that needs the real volume of a path asks the mount table (volumes.h).
std::string DrivePart(std::string_view path);
// "/" alone.
bool IsRoot(std::string_view path);

}  // namespace posix

// The text before the first NUL; the empty text when there is none (a buffer
// without a terminator holds no answer). The same on every platform.
std::string TrimAtNul(std::string_view text);

#ifdef _WIN32
namespace native = win;
inline constexpr char kSeparator = '\\';
#else
namespace native = posix;
inline constexpr char kSeparator = '/';
#endif

using native::BaseNamePart;
using native::DrivePart;
using native::ExtensionPart;
using native::FileNamePart;
using native::FolderPart;
using native::IsDriveSpec;
using native::JoinPath;

// A root ("/", or a drive root such as "C:\") in the native form.
bool IsRoot(std::string_view path);

}  // namespace sorvel::path
