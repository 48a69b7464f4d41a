#pragma once

#include <cstdint>
#include <string>

#include "core/services/desktopservices.h"
#include "core/services/filesystem.h"

// Whole-file actions that the windows call, with the result codes they rely on.
namespace sorvel {

// 0 = copied, or nothing to copy because the two texts are equal (compared
// exactly; the file need not exist). 1 = failed: the message box
// "ファイルコピー時に何らかのエラーが発生。" (title "エラートラップルーチン") has been
// shown and closed. An existing target is replaced, and only by a whole copy:
// a failed copy leaves it untouched and nothing new behind.
[[nodiscard]] std::int16_t CopyFileWithReport(const std::string& source, const std::string& target,
                                              DesktopServices& desktop, FileSystem& fs);

// The message box of a failed copy, for a caller that copies by other rules.
void ReportCopyFailure(DesktopServices& desktop);

// 0 = deleted; 5 = failed for any reason (nothing is shown).
[[nodiscard]] std::int16_t DeleteOneFile(const std::string& path, FileSystem& fs);

// False without calling the shell when no ordinary file is at `path`; otherwise
// hands it to the desktop's program for its type, in the background, and
// returns whether the desktop accepted the request.
[[nodiscard]] bool ShellOpen(const std::string& path, DesktopServices& desktop, FileSystem& fs);

}  // namespace sorvel
