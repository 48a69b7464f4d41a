#pragma once

#include <string>
#include <string_view>

// Where the running program lies: the folder of its file and the file's name
// without extension, as AppFacts carries them.
namespace sorvel {

struct ProgramPlace {
  std::string folder;    // a drive root or "/" keeps its separator; no other trailing one
  std::string fileName;  // "Sorvel3" for Sorvel3 and Sorvel3.exe
};

// The running program's own file (Linux: /proc/self/exe, links resolved;
// Windows: the module's path). Both empty when the system does not say.
ProgramPlace ProgramLocation();

// A full program path taken apart, in either form.
ProgramPlace SplitProgramPathWin(std::string_view fullPath);
ProgramPlace SplitProgramPathPosix(std::string_view fullPath);

}  // namespace sorvel
