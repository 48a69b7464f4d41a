/*
 * Turns the outcomes of FileSystem calls into the small result codes and the bool that callers
 * test, and shows a message box through DesktopServices only when a copy fails.
 */
#include "core/fileops.h"

#include "core/translate.h"

namespace sorvel {

std::int16_t CopyFileWithReport(const std::string& source, const std::string& target,
                                DesktopServices& desktop, FileSystem& fs) {
  if (source == target) return 0;
  // copyFile gives an error code that tests true on failure, so the negated test is the success
  // path.
  if (!fs.copyFile(source, target, FileSystem::AtTarget::Replace)) return 0;
  ReportCopyFailure(desktop);
  return 1;
}

void ReportCopyFailure(DesktopServices& desktop) {
  desktop.message(text::Tr("FileOps", "ファイルコピー時に何らかのエラーが発生。"),
                  MsgIcon::Information, MsgButtons::Ok,
                  text::Tr("FileOps", "エラートラップルーチン"));
}

std::int16_t DeleteOneFile(const std::string& path, FileSystem& fs) {
  return fs.removeFile(path) ? 5 : 0;
}

bool ShellOpen(const std::string& path, DesktopServices& desktop, FileSystem& fs) {
  if (!fs.isOrdinaryFile(path)) return false;
  return desktop.shellOpen(path, ShowCommand::NoActivate);
}

}  // namespace sorvel
