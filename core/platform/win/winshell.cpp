#include <objbase.h>
#include <shellapi.h>
#include <windows.h>

#include "core/platform/win/widetext.h"
#include "core/platform/win/winshell.h"

namespace sorvel {

bool Win32ShellOpen(const std::string& target, ShowCommand show) {
  auto file = wide::PathFromUtf8(target);
  if (!file) return false;
  // The shell may hand the request to a COM handler of the file's type.
  const HRESULT com = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  HINSTANCE result = nullptr;
  if (show == ShowCommand::NoActivate) {
    result =
        ::ShellExecuteW(nullptr, nullptr, file->c_str(), nullptr, file->c_str(), SW_SHOWNOACTIVATE);
  } else {
    result = ::ShellExecuteW(nullptr, L"open", file->c_str(), nullptr, nullptr, SW_SHOW);
  }
  if (SUCCEEDED(com)) ::CoUninitialize();
  return reinterpret_cast<INT_PTR>(result) > 32;
}

}  // namespace sorvel
