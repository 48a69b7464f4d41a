#pragma once

#include <memory>
#include <string>

#include "core/services/filesystem.h"
#include "dubbing/handover.h"

// The recording window and its player on libmpv live in a module of their
// own that Sorvel2 loads only when the window first opens: libmpv and the
// libraries it pulls in are most of what the program would otherwise load
// at every start.
namespace sorvel::dubbing {

// The module's file name without its suffix, beside the program.
inline constexpr const char* kRecordingModuleName = "sorvel2-recording";
// The module's one entry point: MakeRecordingLauncher, released.
inline constexpr const char* kRecordingModuleEntry = "sorvel_make_recording_launcher";
using RecordingModuleEntry = RecordingLauncher* (*)(DesktopServices& desktop, const FileSystem& fs);

// A launcher that loads `modulePath` (suffix optional) at its first open and
// hands every open to the module's launcher. When the module cannot be
// loaded, an error box names it and the main window is shown again.
std::unique_ptr<RecordingLauncher> MakeModuleRecordingLauncher(DesktopServices& desktop,
                                                               const FileSystem& fs,
                                                               const std::string& modulePath);

}  // namespace sorvel::dubbing
