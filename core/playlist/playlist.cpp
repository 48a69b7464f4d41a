/*
 * Holds the numbered entry texts and, beside them, one join flag per entry. Operations that add,
 * remove or move entries change both vectors together, and an entry that changes place is rebuilt
 * with its new number from the path inside its old text. The listener is called only after texts,
 * flags and selection are all in their final state, so it may read the list from within the call.
 */
#include "core/playlist/playlist.h"

#include <cstdio>
#include <utility>

#include "core/translate.h"

namespace {

// vector<bool> hands out proxies, which not every standard library swaps.
void SwapFlags(std::vector<bool>& flags, std::size_t a, std::size_t b) {
  // The type must be bool: with auto this would be a proxy for the element, and would read the new
  // value after the next line.
  const bool first = flags[a];
  flags[a] = flags[b];
  flags[b] = first;
}

}  // namespace

namespace sorvel {

namespace {
// Right for numbers up to 99 only, which ties it to kMaxSongs. "100: a" would come back from
// EntryPath as " a".
constexpr std::size_t kPrefixLength = 4;  // "NN: "
}

std::string MakeEntry(int trackNumber, std::string_view path) {
  char prefix[16];
  std::snprintf(prefix, sizeof prefix, "%02d: ", trackNumber);
  std::string entry(prefix);
  entry += path;
  return entry;
}

std::string EntryPath(std::string_view entry) {
  // The size test also keeps substr from throwing on an entry shorter than the prefix.
  return entry.size() > kPrefixLength ? std::string(entry.substr(kPrefixLength)) : std::string();
}

std::string SongCountText(int count) {
  return text::Fill(text::Tr("PlayList", "全%1曲"), {std::to_string(count)});
}

std::string PlayList::entry(int position) const {
  if (position < 0 || position >= count()) return {};
  return m_entries[static_cast<std::size_t>(position)];
}

std::vector<std::string> PlayList::paths() const {
  std::vector<std::string> out;
  out.reserve(m_entries.size());
  for (const std::string& e : m_entries) out.push_back(EntryPath(e));
  return out;
}

bool PlayList::joinedToNext(int position) const {
  return position >= 0 && position < count() && m_joined[static_cast<std::size_t>(position)];
}

void PlayList::setJoinedToNext(int position, bool joined) {
  // The last position is turned away too. count() is an int, so an empty list gives -1 here and
  // does not wrap.
  if (position < 0 || position >= count() - 1) return;
  const auto at = static_cast<std::size_t>(position);
  if (m_joined[at] == joined) return;
  m_joined[at] = joined;
  if (m_listener) m_listener->joinsChanged();
}

void PlayList::partLast() {
  if (!m_joined.empty()) m_joined.back() = false;
}

void PlayList::select(int position) {
  // Brought to -1 before the comparison, so a bad position with nothing selected notifies nobody.
  if (position < 0 || position >= count()) position = -1;
  if (position == m_selected) return;
  m_selected = position;
  notifySelection();
}

void PlayList::AppendEntry(std::string_view path) {
  // The number is worked out before the entry goes in, hence count() + 1. The former last entry is
  // already unjoined, so partLast is not needed.
  m_entries.push_back(MakeEntry(count() + 1, path));
  m_joined.push_back(false);
  notifyEntries();
}

void PlayList::RemoveSelectedEntry() {
  const int old = m_selected;
  if (old < 0) return;
  m_entries.erase(m_entries.begin() + old);
  m_joined.erase(m_joined.begin() + old);
  // The song before led into the removed one.
  if (old > 0) m_joined[static_cast<std::size_t>(old) - 1] = false;
  // Only the entries from the gap on have moved, and count() is already the new size. Removing b
  // from a, b, c turns "03: c" into "02: c" and selects a.
  for (int i = old; i < count(); ++i) {
    auto& e = m_entries[static_cast<std::size_t>(i)];
    e = MakeEntry(i + 1, EntryPath(e));
  }
  m_selected = old > 0 ? old - 1 : -1;
  notifyEntries();
  notifySelection();
}

void PlayList::MoveSelectedEarlier() {
  const int k = m_selected;
  if (k <= 0) return;
  auto& current = m_entries[static_cast<std::size_t>(k)];
  auto& previous = m_entries[static_cast<std::size_t>(k - 1)];
  // Copied out first, as the next line overwrites the text it comes from.
  std::string currentPath = EntryPath(current);
  current = MakeEntry(k + 1, EntryPath(previous));
  previous = MakeEntry(k, currentPath);
  SwapFlags(m_joined, static_cast<std::size_t>(k), static_cast<std::size_t>(k) - 1);
  // The swap may have carried a join to the end. With flags {false, true, false}, moving the third
  // song earlier gives {false, false, true}, and the last flag must be cleared.
  partLast();
  m_selected = k - 1;
  notifyEntries();
  notifySelection();
}

void PlayList::MoveSelectedLater() {
  const int k = m_selected;
  if (k < 0 || k >= count() - 1) return;
  auto& current = m_entries[static_cast<std::size_t>(k)];
  auto& next = m_entries[static_cast<std::size_t>(k) + 1];
  std::string currentPath = EntryPath(current);
  current = MakeEntry(k + 1, EntryPath(next));
  next = MakeEntry(k + 2, currentPath);
  SwapFlags(m_joined, static_cast<std::size_t>(k), static_cast<std::size_t>(k) + 1);
  // A joined song moved to the last place loses its join here; moving it back does not restore it.
  partLast();
  m_selected = k + 1;
  notifyEntries();
  notifySelection();
}

void PlayList::ClearPlayList() {
  // Noted before clearing, so that only what really changed is reported.
  const bool hadSelection = m_selected != -1;
  const bool hadEntries = !m_entries.empty();
  m_entries.clear();
  m_joined.clear();
  m_selected = -1;
  if (hadEntries) notifyEntries();
  if (hadSelection) notifySelection();
}

void PlayList::ReplaceAll(const std::vector<std::string>& paths) {
  ReplaceAll(paths, {});
}

void PlayList::ReplaceAll(const std::vector<std::string>& paths, const std::vector<bool>& joins) {
  // Built aside, so the old entries stay whole until every new text is ready.
  std::vector<std::string> entries;
  entries.reserve(paths.size());
  for (const auto& p : paths) entries.push_back(MakeEntry(static_cast<int>(entries.size()) + 1, p));
  const bool hadSelection = m_selected != -1;
  m_entries = std::move(entries);
  m_joined.assign(m_entries.size(), false);
  // Stops at the shorter of the two: three paths with joins {true} give {true, false, false}.
  for (std::size_t k = 0; k < m_joined.size() && k < joins.size(); ++k) m_joined[k] = joins[k];
  partLast();
  m_selected = -1;
  notifyEntries();
  if (hadSelection) notifySelection();
}

void PlayList::notifyEntries() {
  if (m_listener) m_listener->entriesChanged();
}

void PlayList::notifySelection() {
  if (m_listener) m_listener->selectionChanged();
}

}  // namespace sorvel
