/*
 * Wraps the separately loaded loudness module in a callable that loads it on first use.
 */
#include "dubbing/loudnessmodule.h"

#include <QLibrary>
#include <QtGlobal>

#include <memory>
#include <mutex>
#include <utility>

namespace sorvel::dubbing {

std::function<loudness::Loudness(const std::string& path, const std::atomic<bool>& stop)>
ModuleMeasure(const std::string& modulePath) {
  struct Loaded {
    std::once_flag once;
    QLibrary library;
    LoudnessModuleEntry entry = nullptr;
  };
  // Shared because std::function needs a copyable callable, which a once_flag and a QLibrary are
  // not; every copy uses the same load.
  auto loaded = std::make_shared<Loaded>();
  loaded->library.setFileName(QString::fromStdString(modulePath));
  return [loaded](const std::string& path, const std::atomic<bool>& stop) {
    // Concurrent first callers wait here until the load is done. A failed load is not retried.
    std::call_once(loaded->once, [&] {
      loaded->library.setLoadHints(QLibrary::PreventUnloadHint);
      loaded->entry =
          reinterpret_cast<LoudnessModuleEntry>(loaded->library.resolve(kLoudnessModuleEntry));
      if (!loaded->entry) qWarning("%s", qPrintable(loaded->library.errorString()));
    });
    // Stays the answer when there is no entry point.
    loudness::Loudness result = loudness::Undecodable();
    if (loaded->entry) loaded->entry(path.c_str(), &stop, &result);
    return result;
  };
}

}  // namespace sorvel::dubbing
