#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <taglib/tfile.h>

namespace sorvel::ui {

// The name TagLib opens `path` by: wide on Windows, the file system's bytes
// elsewhere (kept alive in `keep`), so a name that is not UTF-8 opens too.
inline TagLib::FileName TagLibFileName(const QString& path, QByteArray& keep) {
#ifdef _WIN32
  Q_UNUSED(keep);
  return reinterpret_cast<const wchar_t*>(path.utf16());
#else
  keep = QFile::encodeName(path);
  return keep.constData();
#endif
}

}  // namespace sorvel::ui
