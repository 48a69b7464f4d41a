#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/loudness/cache.h"
#include "tests/support/faultyfs.h"

// Any bytes read as a loudness cache; what it writes must read back to the
// same cache, so a save and a load never lose or change a result. The bytes
// also lie on disk as the cache file and are loaded from there, and a save
// that fails (the first byte decides) must leave that file as it was.
namespace {

namespace fs = std::filesystem;

// One folder for the whole fuzzing process. A plain buffer, so that it
// outlives every destructor run at exit.
const char* Root() {
  static char root[512];
  if (root[0] == 0) {
    const std::string pattern = (fs::temp_directory_path() / "sorvel-fuzz-XXXXXX").string();
    if (pattern.size() >= sizeof root) std::abort();
    pattern.copy(root, pattern.size());
    if (!::mkdtemp(root)) std::abort();
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(Root(), ec);
    });
  }
  return root;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using sorvel::loudness::LoudnessCache;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const LoudnessCache cache = LoudnessCache::Parse(bytes);
  const std::string saved = cache.Serialize();
  const LoudnessCache again = LoudnessCache::Parse(saved);
  if (again.size() != cache.size() || again.Serialize() != saved) std::abort();

  const std::string path = std::string(Root()) + "/loudness.cache";
  sorvel::testing::FaultyFileSystem disk;
  if (!disk.writeFileAtomic(path, bytes)) std::abort();
  const LoudnessCache loaded = LoudnessCache::Load(disk, path);
  if (loaded.Serialize() != saved) std::abort();

  const bool fail = size > 0 && (data[0] & 1);
  if (fail) disk.failAlways(sorvel::testing::FaultyFileSystem::Op::WriteFileAtomic);
  LoudnessCache changed = loaded;
  changed.store("/fuzz.mp3", {1, 2}, sorvel::loudness::Undecodable());
  const bool written = changed.Save(disk, path);
  if (written == fail) std::abort();
  disk.heal(sorvel::testing::FaultyFileSystem::Op::WriteFileAtomic);
  const LoudnessCache after = LoudnessCache::Load(disk, path);
  if (after.Serialize() != (fail ? saved : changed.Serialize())) std::abort();
  return 0;
}
