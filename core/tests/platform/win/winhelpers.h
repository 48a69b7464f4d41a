#pragma once

#include <windows.h>

#include <string>
#include <string_view>

// Small Win32 helpers for the Windows tests, written apart from the code under
// test so that a test checks that code against the system itself.
namespace sorvel::testing {

inline std::wstring W(std::string_view utf8) {
  std::wstring out(utf8.size(), L'\0');
  int n = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(),
                                static_cast<int>(out.size()));
  out.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
  return out;
}

inline bool JapaneseCodePage() {
  return ::GetACP() == 932;
}

inline DWORD AttributesOf(const std::string& utf8Path) {
  return ::GetFileAttributesW(W(utf8Path).c_str());
}

inline bool SetAttributes(const std::string& utf8Path, DWORD attributes) {
  return ::SetFileAttributesW(W(utf8Path).c_str(), attributes) != 0;
}

}  // namespace sorvel::testing
