#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/playlist/m3uformat.h"
#include "core/playlist/playlist.h"
#include "core/services/desktopservices.h"
#include "core/services/filesystem.h"

// The four play list file operations of the main windows, the same in both
// editions. Each edition tells where its dialogs start (the folder it browses)
// and how its song count panel is written.
namespace sorvel {

class PlayListFiles {
 public:
  struct Host {
    PlayList& playList;
    DesktopServices& desktop;
    std::function<std::string()> browsedFolder;  // where the dialogs open
    std::function<void()> writeSongCount;        // after a load
    FileSystem& fs;
  };

  explicit PlayListFiles(Host host) : m_host(std::move(host)) {}

  // Asks for a name with the save dialog (cancel: nothing), asks before
  // replacing an existing file, then SavePlayList.
  void SaveasPlayList();
  // Writes every entry's path with CR LF, and the join marker before each
  // song joined to the next, replacing the file atomically. When
  // the file cannot be written: an error box naming it; nothing else changes.
  // A path holding a line break cannot be saved: an error box naming that
  // song, and nothing is written.
  void SavePlayList(const std::string& name);
  // Asks for a file with the open dialog (cancel: nothing), then LoadThePlayList.
  void LoadPlayList();
  // No ordinary file at `name`: nothing. A non-empty list is replaced only after
  // the question is answered OK. The file is read first, and the list replaced
  // only when the read succeeded (otherwise an error box naming it, and the
  // list stays as it was). Relative paths name songs beside the play list
  // file, with the file system asked which of a path's written forms exists
  // (PlayListReader); "#" lines and empty lines are passed over, join markers
  // join their songs to the next. A file with a path line over 32 KiB, or
  // without its 99th song or end in its first 16 MiB, is refused with an
  // error box naming it. Stops with a message at 99 songs, reading no
  // further. Writes the song count panel; nothing is selected after a load.
  void LoadThePlayList(const std::string& name);

  // The play list file last saved or loaded; empty before either.
  const std::string& fileName() const { return m_fileName; }

 private:
  // Nothing when the file cannot be opened or read.
  std::optional<PlayListRead> ReadFile(const std::string& name) const;

  Host m_host;
  std::string m_fileName;
};

// True when a name returned by a dialog means "cancelled": empty, or ending
// with "*.m3u".
bool IsCancelledDialogName(const std::string& name);

}  // namespace sorvel
