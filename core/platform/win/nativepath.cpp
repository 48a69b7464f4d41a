/*
 * Converts paths between UTF-8 and std::filesystem through the wide helpers, and reads file
 * attributes to detect hidden or system entries.
 */
#include <windows.h>

#include "core/nativepath.h"
#include "core/platform/win/widetext.h"

namespace sorvel::native {

std::filesystem::path FsPath(const std::string& utf8) {
  auto w = wide::PathFromUtf8(utf8);
  // "<" can be part of no Windows file name.
  return w ? std::filesystem::path(*w) : std::filesystem::path(L"<invalid name>");
}

std::string Utf8(const std::filesystem::path& path) {
  return wide::ToUtf8(path.native());
}

bool IsHiddenEntry(const std::filesystem::path& path) {
  const DWORD a = ::GetFileAttributesW(path.c_str());
  // INVALID_FILE_ATTRIBUTES has every bit set, so without the first test a missing file would
  // count as hidden.
  return a != INVALID_FILE_ATTRIBUTES && (a & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0;
}

}  // namespace sorvel::native
