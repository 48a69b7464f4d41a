#include <windows.h>

#include <string>

#include "core/appfacts.h"
#include "core/platform/win/widetext.h"

namespace sorvel {

ProgramPlace ProgramLocation() {
  std::wstring buffer(MAX_PATH, L'\0');
  // A long path is cut short to the buffer: ask again with more room.
  for (;;) {
    const DWORD n = ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) return {};
    if (n < buffer.size()) {
      buffer.resize(n);
      return SplitProgramPathWin(wide::ToUtf8(buffer));
    }
    if (buffer.size() >= 32768) return {};  // longer than any Windows path
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace sorvel
