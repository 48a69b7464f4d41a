/*
 * Reads the 128-byte tag at the end of a file: GetID3Tag fetches the tail, ParseBlock checks it
 * and cuts the fixed fields, and DecodeID3Field trims and converts each one.
 */
#include "core/id3tag.h"

#include "core/text.h"

namespace sorvel {

namespace {

constexpr std::size_t kBlockSize = 128;

struct Field {
  std::size_t offset;
  std::size_t length;
};
constexpr Field kTitle{3, 30}, kArtist{33, 30}, kAlbum{63, 30}, kYear{93, 4}, kComment{97, 30};

}  // namespace

std::string DecodeID3Field(std::string_view raw) {
  // Trimming before decoding: a trail byte of a double-byte character is
  // always above 32, so it is never cut.
  while (!raw.empty() && static_cast<unsigned char>(raw.back()) <= 32) raw.remove_suffix(1);
  return text::FromTagCodePage(raw);
}

bool ID3Tag::ParseBlock(std::string_view block) {
  if (block.size() != kBlockSize || block.substr(0, 3) != "TAG") {
    // Clearing everything keeps a reused object from showing the previous file's tag.
    Title.clear();
    Artist.clear();
    Album.clear();
    AD.clear();
    Comment.clear();
    return false;
  }
  // The size check above keeps every cut in range; the last field ends at 97 + 30 = 127.
  auto field = [&](Field f) { return DecodeID3Field(block.substr(f.offset, f.length)); };
  Title = field(kTitle);
  Artist = field(kArtist);
  Album = field(kAlbum);
  AD = field(kYear);
  Comment = field(kComment);
  return true;
}

bool ID3Tag::GetID3Tag(const std::string& Filename, const FileSystem& fs) {
  auto tail = fs.readTail(Filename, kBlockSize);
  // An empty block fails the size check, so the fields are cleared here too.
  if (!tail || tail->size < kBlockSize) return ParseBlock({});
  return ParseBlock(tail->bytes);
}

}  // namespace sorvel
