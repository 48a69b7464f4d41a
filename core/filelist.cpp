#include "core/filelist.h"

#include <algorithm>
#include <cstdint>

#include "core/text.h"

namespace sorvel {

namespace {

// One code point per element, ASCII letters lowered, so that "?" stands for a
// whole character of a Japanese name.
std::vector<std::uint32_t> FoldedChars(std::string_view s) {
  std::vector<std::uint32_t> out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    auto b = static_cast<unsigned char>(s[i]);
    std::size_t len = b < 0x80           ? 1
                      : (b >> 5) == 0x6  ? 2
                      : (b >> 4) == 0xE  ? 3
                      : (b >> 3) == 0x1E ? 4
                                         : 1;
    std::uint32_t c = b;
    if (len > 1 && i + len <= s.size()) {
      c = b & (0x3F >> (len - 1));
      for (std::size_t k = 1; k < len; ++k)
        c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
      // Keep decoded characters apart from raw bytes of broken sequences.
      c |= 0x80000000u;
    } else {
      len = 1;
      if (b >= 'A' && b <= 'Z') c = b - 'A' + 'a';
    }
    out.push_back(c);
    i += len;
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
  const auto n = FoldedChars(name);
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
