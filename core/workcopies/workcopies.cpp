#include "core/workcopies/workcopies.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string_view>

#include "core/fileops.h"
#include "core/paths.h"
#include "core/text.h"

namespace sorvel {

namespace {

constexpr std::string_view kRecordHeading = "Sorvel2 work copies 1";
// A record of 99 songs is a few kilobytes; a bigger one is not ours.
constexpr std::size_t kMaxRecordSize = 1 << 20;

bool SameFile(const FileSystem::Info& a, const FileSystem::Info& b) {
  return a.device == b.device && a.inode == b.inode;
}

// Names and sources may hold any byte but the ones that divide the record.
std::string Escape(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if (c < 0x20 || c == '%' || c == ' ' || c == 0x7F) {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

bool Unescape(std::string_view text, std::string* out) {
  std::optional<std::string> decoded = text::PercentDecode(text);
  if (!decoded) return false;
  *out = std::move(*decoded);
  return true;
}

template <typename Number>
bool ParseNumber(std::string_view text, Number* value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *value);
  return error == std::errc() && end == text.data() + text.size();
}

// A name the record may give: one plain file name in the work folder.
bool PlainName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  // No account's record, nor an older version's, is ever taken for a copy.
  if (name.starts_with(WorkCopies::kSharedRecordName) || IsTempFileName(name)) return false;
  return name.find('/') == std::string::npos && name.find(path::kSeparator) == std::string::npos &&
         name.find('\0') == std::string::npos;
}

std::string NumberedName(const std::string& name, int number) {
  const std::string base = path::BaseNamePart(name);
  const std::string extension = path::ExtensionPart(name);
  std::string numbered = base + " (" + std::to_string(number) + ")";
  if (!extension.empty()) numbered += "." + extension;
  return numbered;
}

}  // namespace

std::string WorkCopies::RecordName() {
  const std::string account = AccountId();
  return account.empty() ? std::string(kSharedRecordName) : kSharedRecordName + ("-" + account);
}

void WorkCopies::open(const std::string& folder, std::int64_t nowNs) {
  m_folder = folder;
  m_records.clear();
  // An older version's shared record first, so that this account's own has
  // the last word on a name both give.
  const std::string own = RecordName();
  if (own != kSharedRecordName) read(kSharedRecordName);
  read(own);
  // Copies deleted by hand since: their names are free again, and the record
  // sheds them at its next change.
  std::erase_if(m_records, [this](const Record& r) { return !m_fs.exists(pathOf(r)); });
  RemoveStaleTemps(m_fs, m_folder, nowNs);
}

std::string WorkCopies::pathOf(const Record& record) const {
  return path::JoinPath(m_folder, record.name);
}

bool WorkCopies::unchanged(const Record& record, const FileSystem::Info& now) const {
  const std::int64_t drift = now.modifiedNs - record.modifiedNs;
  return now.ordinary && !now.link && now.ours && now.size == record.size && drift < kTimeSlackNs &&
         -drift < kTimeSlackNs;
}

const WorkCopies::Record* WorkCopies::recordOf(const std::string& path) const {
  const auto named = m_fs.info(path);
  if (!named) return nullptr;
  for (const Record& record : m_records) {
    const auto copy = m_fs.info(pathOf(record));
    if (copy && SameFile(*copy, *named) && unchanged(record, *copy)) return &record;
  }
  return nullptr;
}

bool WorkCopies::isOurCopy(const std::string& path) const {
  return recordOf(path) != nullptr;
}

std::string WorkCopies::sourceOf(const std::string& path) const {
  const Record* record = recordOf(path);
  return record ? record->source : std::string();
}

bool WorkCopies::inWorkFolder(const std::string& source) const {
  const auto folder = m_fs.info(path::FolderPart(source));
  const auto work = m_fs.info(m_folder);
  return folder && work && SameFile(*folder, *work) && m_fs.exists(source);
}

WorkCopies::Added WorkCopies::add(const std::string& source,
                                  const FileSystem::CopyProgress& progress) {
  const std::string name = path::FileNamePart(source);
  if (path::JoinPath(m_folder, name) == source || inWorkFolder(source)) return {source, {}, {}};

  for (const Record& earlier : m_records) {
    if (earlier.source != source) continue;
    const std::string target = pathOf(earlier);
    const auto now = m_fs.info(target);
    if (!now || !unchanged(earlier, *now)) continue;
    // Still our copy: a whole new copy replaces it, or it stays as it was.
    const std::error_code error =
        m_fs.copyFileWithProgress(source, target, FileSystem::AtTarget::Replace, progress);
    if (error) return {{}, error, {}};
    if (!record(earlier.name, source)) {
      // The record still holds the old copy's size and time, so the new one
      // will never be deleted: kept, which loses nothing.
      m_records.erase(std::find_if(m_records.begin(), m_records.end(),
                                   [&](const Record& r) { return r.name == earlier.name; }));
    }
    return {target, {}, {}};
  }

  for (int number = 1; number <= kMaxNumber; ++number) {
    const std::string candidate = number == 1 ? name : NumberedName(name, number);
    const std::string target = path::JoinPath(m_folder, candidate);
    if (m_fs.exists(target)) continue;
    const std::error_code error =
        m_fs.copyFileWithProgress(source, target, FileSystem::AtTarget::Keep, progress);
    if (error == std::errc::file_exists) continue;  // taken meanwhile
    if (error) return {{}, error, {}};
    if (!record(candidate, source)) {
      // Unrecorded, it would never be deleted: it goes now, and nothing is added.
      (void)DeleteOneFile(target, m_fs);
      return {
          {}, std::make_error_code(std::errc::io_error), path::JoinPath(m_folder, RecordName())};
    }
    return {target, {}, {}};
  }
  return {{}, std::make_error_code(std::errc::file_exists), {}};
}

bool WorkCopies::record(const std::string& name, const std::string& source) {
  const auto now = m_fs.info(path::JoinPath(m_folder, name));
  if (!now) return false;
  Record fresh{name, source, now->size, now->modifiedNs};
  auto same = std::find_if(m_records.begin(), m_records.end(),
                           [&](const Record& r) { return r.name == name; });
  // Whether the record is new is kept as a flag: push_back may move the
  // vector, and `same` means nothing after it.
  const bool isNew = same == m_records.end();
  if (isNew) {
    m_records.push_back(fresh);
  } else {
    *same = fresh;
  }
  if (save()) return true;
  if (isNew) m_records.pop_back();
  return false;
}

bool WorkCopies::remove(const std::string& path, const std::vector<std::string>& others) {
  const Record* record = recordOf(path);
  if (!record) return false;
  const auto named = m_fs.info(path);
  for (const std::string& other : others) {
    const auto info = m_fs.info(other);
    if (info && named && SameFile(*info, *named)) return false;
  }
  if (DeleteOneFile(pathOf(*record), m_fs) != 0) return false;
  m_records.erase(m_records.begin() + (record - m_records.data()));
  // A record that still names the deleted copy is harmless: no file of that
  // size and time is there any more.
  (void)save();
  return true;
}

bool WorkCopies::save() const {
  std::string text(kRecordHeading);
  text += '\n';
  for (const Record& r : m_records) {
    text += std::to_string(r.size) + ' ' + std::to_string(r.modifiedNs) + ' ' + Escape(r.name) +
            ' ' + Escape(r.source) + '\n';
  }
  return m_fs.writeFileAtomic(path::JoinPath(m_folder, RecordName()), text);
}

void WorkCopies::read(const std::string& name) {
  const std::string file = path::JoinPath(m_folder, name);
  // Only a record this user wrote counts: in a shared folder another user
  // could plant one naming this user's files.
  const auto info = m_fs.info(file);
  if (!info || !info->ordinary || info->link || !info->ours) return;
  const auto tail = m_fs.readTail(file, kMaxRecordSize);
  if (!tail || tail->size > kMaxRecordSize) return;
  std::string_view text = tail->bytes;
  bool first = true;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) break;  // a line cut short is no record
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 1);
    if (first) {
      if (line != kRecordHeading) return;
      first = false;
      continue;
    }
    std::string_view fields[4];
    std::string_view rest = line;
    bool ok = true;
    for (int i = 0; i < 4 && ok; ++i) {
      const std::size_t space = i < 3 ? rest.find(' ') : rest.size();
      ok = space != std::string_view::npos;
      if (!ok) break;
      fields[i] = rest.substr(0, space);
      rest.remove_prefix(i < 3 ? space + 1 : space);
    }
    Record r;
    if (!ok || fields[3].find(' ') != std::string_view::npos || !ParseNumber(fields[0], &r.size) ||
        !ParseNumber(fields[1], &r.modifiedNs) || !Unescape(fields[2], &r.name) ||
        !Unescape(fields[3], &r.source) || !PlainName(r.name)) {
      continue;
    }
    auto same = std::find_if(m_records.begin(), m_records.end(),
                             [&](const Record& other) { return other.name == r.name; });
    if (same != m_records.end()) {
      *same = r;
    } else {
      m_records.push_back(std::move(r));
    }
  }
}

}  // namespace sorvel
