/*
 * Holds an INI-style text as a list of entries in file order and turns it back into text. Loading
 * cuts the text into lines and makes one entry of each; a line that is no setting is kept whole
 * under the remark marker. Reading, setting and deleting share one linear search by key. Deleting
 * only puts a marker in the value, which the writer skips, so entry indexes, the group cursor's
 * among them, stay valid until the next load.
 */
#include "core/inimente.h"

#include <limits>

#include "core/text.h"

namespace sorvel {

namespace {

std::string_view TrimSpaces(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

bool SameKey(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

bool StartsWithKey(std::string_view key, std::string_view prefix) {
  return key.size() >= prefix.size() && SameKey(key.substr(0, prefix.size()), prefix);
}

bool HoldsLineBreak(std::string_view s) {
  return s.find_first_of("\r\n") != std::string_view::npos;
}

// The bound is the largest value SearchinGroup can return, so its cast loses nothing, while the
// int counter can step past it without overflow.
constexpr int kMaxGroupNumber = std::numeric_limits<std::int16_t>::max();

}  // namespace

iniMente::Entry ParseIniLine(std::string_view line) {
  const std::size_t eq = line.find('=');
  const bool remark = eq == std::string_view::npos ||
                      (!line.empty() && (line.front() == ';' || line.front() == '#' ||
                                         line.front() == '/' || line.front() == '['));
  if (remark) return {iniMente::kRemark, std::string(line)};
  // Only the first '=' divides the line: "a = b=c" gives the key "a" and the value "b=c".
  std::string key(TrimSpaces(line.substr(0, eq)));
  // A key spelled like the remark marker would be written back as its value
  // alone, losing the rest of the line; keep such a line whole instead.
  if (key == iniMente::kRemark) return {iniMente::kRemark, std::string(line)};
  std::string_view value = line.substr(eq + 1);
  while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
  return {std::move(key), std::string(value)};
}

void iniMente::loadText(std::string_view text) {
  m_entries.clear();
  std::size_t start = 0;
  // A break at the very end starts no further entry, but a blank line between others is kept as an
  // empty remark: "a=1", CR LF, CR LF, "b=2" makes three entries.
  while (start < text.size()) {
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string_view::npos) end = text.size();
    m_entries.push_back(ParseIniLine(text.substr(start, end - start)));
    // CR LF, a lone CR and a lone LF each end one line.
    start = end;
    if (start < text.size() && text[start] == '\r') {
      ++start;
      if (start < text.size() && text[start] == '\n') ++start;
    } else if (start < text.size()) {
      ++start;
    }
  }
}

bool iniMente::iniLoader(const std::string& Filename) {
  // Kept even when the load fails, so that iniSaverSameFilename can create a file that was
  // missing.
  m_filename = Filename;
  m_tooLarge = false;
  if (!m_fs->isOrdinaryFile(Filename)) return false;
  m_entries.clear();
  const auto info = m_fs->info(Filename);
  if (info && info->size > kMaxFileSize) {
    m_tooLarge = true;
    return false;
  }
  const auto bytes = m_fs->readFile(Filename);
  if (!bytes) return false;
  loadText(text::FromSystemCodePage(*bytes));
  return true;
}

bool iniMente::iniSaver(const std::string& Filename) {
  m_filename = Filename;
  if (m_entries.empty()) return true;
  // A line break inside a key or a value would come back as other lines at
  // the next load; such a store cannot be written faithfully.
  for (const auto& e : m_entries) {
    if (e.value != kDeleted && (HoldsLineBreak(e.key) || HoldsLineBreak(e.value))) return false;
  }
  return m_fs->writeFileAtomic(Filename, text::ToSystemCodePage(iniSavertoVariable()));
}

bool iniMente::iniSaverSameFilename() {
  return iniSaver(m_filename);
}

// The first of several entries with the same key wins, so GetiniValue and SetiniValue never reach
// a later duplicate.
int iniMente::find(std::string_view key) const {
  for (std::size_t i = 0; i < m_entries.size(); ++i) {
    if (SameKey(m_entries[i].key, key)) return static_cast<int>(i);
  }
  return -1;
}

std::string iniMente::GetiniValue(std::string_view ItemName, std::string_view Default) const {
  const int i = find(ItemName);
  return i < 0 ? std::string(Default) : m_entries[static_cast<std::size_t>(i)].value;
}

bool iniMente::SetiniValue(std::string_view ItemName, std::string_view ItemValue) {
  // Remarks share one key, so a search would overwrite the first of them; a new one is appended
  // instead.
  const int i = ItemName == kRemark ? -1 : find(ItemName);
  if (i < 0) {
    m_entries.push_back({std::string(ItemName), std::string(ItemValue)});
  } else {
    m_entries[static_cast<std::size_t>(i)].value = ItemValue;
  }
  return true;
}

bool iniMente::DeliniValue(std::string_view ItemName) {
  return SetiniValue(ItemName, kDeleted);
}

// Members are numbered from 0, and the first missing or empty one ends the group: of Song0, Song1
// and Song3 the first two are deleted and Song3 stays.
bool iniMente::DeliniGroup(std::string_view GroupName) {
  const std::string group(GroupName);
  for (int n = 0; n <= kMaxGroupNumber; ++n) {
    const std::string key = group + std::to_string(n);
    if (GetiniValue(key).empty()) break;
    SetiniValue(key, kDeleted);
  }
  return true;
}

std::int16_t iniMente::SearchinGroup(std::string_view GroupName, std::string_view SearchItem,
                                     bool NoCheckCase) const {
  const std::string group(GroupName);
  const std::string wanted = NoCheckCase ? text::AsciiLower(SearchItem) : std::string(SearchItem);
  for (int n = 0; n <= kMaxGroupNumber; ++n) {
    std::string value = GetiniValue(group + std::to_string(n));
    if (value.empty()) return -1;
    if (NoCheckCase) value = text::AsciiLower(value);
    if (value == wanted) return static_cast<std::int16_t>(n);
  }
  return -1;
}

// A name starts a new walk and gives the first entry whose key begins with it; an empty name goes
// on after the last match. A pair of empty strings ends the walk. Since the match is by prefix,
// "Song" finds "SongTitle" as well as "Song0".
std::pair<std::string, std::string> iniMente::GetiniGroup2(std::string_view GroupName) {
  if (!GroupName.empty()) {
    m_groupPrefix = GroupName;
    m_groupPosition = 0;
  }
  for (std::size_t i = m_groupPosition; i < m_entries.size(); ++i) {
    if (StartsWithKey(m_entries[i].key, m_groupPrefix)) {
      m_groupPosition = i + 1;
      return {m_entries[i].key, m_entries[i].value};
    }
  }
  return {};
}

void iniMente::MakeiniItem(std::string_view ItemName, std::string_view ItemValue) {
  if (GetiniValue(ItemName).empty()) SetiniValue(ItemName, ItemValue);
}

std::string iniMente::iniSavertoVariable() const {
  std::string out;
  for (const auto& e : m_entries) {
    if (e.value == kDeleted) continue;
    if (e.key == kRemark) {
      out += e.value;
    } else {
      // A line read as "a=1" is written as "a = 1"; the next load trims the added spaces, so the
      // value stays the same.
      out += e.key;
      out += " = ";
      out += e.value;
    }
    out += "\r\n";
  }
  return out;
}

}  // namespace sorvel
