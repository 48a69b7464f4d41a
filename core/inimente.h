#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/filesystem.h"

// A key/value settings store over an INI-style text file that keeps every line
// of the file in its place. Keys are found without regard to letter case or to
// sections; a section heading is only a line of text.
namespace sorvel {

class iniMente {
 public:
  struct Entry {
    std::string key;
    std::string value;
  };

  static constexpr const char* kRemark = "*REM*";
  static constexpr const char* kDeleted = "*DEL*";

  explicit iniMente(FileSystem& fs = RealFileSystem()) : m_fs(&fs) {}

  // Remembers the name. No file there (a folder does not count): false, entries
  // untouched. Otherwise replaces the entries with the file's lines; true when
  // it was read to its end, false (entries read so far kept) when reading failed.
  bool iniLoader(const std::string& Filename);
  void SetiniFilename(const std::string& FilenameofINI) { m_filename = FilenameofINI; }
  const std::string& GetiniFilename() const { return m_filename; }
  // Remembers the name and writes the entries, replacing the file atomically.
  // No entries: true, and no file is touched. False when it could not be written.
  bool iniSaver(const std::string& Filename);
  bool iniSaverSameFilename();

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
  std::int16_t m_groupPosition = 0;
};

// One line of the file as an entry.
iniMente::Entry ParseIniLine(std::string_view line);

}  // namespace sorvel
