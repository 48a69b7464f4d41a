#include "core/appfacts.h"

#include "core/paths.h"

namespace sorvel {

ProgramPlace SplitProgramPathWin(std::string_view fullPath) {
  std::string folder = path::win::FolderPart(fullPath);
  // "C:\Sorvel3.exe" lies in "C:\", not in the drive-relative "C:".
  if (folder.size() == 2 && path::win::IsDriveSpec(folder)) folder += '\\';
  return {folder, path::win::BaseNamePart(fullPath)};
}

ProgramPlace SplitProgramPathPosix(std::string_view fullPath) {
  return {path::posix::FolderPart(fullPath), path::posix::BaseNamePart(fullPath)};
}

}  // namespace sorvel
