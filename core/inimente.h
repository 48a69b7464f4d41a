#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/services/filesystem.h"

// A key/value settings store over an INI-style text file that keeps every line
// of the file in its place. Keys are found without regard to letter case (ASCII
// letters) or to sections; a section heading is only a line of text.
//
// The file is in the system's code page. Writing puts CR LF after every line;
// reading takes CR LF, a lone CR and a lone LF each as one line end. Only ASCII
// spaces are trimmed around keys and before values (a full-width space is text).
//
// Sizes: lines, values, the entry list and the group cursor have no limit but
// memory. Numbered groups are searched from member 0 up to member 32767 at most,
// since SearchinGroup answers with a 16-bit number.
namespace sorvel {

class iniMente {
 public:
  struct Entry {
    std::string key;
    std::string value;
  };

  static constexpr const char* kRemark = "*REM*";
  static constexpr const char* kDeleted = "*DEL*";

  explicit iniMente(FileSystem& fs) : m_fs(&fs) {}

  // Remembers the name. No file there (a folder does not count): false, entries
  // untouched. Otherwise replaces the entries with the file's lines; true when
  // it was read to its end, false (entries read so far kept) when reading failed.
  // A file over kMaxFileSize is not read at all (false, no entries, and
  // tooLarge() tells): read whole, it could take all the memory.
  [[nodiscard]] bool iniLoader(const std::string& Filename);
  static constexpr std::uint64_t kMaxFileSize = 1 << 20;
  bool tooLarge() const { return m_tooLarge; }
  void SetiniFilename(const std::string& FilenameofINI) { m_filename = FilenameofINI; }
  const std::string& GetiniFilename() const { return m_filename; }
  // Remembers the name and writes the entries, replacing the file atomically.
  // No entries: true, and no file is touched. False when it could not be
  // written, and also when a key or value that would be written holds a CR or
  // LF (it would come back as other lines); the file is then left as it was.
  [[nodiscard]] bool iniSaver(const std::string& Filename);
  [[nodiscard]] bool iniSaverSameFilename();

  std::string GetiniValue(std::string_view ItemName, std::string_view Default = {}) const;
  bool SetiniValue(std::string_view ItemName, std::string_view ItemValue);
  bool DeliniValue(std::string_view ItemName);
  bool DeliniGroup(std::string_view GroupName);
  std::int16_t SearchinGroup(std::string_view GroupName, std::string_view SearchItem,
                             bool NoCheckCase) const;
  std::pair<std::string, std::string> GetiniGroup2(std::string_view GroupName);
  void MakeiniItem(std::string_view ItemName, std::string_view ItemValue);
  std::string iniSavertoVariable() const;

  // Replaces the entries with the lines of `text` (already converted from the
  // file's code page), as a load does.
  void loadText(std::string_view text);
  const std::vector<Entry>& entries() const { return m_entries; }

 private:
  int find(std::string_view key) const;

  FileSystem* m_fs;
  std::vector<Entry> m_entries;
  std::string m_filename;
  std::string m_groupPrefix;
  std::size_t m_groupPosition = 0;
  bool m_tooLarge = false;
};

// One line of the file as an entry. A line whose key would be the remark
// marker itself is kept whole as a remark, so that no text of it is lost.
iniMente::Entry ParseIniLine(std::string_view line);

}  // namespace sorvel
