#include <unistd.h>

#include <string>

#include "core/appfacts.h"

namespace sorvel {

ProgramPlace ProgramLocation() {
  // The kernel's link names the program's real file, every link resolved.
  std::string buffer(256, '\0');
  for (;;) {
    ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n < 0) return {};
    if (static_cast<std::size_t>(n) < buffer.size()) {
      buffer.resize(static_cast<std::size_t>(n));
      return SplitProgramPathPosix(buffer);
    }
    buffer.resize(buffer.size() * 2);  // possibly cut short: ask again with more room
  }
}

}  // namespace sorvel
