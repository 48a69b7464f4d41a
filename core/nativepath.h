#pragma once

#include <filesystem>
#include <string>

// The core's UTF-8 path texts as std::filesystem paths and back. On Linux a
// path is the bytes the file system holds, so nothing is converted; on Windows
// the standard library would go through the ANSI code page, which cannot hold
// every name, so the conversion is UTF-8 to UTF-16 and back.
namespace sorvel::native {

#ifdef _WIN32
// A text that is not valid UTF-8 gives a path that names nothing.
std::filesystem::path FsPath(const std::string& utf8);
std::string Utf8(const std::filesystem::path& path);
// Hidden or system files and folders, which a file list leaves out.
bool IsHiddenEntry(const std::filesystem::path& path);
#else
inline std::filesystem::path FsPath(const std::string& utf8) {
  return std::filesystem::path(utf8);
}
inline std::string Utf8(const std::filesystem::path& path) {
  return path.string();
}
// Only names beginning with "." are hidden, and the callers test those.
inline bool IsHiddenEntry(const std::filesystem::path&) {
  return false;
}
#endif

}  // namespace sorvel::native
