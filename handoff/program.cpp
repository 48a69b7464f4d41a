#include "handoff/program.h"

#include "core/services/filesystem.h"

namespace sorvel::handoff {

Program::Program()
    : desktop(ui::MakeAppFacts(3, 0, 0)),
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
