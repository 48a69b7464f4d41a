#include <shlobj.h>
#include <windows.h>

#include <cstring>

#include "core/paths.h"
#include "core/services/systemfolder.h"
#include "core/text.h"

namespace sorvel {

namespace {

// Every answer passes through a buffer of this many characters; a path that
// needs more is no answer.
constexpr DWORD kBuffer = 256;

// The buffer's text up to its first NUL (none: no answer), from the ANSI code
// page that the A calls answer in.
std::string FromBuffer(const char* buffer, std::size_t size) {
  return text::FromSystemCodePage(path::TrimAtNul(std::string_view(buffer, size)));
}

// GetWindowsDirectoryA and its kind return the length written, or the size
// they would need (and write nothing) when the buffer is too small.
template <typename Call>
std::string SystemPath(Call call) {
  char buffer[kBuffer] = {};
  const UINT length = call(buffer, kBuffer);
  if (length == 0 || length >= kBuffer) return {};
  return FromBuffer(buffer, kBuffer);
}

// A shell folder: the item of the special folder, turned into a path.
std::string SpecialFolder(int csidl) {
  LPITEMIDLIST item = nullptr;
  // The owner window is reserved in this call; no window is shown.
  if (::SHGetSpecialFolderLocation(nullptr, csidl, &item) != S_OK || !item) return {};
  // SHGetPathFromIDListA writes up to MAX_PATH characters whatever buffer it
  // is given, so it gets room for that; the 256-character rule applies after.
  char buffer[MAX_PATH + 1] = {};
  const BOOL ok = ::SHGetPathFromIDListA(item, buffer);
  ::CoTaskMemFree(item);
  if (!ok || std::strlen(buffer) >= kBuffer) return {};
  std::string folder = FromBuffer(buffer, sizeof buffer);
  // No trailing separator except on a drive root: some systems answer
  // "C:\Users\me\Documents\", and the folder tree takes the last component.
  while (folder.size() > 1 && folder.back() == '\\' && !path::win::IsRoot(folder)) {
    folder.pop_back();
  }
  return folder;
}

// A value under HKEY_LOCAL_MACHINE, exactly as stored: environment variable
// references such as %SystemRoot% stay unexpanded. Only text values count.
std::string RegistryText(const char* key, const char* value) {
  HKEY opened = nullptr;
  if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, key, 0, KEY_QUERY_VALUE, &opened) != ERROR_SUCCESS) {
    return {};
  }
  char buffer[kBuffer] = {};
  DWORD size = kBuffer;
  DWORD type = REG_NONE;
  const LONG result =
      ::RegQueryValueExA(opened, value, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
  ::RegCloseKey(opened);
  if (result != ERROR_SUCCESS || (type != REG_SZ && type != REG_EXPAND_SZ)) return {};
  return FromBuffer(buffer, kBuffer);
}

constexpr const char* kCurrentVersion = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";

}  // namespace

std::string clsSystemFolder::Windows() const {
  return SystemPath([](char* b, UINT n) { return ::GetWindowsDirectoryA(b, n); });
}
std::string clsSystemFolder::System() const {
  return SystemPath([](char* b, UINT n) { return ::GetSystemDirectoryA(b, n); });
}
// Always ends with "\".
std::string clsSystemFolder::Temp() const {
  return SystemPath([](char* b, UINT n) { return static_cast<UINT>(::GetTempPathA(n, b)); });
}

std::string clsSystemFolder::Desktop() const {
  return SpecialFolder(CSIDL_DESKTOP);
}
std::string clsSystemFolder::Programs() const {
  return SpecialFolder(CSIDL_PROGRAMS);
}
std::string clsSystemFolder::Personal() const {
  return SpecialFolder(CSIDL_PERSONAL);
}
std::string clsSystemFolder::Favorites() const {
  return SpecialFolder(CSIDL_FAVORITES);
}
std::string clsSystemFolder::Startup() const {
  return SpecialFolder(CSIDL_STARTUP);
}
std::string clsSystemFolder::Recent() const {
  return SpecialFolder(CSIDL_RECENT);
}
std::string clsSystemFolder::SendTo() const {
  return SpecialFolder(CSIDL_SENDTO);
}
std::string clsSystemFolder::StartMenu() const {
  return SpecialFolder(CSIDL_STARTMENU);
}
std::string clsSystemFolder::Fonts() const {
  return SpecialFolder(CSIDL_FONTS);
}

std::string clsSystemFolder::Device() const {
  return RegistryText(kCurrentVersion, "DevicePath");
}
std::string clsSystemFolder::CommonFiles() const {
  return RegistryText(kCurrentVersion, "CommonFilesDir");
}
std::string clsSystemFolder::Config() const {
  return RegistryText(kCurrentVersion, "ConfigPath");
}
std::string clsSystemFolder::Media() const {
  return RegistryText(kCurrentVersion, "MediaPath");
}
std::string clsSystemFolder::ProgramFiles() const {
  return RegistryText(kCurrentVersion, "ProgramFilesDir");
}
std::string clsSystemFolder::OldWindows() const {
  return RegistryText(kCurrentVersion, "OldWinDir");
}

}  // namespace sorvel
