#pragma once

#include <string>
#include <string_view>

#include "core/services/filesystem.h"

// The ID3v1 tag: the last 128 bytes of a music file, beginning with "TAG".
namespace sorvel {

class ID3Tag {
 public:
  std::string Title;
  std::string Artist;
  std::string Album;
  std::string AD;  // the year
  std::string Comment;

  // True when the file ends with an ID3v1 tag, after setting the five fields;
  // false, with all five empty, in every other case (missing, unreadable,
  // shorter than 128 bytes, no "TAG"). Reads only the last 128 bytes.
  [[nodiscard]] bool GetID3Tag(const std::string& Filename, const FileSystem& fs);

  // The same on the tag block itself (the file's last 128 bytes). The fields
  // are read in the tag code page (CP932), or as UTF-8 when every field is
  // UTF-8 (a character cut by a full field's end dropped) and one of them
  // is not plausible CP932 text.
  [[nodiscard]] bool ParseBlock(std::string_view block);
};

// One field: trailing bytes of value 32 or less removed, then decoded from the
// tag's code page, whatever the other fields say.
std::string DecodeID3Field(std::string_view raw);

}  // namespace sorvel
