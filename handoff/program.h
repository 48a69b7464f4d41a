#pragma once

#include "core/services/systemfolder.h"
#include "desktop/qtdesktop.h"
#include "desktop/songlengths.h"
#include "desktop/songtags.h"
#include "handoff/mainwindow.h"
#include "handoff/treefilesystem.h"

// Sorvel3's composition root: the real services and the main window built on
// them, the window owning its boxes. Needs a QApplication; the program and the
// test of the real hand-off both start from here.
namespace sorvel::handoff {

class Program {
 public:
  Program();

  ui::QtDesktopServices desktop;
  clsSystemFolder folders;
  RealTreeFileSystem treeFs;
  ui::TagLibSongInfo songLengths;
  ui::TagLibSongTags songTags;
  ui::FolderReaders folderReaders;
  Main window;
};

}  // namespace sorvel::handoff
