/*
 * Keeps measured results in a map by path, turns them into tab-separated text and back, and moves
 * that text to and from disk. Load bounds the read and hands the bytes to Parse, which passes each
 * line that survives its checks through store, so results from disk obey the same rules as fresh
 * ones. Save goes the other way, through Serialize and Write. A lookup succeeds only if the given
 * stamp equals the stored one exactly.
 */
#include "core/loudness/cache.h"

#include <charconv>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>
#include <vector>

namespace sorvel::loudness {

namespace {

// 2: the loudest stretch's loudness, and mono songs measured as played on two
// channels; a cache of 1 holds neither and is measured afresh.
constexpr std::string_view kHeader = "Sorvel loudness 2";
// Must match what AppendLine writes: size, time, the decodable flag, five numbers and the path, 2
// + 1 + 5 + 1 = 9.
constexpr std::size_t kFields = 9;

// Without a precision, to_chars writes the shortest text that reads back as the same double, with
// a dot whatever the locale. A silent song's levels come out as "-inf", which from_chars takes
// again.
void AppendNumber(std::string& out, double value) {
  char text[64];
  const auto done = std::to_chars(text, text + sizeof text, value);
  out.append(text, done.ptr);
}

template <typename Number>
void AppendInteger(std::string& out, Number value) {
  char text[32];
  const auto done = std::to_chars(text, text + sizeof text, value);
  out.append(text, done.ptr);
}

// The whole field must be the number: "12x", an empty field and a value too large for the type all
// fail.
template <typename Number>
bool ReadNumber(std::string_view text, Number& value) {
  if (text.empty()) return false;
  const auto done = std::from_chars(text.data(), text.data() + text.size(), value);
  return done.ec == std::errc() && done.ptr == text.data() + text.size();
}

// Paths may hold any byte but NUL, so the three that would break a line are
// written as escapes.
std::string Escape(std::string_view path) {
  std::string out;
  for (char c : path) {
    switch (c) {
      // Doubled so that a real backslash followed by n does not come back as a newline.
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// The inverse of Escape. A lone backslash at the end or an unknown letter after one gives nothing,
// so Parse drops the line instead of filing the result under a wrong path.
std::optional<std::string> Unescape(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    if (++i == text.size()) return std::nullopt;
    switch (text[i]) {
      case '\\':
        out += '\\';
        break;
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      case 't':
        out += '\t';
        break;
      default:
        return std::nullopt;
    }
  }
  return out;
}

// Empty fields are kept, so "a", two tabs and "b" give three fields, and even an empty text gives
// one. The views point into `line`, whose bytes must outlive them.
std::vector<std::string_view> Split(std::string_view line, char separator) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = line.find(separator, start);
    if (end == std::string_view::npos) {
      fields.push_back(line.substr(start));
      return fields;
    }
    fields.push_back(line.substr(start, end - start));
    start = end + 1;
  }
}

}  // namespace

std::optional<FileStamp> StampOf(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path file(path);
  if (!fs::is_regular_file(file, error)) return std::nullopt;
  const std::uintmax_t size = fs::file_size(file, error);
  if (error) return std::nullopt;
  const auto modified = fs::last_write_time(file, error);
  if (error) return std::nullopt;
  // Counted from the file clock's own epoch, which differs between standard libraries and may make
  // the number negative. It serves to compare stamps, not to tell a date.
  const auto ns =
      std::chrono::duration_cast<std::chrono::nanoseconds>(modified.time_since_epoch()).count();
  return FileStamp{static_cast<std::uint64_t>(size), static_cast<std::int64_t>(ns)};
}

std::string DefaultCachePath() {
  std::string base;
#ifdef _WIN32
  const char* local = std::getenv("LOCALAPPDATA");
  // An empty path means no cache: Load then gives an empty one and Write returns false.
  if (!local || !local[0]) return {};
  base = local;
#else
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  if (xdg && xdg[0] == '/') {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    if (!home || !home[0]) return {};
    base = std::string(home) + "/.cache";
  }
#endif
  return (std::filesystem::path(base) / "Sorvel" / "loudness.cache").string();
}

std::optional<Loudness> LoudnessCache::find(const std::string& path, const FileStamp& stamp) const {
  const auto found = m_entries.find(path);
  if (found == m_entries.end() || !(found->second.stamp == stamp)) return std::nullopt;
  return found->second.result;
}

void LoudnessCache::store(const std::string& path, const FileStamp& stamp, const Loudness& result) {
  // The erase matters for a path already known: its older entry must not outlast a newer result
  // that was refused.
  if (!Plausible(result)) {
    m_entries.erase(path);
    return;
  }
  // Plausible accepts an undecodable result without looking at its levels, so they are replaced by
  // the defaults here.
  m_entries[path] = {stamp, result.decodable ? result : Undecodable()};
}

// The map is ordered by path, so equal entries give equal text, and the songs left out at the
// limit are the last ones by path.
std::string LoudnessCache::Serialize() const {
  std::string out(kHeader);
  out += '\n';
  std::string line;
  for (const auto& [path, entry] : m_entries) {
    // Each line is built apart, so its length is known before it is added and no line is cut in
    // half at the limit.
    line.clear();
    AppendLine(line, path, entry);
    // Past the limit the cache would be set aside at the next start: the
    // songs beyond it are measured again instead.
    if (out.size() + line.size() > kMaxCacheBytes) break;
    out += line;
  }
  return out;
}

void LoudnessCache::AppendLine(std::string& out, const std::string& path, const Entry& entry) {
  AppendInteger(out, entry.stamp.size);
  out += '\t';
  AppendInteger(out, entry.stamp.modifiedNs);
  out += '\t';
  out += entry.result.decodable ? '1' : '0';
  for (double value :
       {entry.result.integratedLufs, entry.result.truePeakDbtp, entry.result.loudestStartSeconds,
        entry.result.durationSeconds, entry.result.loudestLufs}) {
    out += '\t';
    AppendNumber(out, value);
  }
  out += '\t';
  out += Escape(path);
  out += '\n';
}

LoudnessCache LoudnessCache::Parse(std::string_view bytes) {
  LoudnessCache cache;
  std::vector<std::string_view> lines = Split(bytes, '\n');
  // The first line must equal the header exactly. Split returns at least one field, so an empty
  // file fails on the comparison.
  if (lines.empty() || lines[0] != kHeader) return cache;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const std::vector<std::string_view> fields = Split(lines[i], '\t');
    // This also passes over the empty piece after the last newline, which splits into one field.
    if (fields.size() != kFields) continue;
    FileStamp stamp;
    Loudness result;
    if (!ReadNumber(fields[0], stamp.size) || !ReadNumber(fields[1], stamp.modifiedNs)) continue;
    if (fields[2] != "0" && fields[2] != "1") continue;
    result.decodable = fields[2] == "1";
    if (!ReadNumber(fields[3], result.integratedLufs) ||
        !ReadNumber(fields[4], result.truePeakDbtp) ||
        !ReadNumber(fields[5], result.loudestStartSeconds) ||
        !ReadNumber(fields[6], result.durationSeconds) ||
        !ReadNumber(fields[7], result.loudestLufs)) {
      continue;
    }
    // An undecodable file's levels mean nothing; implausible levels are no
    // result, and the song is measured again.
    if (!result.decodable) result = Undecodable();
    if (!Plausible(result)) continue;
    std::optional<std::string> path = Unescape(fields[8]);
    if (!path || path->empty()) continue;
    // If a path occurs twice, the later line wins, since store overwrites.
    cache.store(*path, stamp, result);
  }
  return cache;
}

