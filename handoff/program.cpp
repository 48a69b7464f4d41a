/*
 * Wires the real services into the main window: the constructor passes them in by reference or
 * pointer, then names the finished window as owner for the desktop's boxes.
 */
#include "handoff/program.h"

#include "core/services/filesystem.h"
#include "handoff/version.h"

namespace sorvel::handoff {

Program::Program()
    : desktop(ui::MakeAppFacts(kVersionMajor, kVersionMinor, kVersionPatch)),
      window({
          .desktop = desktop,
          .folders = folders,
          .treeFs = treeFs,
          .fs = RealFileSystem(),
          .songLengths = &songLengths,
          .readFolders = folderReaders.run(),
          .songTags = &songTags,
      }) {
  desktop.setOwner(&window);
}

}  // namespace sorvel::handoff
