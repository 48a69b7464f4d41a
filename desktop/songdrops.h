#pragma once

#include <QByteArray>
#include <QString>

#include <string>
#include <vector>

#include "core/services/filesystem.h"

class QMimeData;

// What a drop onto the play list carries, and what it comes to.
namespace sorvel::ui {

// Songs dragged out of the file list: its folder and the chosen names, as the
// file system's bytes, so that a name that is not UTF-8 still opens.
inline const QString kSongsMimeType = QStringLiteral("application/x-sorvel-songs");

struct DraggedSongs {
  std::string folder;
  std::vector<std::string> names;
};

QByteArray EncodeSongs(const DraggedSongs& songs);
// False when the bytes are not what EncodeSongs makes.
bool DecodeSongs(const QByteArray& bytes, DraggedSongs* songs);

// The local files of a `text/uri-list`, in its order, as bytes (percent
// escapes decoded without going through UTF-8). Any other URI is left out,
// and so is a file on another host.
std::vector<std::string> LocalFilesOf(const QMimeData& mime);

// Dropped files sorted out: the first play list file (.m3u/.m3u8) dropped
// loads and nothing else of the drop is taken, since the load replaces the
// list. Otherwise the songs: each dropped file, and for each dropped folder
// the files in it (not below) that match `pattern`, in byte order of their
// names; a folder's play list files are passed over. Paths that are neither
// file nor folder (gone since) are left out.
struct DroppedFiles {
  std::string playList;
  std::vector<std::string> songs;
};
DroppedFiles SortDrop(const FileSystem& fs, const std::vector<std::string>& paths,
                      const std::string& pattern);

}  // namespace sorvel::ui
