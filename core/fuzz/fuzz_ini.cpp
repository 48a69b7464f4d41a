#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/inimente.h"

// Any text loaded and saved; loading the saved text must give the same text
// again, and every lookup of a loaded key must succeed.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  sorvel::iniMente store{sorvel::RealFileSystem()};
  store.loadText(text);
  const std::string saved = store.iniSavertoVariable();

  sorvel::iniMente again{sorvel::RealFileSystem()};
  again.loadText(saved);
  const std::string savedAgain = again.iniSavertoVariable();
  if (savedAgain != saved) std::abort();

  // Every loaded key is found: the default never comes back for it.
  for (const auto& e : store.entries()) {
    if (store.GetiniValue(e.key, "a") != store.GetiniValue(e.key, "b")) std::abort();
  }
  // Walks and group operations must end.
  store.GetiniGroup2(text.substr(0, 3).empty() ? std::string_view("a") : text.substr(0, 3));
  for (int i = 0; i < 4; ++i) store.GetiniGroup2("");
  store.SearchinGroup(text.substr(0, 2), "x", true);
  store.DeliniGroup(text.substr(0, 2));
  (void)store.iniSavertoVariable();
  return 0;
}
