/*
 * Carries songs through a drag as raw bytes and turns a drop into files to load. EncodeSongs and
 * DecodeSongs are a pair that joins and splits on the zero byte. LocalFilesOf gets paths out of a
 * URI list instead, and SortDrop decides whether a set of paths means one play list or a row of
 * songs.
 */
#include "desktop/songdrops.h"

#include <QMimeData>
#include <QUrl>

#include <algorithm>

#include "core/filelist.h"
#include "core/paths.h"
#include "core/playlist/m3uformat.h"

namespace sorvel::ui {

namespace {

constexpr char kSeparator = '\0';  // the one byte no file name holds

}  // namespace

// Folder "/m" with a.mp3 and b.mp3 becomes /m, zero byte, a.mp3, zero byte, b.mp3.
QByteArray EncodeSongs(const DraggedSongs& songs) {
  QByteArray bytes(songs.folder.data(), static_cast<qsizetype>(songs.folder.size()));
  for (const std::string& name : songs.names) {
    bytes.append(kSeparator);
    bytes.append(name.data(), static_cast<qsizetype>(name.size()));
  }
  return bytes;
}

bool DecodeSongs(const QByteArray& bytes, DraggedSongs* songs) {
  const QList<QByteArray> parts = bytes.split(kSeparator);
  // A folder alone gives one part, so a drag without names is refused as well.
  if (parts.size() < 2 || parts.first().isEmpty()) return false;
  songs->folder = parts.first().toStdString();
  songs->names.clear();
  for (qsizetype i = 1; i < parts.size(); ++i) {
    // By now *songs has been overwritten, so its content counts only after true.
    if (parts[i].isEmpty()) return false;
    songs->names.push_back(parts[i].toStdString());
  }
  return true;
}

std::vector<std::string> LocalFilesOf(const QMimeData& mime) {
  std::vector<std::string> files;
  const QByteArray list = mime.data(QStringLiteral("text/uri-list"));
  for (QByteArray line : list.split('\n')) {
    line = line.trimmed();  // lines end in CR LF
    if (line.isEmpty() || line.startsWith('#')) continue;
    // Read as Latin-1, the escapes stay escapes and are decoded to bytes below.
    const QUrl url(QString::fromLatin1(line), QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("file")) continue;
    if (!url.host().isEmpty() && url.host() != QLatin1String("localhost")) continue;
    const QByteArray path =
        QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    // An escaped %00 would decode to a zero byte, which no path can hold.
    if (path.isEmpty() || path.contains(kSeparator)) continue;
    files.push_back(path.toStdString());
  }
  return files;
}

DroppedFiles SortDrop(const FileSystem& fs, const std::vector<std::string>& paths,
                      const std::string& pattern) {
  DroppedFiles dropped;
  for (const std::string& path : paths) {
    if (fs.isFolder(path)) {
      bool ok = false;
      std::vector<std::string> names = ListFiles(fs, path, pattern, &ok);
      std::sort(names.begin(), names.end());
      for (const std::string& name : names) {
        if (!HasM3uExtension(name)) dropped.songs.push_back(path::JoinPath(path, name));
      }
    } else if (fs.isOrdinaryFile(path)) {
      // Returning here also drops the songs gathered before it: a.mp3 followed by b.m3u yields
      // only b.m3u.
      if (HasM3uExtension(path)) return {path, {}};
      dropped.songs.push_back(path);
    }
  }
  return dropped;
}

}  // namespace sorvel::ui
