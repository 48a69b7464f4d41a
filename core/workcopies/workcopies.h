#pragma once

#include <cstdint>
#include <string>
#include <system_error>
#include <vector>

#include "core/services/filesystem.h"

// The copies of songs that the dubbing edition makes in its work folder, and
// the rules that keep the user's own files there safe: a copy is always a new
// file, never written through a name that exists; a remove deletes only a file
// that we copied and that is still as we wrote it.
//
// Which files are ours is kept in a small record file in the work folder
// itself (RecordName()), replaced whole at every change, so it survives the
// end of the program, goes with a work folder on a USB stick (FAT included),
// and a file that merely lies in the work folder is never taken for a copy. A
// work folder without a record holds no copy of ours: nothing in it is ever
// deleted.
//
// Each account keeps its own record (".sorvel2-copies-<uid>" on POSIX), so
// that in a folder two accounts share neither has to replace the other's, and
// a record is believed only when this account owns it: another account could
// plant one naming this account's files. Windows keeps the one name
// ".sorvel2-copies": its platform layer tells no owners apart, so a name per
// account would stop no planted record, and the work folder lies in the
// user's own profile there. The shared ".sorvel2-copies" that older versions
// wrote on POSIX is read as well, but only when this account owns it; it is
// never written or deleted.
namespace sorvel {

class WorkCopies {
 public:
  // The record's name before accounts kept their own, and still on Windows.
  static constexpr const char* kSharedRecordName = ".sorvel2-copies";
  // This account's record in every work folder.
  static std::string RecordName();
  // Far beyond what 99 songs can need; past it the add fails.
  static constexpr int kMaxNumber = 9999;
  // A time that differs by less counts as unchanged: FAT keeps times in 2 s
  // steps, and a copy's time may be kept rounded.
  static constexpr std::int64_t kTimeSlackNs = 2'000'000'000;

  explicit WorkCopies(FileSystem& fs) : m_fs(fs) {}

  // Takes `folder` as the work folder: reads its record of our copies and
  // removes temporary files of ours that a killed copy or save left there.
  void open(const std::string& folder, std::int64_t nowNs = NowNs());
  const std::string& folder() const { return m_folder; }

  struct Added {
    std::string path;       // what the new entry names; empty on failure
    std::error_code error;  // why nothing was added
    // Set when the song was copied but the record, at this path, could not be
    // written, so the copy went again.
    std::string unwritableRecord;
  };
  // Adds `source`:
  // - a song that lies in the work folder itself (same text, or the same
  //   folder by another spelling) is not copied; the entry names it;
  // - a song copied before into this work folder is copied again over that
  //   copy, while the copy is still as we wrote it;
  // - else it is copied to a new file under the song's name, or the first
  //   free "name (2).ext" ... "name (9999).ext". A name that is taken, by
  //   anything, is never written; with no free name the add fails.
  // The copy becomes ours only once the record says so; when the record
  // cannot be written the new copy is deleted again and the add fails.
  // `progress` follows the copy and may stop it (FileSystem::CopyProgress):
  // then the add fails with operation_canceled and nothing is left of it.
  Added add(const std::string& source, const FileSystem::CopyProgress& progress = {});

  // `path` names a copy of ours, as we wrote it (same size and time).
  bool isOurCopy(const std::string& path) const;
  // The song that `path`, a copy of ours as we wrote it, was copied from;
  // empty for any other file.
  std::string sourceOf(const std::string& path) const;

  // An entry naming `path` goes; `others` are what the remaining entries
  // name. Deletes the file only when it is a copy of ours and no other entry
  // names the same file (by identity: another spelling, or a link to the work
  // folder, is the same file). True when a file was deleted.
  bool remove(const std::string& path, const std::vector<std::string>& others);

  // How many copies the record names.
  std::size_t count() const { return m_records.size(); }

 private:
  struct Record {
    std::string name;    // the copy's file name in the work folder
    std::string source;  // the song it was copied from
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0;
  };

  std::string pathOf(const Record& record) const;
  bool unchanged(const Record& record, const FileSystem::Info& now) const;
  // The record of the copy that `path` names, with what the file is now.
  const Record* recordOf(const std::string& path) const;
  bool inWorkFolder(const std::string& source) const;
  bool record(const std::string& name, const std::string& source);
  bool save() const;
  void read(const std::string& name);

  FileSystem& m_fs;
  std::string m_folder;
  std::vector<Record> m_records;
};

}  // namespace sorvel
