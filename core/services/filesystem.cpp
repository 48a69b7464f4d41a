/*
 * Makes the names of temporary files, recognises them again and clears old ones from a folder.
 * Making and recognising share the same prefix, digit count and suffix, so what one builds the
 * other accepts. The clean-up filters a folder's names first, then asks the file system for kind,
 * owner and age.
 */
#include "core/services/filesystem.h"

#include <chrono>
#include <cstdio>

#include "core/paths.h"

namespace sorvel {

namespace {

constexpr std::string_view kTempPrefix = ".sorvel-";
constexpr std::string_view kTempSuffix = ".tmp";
constexpr std::size_t kTempDigits = 16;

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

}  // namespace

std::string TempFileName(std::uint64_t random) {
  char digits[kTempDigits + 1];
  std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(random));
  return std::string(kTempPrefix) + digits + std::string(kTempSuffix);
}

bool IsTempFileName(std::string_view name) {
  // The length, 8 + 16 + 4 = 28, comes first: it keeps the digit range below inside the name.
  if (name.size() != kTempPrefix.size() + kTempDigits + kTempSuffix.size()) return false;
  if (!name.starts_with(kTempPrefix) || !name.ends_with(kTempSuffix)) return false;
  for (char c : name.substr(kTempPrefix.size(), kTempDigits)) {
    if (!IsHexDigit(c)) return false;
  }
  return true;
}

std::int64_t NowNs() {
  using namespace std::chrono;
  return duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
}

int RemoveStaleTemps(FileSystem& fs, const std::string& folder, std::int64_t nowNs) {
  int removed = 0;
  for (const std::string& name : fs.listFolder(folder)) {
    if (!IsTempFileName(name)) continue;
    const std::string path = path::JoinPath(folder, name);
    const auto info = fs.info(path);
    // The other facts describe a link's target, so the link itself is ruled out separately.
    if (!info || !info->ordinary || info->link || !info->ours) continue;
    // A file exactly ten minutes old stays, as does one dated in the future, whose age is
    // negative.
    if (nowNs - info->modifiedNs <= kStaleTempAgeNs) continue;
    if (!fs.removeFile(path)) ++removed;
  }
  return removed;
}

}  // namespace sorvel
