#pragma once

#ifdef _WIN32

#include <string>

#include "core/services/desktopservices.h"

// The Windows shell's open request, for a DesktopServices built on Win32.
namespace sorvel {

// ShellExecuteW on `target` (a file path or a web address), returning at once.
// NoActivate: no verb (the default action for the type), the target's own path
// as working folder, SW_SHOWNOACTIVATE. Show: the verb "open", no working
// folder, SW_SHOW. True when the shell's result is above 32.
bool Win32ShellOpen(const std::string& target, ShowCommand show);

}  // namespace sorvel

#endif
