#include "core/privatefolder/privatefolder.h"

namespace sorvel {

// The temporary folder of a Windows user lies in that user's own profile.
std::string PrivateFolderFor(const std::string& temp) {
  return temp;
}

}  // namespace sorvel
