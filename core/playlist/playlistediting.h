#pragma once

#include <functional>
#include <string>

#include "core/playlist/playlist.h"
#include "core/services/desktopservices.h"

// The play list edits both main windows run from their buttons: the 99-song
// limit and its box, removing and moving the selected entry, clearing after a
// question, and telling the song count after every change that alters it.
namespace sorvel {

class PlayListEditing {
 public:
  struct Host {
    PlayList& playList;
    DesktopServices& desktop;
    // After every add, remove and clear; the window writes the status bar.
    std::function<void()> songCountChanged;
    // Just before an entry goes (also one by one on a clear, when set), with
    // its path: the dubbing window deletes its work copy here.
    std::function<void(const std::string& path)> beforeRemove = {};
    // After a move and a join or a parting: the joins, and with them the
    // run's totals, may have changed; the song count has not.
    std::function<void()> joinsChanged = {};
  };

  // The question before a clear and the answer that goes ahead with it.
  struct ClearQuestion {
    std::string text;
    MsgButtons buttons;
    MsgResult goAhead;
    std::string title;
  };

  explicit PlayListEditing(Host host) : m_host(std::move(host)) {}

  // True while another song fits; on a full list shows the error box and
  // returns false.
  [[nodiscard]] bool roomForAnother();
  // True when one play list line can name the song; a path holding a line
  // break cannot (it would be read back as two songs): then an error box
  // naming it, and false.
  [[nodiscard]] bool lineCanName(const std::string& path);
  void append(const std::string& path);
  // Removes the selected entry; nothing selected: no change. The song count is
  // told either way.
  void removeSelected();
  void moveEarlier();
  void moveLater();
  // Moves the entry at `from` to stand at `to`, one step at a time as
  // moveEarlier/moveLater do, so its join goes with it; it ends selected.
  // Positions outside the list: no change.
  void moveTo(int from, int to);
  // Joins or parts a song and the next (the last cannot be joined); the
  // totals change with it.
  void setJoinedToNext(int position, bool joined);
  // On a non-empty list asks the question; on the go-ahead answer removes
  // every entry and returns true. An empty list asks nothing.
  bool clear(const ClearQuestion& question);
  // How many entries carry this path.
  int entriesNaming(const std::string& path) const;

 private:
  Host m_host;
};

}  // namespace sorvel
