#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/loudness/cache.h"

// Any bytes read as a loudness cache; what it writes must read back to the
// same cache, so a save and a load never lose or change a result.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const sorvel::loudness::LoudnessCache cache = sorvel::loudness::LoudnessCache::Parse(bytes);
  const std::string saved = cache.Serialize();
  const sorvel::loudness::LoudnessCache again = sorvel::loudness::LoudnessCache::Parse(saved);
  if (again.size() != cache.size() || again.Serialize() != saved) std::abort();
  return 0;
}
