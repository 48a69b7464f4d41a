/*
 * Opens the work folder dialog, first trimming one trailing separator from the folder it starts
 * on.
 */
#include "dubbing/workfolder.h"

#include <QCoreApplication>

#include "core/paths.h"
#include "desktop/qtext.h"

namespace sorvel::dubbing {

std::string WithoutTrailingSeparator(const std::string& folder) {
  // The empty test must come first, because back() on an empty string is undefined.
  if (folder.empty() || folder.back() != path::kSeparator) return folder;
#ifndef _WIN32
  // "/" is the root's whole name; a Windows drive root becomes "C:".
  if (path::IsRoot(folder)) return folder;
#endif
  // One character goes: "/home/u/" becomes "/home/u".
  return folder.substr(0, folder.size() - 1);
}

std::string WorkFolderPrompt() {
  // Looked up on each call, so the text follows the translator installed at that moment.
  return ui::ToUtf8(QCoreApplication::translate("WorkFolder",
                                                "一時的にファイルを保管するフォルダを指定してくださ"
                                                "い。デスクトップに作ったフォルダなどを指定す"
                                                "ることをおすすめします。"));
}

std::string BrowseFolder(DesktopServices& desktop, const std::string& initialFolder,
                         const std::string& prompt) {
  return desktop.browseFolder(WithoutTrailingSeparator(initialFolder), prompt);
}

}  // namespace sorvel::dubbing