LoudnessCache LoudnessCache::Load(FileSystem& fs, const std::string& path,
                                  const std::atomic<bool>* stop) {
  if (path.empty()) return {};
  const std::optional<FileSystem::Info> info = fs.info(path);
  if (!info || !info->ordinary) return {};
  std::string bytes;
  // A file already known to be too large is not even opened.
  bool tooLarge = info->size > kMaxCacheBytes;
  if (!tooLarge) {
    const std::unique_ptr<FileSystem::Reader> reader = fs.openReader(path);
    if (!reader) return {};
    std::vector<char> piece(kReadPieceBytes);
    for (;;) {
      if (stop && stop->load()) return {};
      const std::optional<std::size_t> got = reader->read(piece.data(), piece.size());
      if (!got) return {};
      if (*got == 0) break;
      // The file may have grown since its size was read.
      if (bytes.size() + *got > kMaxCacheBytes) {
        // The reader is destroyed at the end of this block, so it is gone before SetAside renames
        // the file.
        tooLarge = true;
        break;
      }
      bytes.append(piece.data(), *got);
    }
  }
  if (tooLarge) {
    // Moved before returning, so that a later Save to this path finds the name free and does not
    // replace the large file.
    SetAside(fs, path);
    return {};
  }
  return Parse(bytes);
}

std::string LoudnessCache::SetAside(const FileSystem& fs, const std::string& path) {
  // A free name beside it: the file is the user's to look at or remove.
  for (int n = 1; n <= 99; ++n) {
    const std::string aside = path + ".too-large" + (n == 1 ? "" : "-" + std::to_string(n));
    // On POSIX a rename replaces an existing file, so names already taken are passed over.
    if (fs.exists(aside)) continue;
    std::error_code error;
    std::filesystem::rename(path, aside, error);
    return error ? std::string() : aside;
  }
  // All 99 names are taken, and the file stays where it is.
  return {};
}

bool LoudnessCache::Save(FileSystem& fs, const std::string& path) const {
  return Write(fs, path, Serialize());
}

bool LoudnessCache::Write(FileSystem& fs, const std::string& path, std::string_view bytes) {
  if (path.empty()) return false;
  std::error_code error;
  // A folder that already exists is no error here.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
  if (error) return false;
  return fs.writeFileAtomic(path, bytes);
}

}  // namespace sorvel::loudness
