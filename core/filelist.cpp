#include "core/filelist.h"

#include <algorithm>
#include <cstdint>

#include "core/text.h"

namespace sorvel {

namespace {

// One code point per element, ASCII letters lowered, so that "?" stands for a
// whole character of a Japanese name. `s` is UTF-8 (what a name shows as);
// a byte of a broken sequence in a pattern stands for itself, marked apart
// from any decoded character.
std::vector<std::uint32_t> FoldedChars(std::string_view s) {
  std::vector<std::uint32_t> out;
  out.reserve(s.size());
  while (!s.empty()) {
    const auto b = static_cast<unsigned char>(s.front());
    const std::size_t length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    if (length == 1 || length > s.size() || !text::IsUtf8(s.substr(0, length))) {
      out.push_back(b >= 'A' && b <= 'Z' ? b - 'A' + 'a' : b < 0x80 ? b : (0x40000000u | b));
      s.remove_prefix(1);
      continue;
    }
    std::uint32_t c = b & (0x3F >> (length - 1));
    for (std::size_t k = 1; k < length; ++k)
      c = (c << 6) | (static_cast<unsigned char>(s[k]) & 0x3F);
    out.push_back(c);
    s.remove_prefix(length);
  }
  return out;
}

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

template <typename Keep>
std::vector<std::string> ListFolder(const FileSystem& fs, const std::string& folder, bool* ok,
                                    Keep keep) {
  std::vector<std::string> names;
  // No folder chosen yet lists nothing (never the working folder).
  if (folder.empty()) {
    if (ok) *ok = false;
    return names;
  }
  FileSystem::Listing listing = fs.list(folder);
  for (FileSystem::Entry& entry : listing.entries) {
    if (entry.name.empty() || entry.name.front() == '.' || entry.hidden) continue;
    if (keep(entry)) names.push_back(std::move(entry.name));
  }
  if (ok) *ok = !listing.error;
  text::SortNamesCaseless(names);
  return names;
}

}  // namespace

bool MatchesWildcard(std::string_view name, std::string_view pattern) {
  // "*.*" matches every name, with or without a dot, as users of file lists expect.
  if (pattern == "*.*") return true;
  // Matched as the name shows, so that a name that is not UTF-8 ("caf\xE9.wav",
  // or one in Shift-JIS) matches as its text on screen does.
  const auto n = FoldedChars(text::IsUtf8(name) ? name : text::NameForDisplay(name));
  const auto p = FoldedChars(pattern);
  std::size_t ni = 0, pi = 0;
  std::size_t starP = std::string_view::npos, starN = 0;
  while (ni < n.size()) {
    // A "*" in the pattern is always the wildcard, even facing a "*" in the
    // name (Linux names may hold one).
    if (pi < p.size() && p[pi] == '*') {
      starP = pi++;
      starN = ni;
    } else if (pi < p.size() && (p[pi] == '?' || p[pi] == n[ni])) {
      ++ni;
      ++pi;
    } else if (starP != std::string_view::npos) {
      pi = starP + 1;
      ni = ++starN;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == '*') ++pi;
  return pi == p.size();
}

bool MatchesAnyPattern(std::string_view name, std::string_view patterns) {
  bool anyPattern = false;
  while (true) {
    std::size_t semi = patterns.find(';');
    std::string_view one = Trimmed(patterns.substr(0, semi));
    if (!one.empty()) {
      anyPattern = true;
      if (MatchesWildcard(name, one)) return true;
    }
    if (semi == std::string_view::npos) break;
    patterns.remove_prefix(semi + 1);
  }
  return !anyPattern;
}

std::vector<std::string> ListFiles(const FileSystem& fs, const std::string& folder,
                                   std::string_view patterns, bool* ok) {
  return ListFolder(fs, folder, ok, [&](const FileSystem::Entry& e) {
    return e.kind == FileSystem::Kind::File && MatchesAnyPattern(e.name, patterns);
  });
}

std::vector<std::string> ListSubfolders(const FileSystem& fs, const std::string& folder, bool* ok) {
  return ListFolder(fs, folder, ok,
                    [](const FileSystem::Entry& e) { return e.kind == FileSystem::Kind::Folder; });
}

}  // namespace sorvel
