#include "handoff/handofflist.h"

#include "core/fileops.h"
#include "core/paths.h"
#include "core/playlist/m3uformat.h"

namespace sorvel::handoff {

std::string HandOffBytes(const std::vector<std::string>& songs, const std::string& blankTrack) {
  std::vector<std::string> lines;
  lines.reserve(2 * songs.size());
  for (const std::string& song : songs) {
    lines.push_back(song);
    lines.push_back(blankTrack);
  }
  return WritePlayListBytes(lines);
}

bool HandOff(const std::vector<std::string>& songs, DesktopServices& desktop,
             const SystemFolderLocator& folders, FileSystem& fs) {
  if (songs.empty()) {
    desktop.message("曲が登録されていません。", MsgIcon::Information, MsgButtons::Ok);
    return false;
  }
  const std::string temp = folders.Temp();
  const std::string file = path::JoinPath(temp, kHandOffFileName);
  const std::string blank = path::JoinPath(desktop.app().programFolder, kBlankTrackName);
  // Without a temporary folder the name alone would land in whatever folder
  // the process happens to be in: count that as a failed write.
  if (temp.empty() || !fs.writeFileAtomic(file, HandOffBytes(songs, blank))) {
    desktop.message("プレイリストを書き込めませんでした。\r\n" + file, MsgIcon::Error,
                    MsgButtons::Ok);
    return false;
  }
  // The desktop's answer is not looked at: it shows its own message if any.
  (void)ShellOpen(file, desktop, fs);
  return true;
}

}  // namespace sorvel::handoff
