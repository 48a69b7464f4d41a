#include "core/fileops.h"

namespace sorvel {

std::int16_t CopyFileWithReport(const std::string& source, const std::string& target,
                                DesktopServices& desktop, FileSystem& fs) {
  if (source == target) return 0;
  const bool targetExisted = fs.exists(target);
  if (!fs.copyFile(source, target)) return 0;
  // A copy that fails part-way (a full disk) must not leave half a song
  // behind under a name the program may later take for a whole one.
  if (!targetExisted) fs.removeFile(target);
  desktop.message("ファイルコピー時に何らかのエラーが発生。", MsgIcon::Information, MsgButtons::Ok,
                  "エラートラップルーチン");
  return 1;
}

std::int16_t DeleteOneFile(const std::string& path, FileSystem& fs) {
  return fs.removeFile(path) ? 5 : 0;
}

bool ShellOpen(const std::string& path, DesktopServices& desktop, FileSystem& fs) {
  if (!fs.isOrdinaryFile(path)) return false;
  return desktop.shellOpen(path, ShowCommand::NoActivate);
}

}  // namespace sorvel
