#pragma once

#include <map>
#include <string>

#include "core/services/songtags.h"

// Tags a test hands out by path; a path it did not set cannot be read.
namespace sorvel::testing {

class FakeSongTags : public SongTagReader {
 public:
  std::optional<SongTags> tags(const std::string& path) const override {
    const auto it = m_tags.find(path);
    if (it == m_tags.end()) return std::nullopt;
    return it->second;
  }

  void set(const std::string& path, SongTags tags) { m_tags[path] = std::move(tags); }

 private:
  std::map<std::string, SongTags> m_tags;
};

}  // namespace sorvel::testing
