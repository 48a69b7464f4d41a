#pragma once

#include <string>
#include <string_view>
#include <vector>

// The play list: at most 99 songs, each one entry text "NN: path". The entries
// are the data; a song's path is always read back out of its entry. After
// every operation entry k carries the number k + 1.
//
// A song may be joined to the next one: the run plays them with no silence
// between. The join belongs to the song it follows and travels with it: a
// moved entry takes its own join along, removing a song drops the join of the
// song before it (that join led into the removed one), and whichever entry is
// last is never joined, as nothing follows it.
namespace sorvel {

inline constexpr int kMaxSongs = 99;

// "NN: " + path, the number with at least two digits.
std::string MakeEntry(int trackNumber, std::string_view path);
// The entry from its fifth character on; empty for a four-character entry.
std::string EntryPath(std::string_view entry);
// "全" + count + "曲".
std::string SongCountText(int count);

class PlayList {
 public:
  // Told after every change, so that a view can follow.
  class Listener {
   public:
    virtual ~Listener() = default;
    virtual void entriesChanged() = 0;    // entries added, removed, changed or moved
    virtual void selectionChanged() = 0;  // the selected position changed
    // Only the joins changed. Any entriesChanged may have changed them too.
    virtual void joinsChanged() {}
  };

  int count() const { return static_cast<int>(m_entries.size()); }
  bool empty() const { return m_entries.empty(); }
  bool full() const { return count() >= kMaxSongs; }
  // The entry at a position; the empty text at or beyond the end, or below 0.
  std::string entry(int position) const;
  std::string path(int position) const { return EntryPath(entry(position)); }
  const std::vector<std::string>& entries() const { return m_entries; }
  // Every song's path, in order.
  std::vector<std::string> paths() const;

  // Whether the song at `position` runs into the next with no silence; false
  // outside the list.
  bool joinedToNext(int position) const;
  // Joins or parts a song and the next. The last entry, or a position outside
  // the list, is left as it is.
  void setJoinedToNext(int position, bool joined);
  // One flag per entry, the last always false.
  const std::vector<bool>& joins() const { return m_joined; }

  // −1 when nothing is selected.
  int selected() const { return m_selected; }
  // Selects a position; anything outside the list selects nothing.
  void select(int position);

  // Adds MakeEntry(n + 1, path) at the end; the selection stays. The 99-song
  // limit is the caller's to check.
  void AppendEntry(std::string_view path);
  // Removes the selected entry, renumbers the rest and selects the one before
  // (nothing when the first was removed). Nothing selected: no change.
  void RemoveSelectedEntry();
  // Swap the selected entry with its neighbour; the selection follows it.
  void MoveSelectedEarlier();
  void MoveSelectedLater();
  // Removes every entry; nothing is selected.
  void ClearPlayList();
  // Replaces every entry with the given paths, numbered from 1; nothing selected.
  void ReplaceAll(const std::vector<std::string>& paths);
  // The same with the joins by position; a missing flag is false, the last
  // entry's and any beyond the paths are dropped.
  void ReplaceAll(const std::vector<std::string>& paths, const std::vector<bool>& joins);

  void setListener(Listener* listener) { m_listener = listener; }

 private:
  void notifyEntries();
  void notifySelection();
  // Nothing follows the last entry, so nothing joins it.
  void partLast();

  std::vector<std::string> m_entries;
  std::vector<bool> m_joined;  // beside m_entries, one per entry
  int m_selected = -1;
  Listener* m_listener = nullptr;
};

}  // namespace sorvel
