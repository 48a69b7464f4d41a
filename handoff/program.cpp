#include "handoff/program.h"

#include "core/services/filesystem.h"
#include "handoff/version.h"

namespace sorvel::handoff {

Program::Program()
    : desktop(ui::MakeAppFacts(kVersionMajor, kVersionMinor, kVersionPatch)),
      window({desktop,
              folders,
              treeFs,
              RealFileSystem(),
              {},
              &songLengths,
              folderReaders.run(),
              &songTags}) {
  desktop.setOwner(&window);
}

}  // namespace sorvel::handoff
