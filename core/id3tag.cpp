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
constexpr Field kFields[] = {kTitle, kArtist, kAlbum, kYear, kComment};

std::string_view Trimmed(std::string_view raw) {
  // Trimming before decoding: a trail byte of a double-byte character is
  // always above 32, so it is never cut.
  while (!raw.empty() && static_cast<unsigned char>(raw.back()) <= 32) raw.remove_suffix(1);
  return raw;
}

struct Utf8Reading {
  bool valid = false;      // well-formed, but for a character cut by the field's end
  bool multibyte = false;  // has a character beyond ASCII
  std::size_t whole = 0;   // bytes before the cut character
};

// `full`: the field's bytes reach its end, where a character may be cut.
Utf8Reading ReadUtf8(std::string_view bytes, bool full) {
  Utf8Reading r;
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b < 0x80) {
      ++i;
      continue;
    }
    const std::size_t length = b >= 0xC2 && b <= 0xDF   ? 2
                               : b >= 0xE0 && b <= 0xEF ? 3
                               : b >= 0xF0 && b <= 0xF4 ? 4
                                                        : 0;
    if (length == 0) return r;
    // The second byte's range rules out overlong forms, surrogates and
    // code points past U+10FFFF.
    const unsigned char low = b == 0xE0 ? 0xA0 : b == 0xF0 ? 0x90 : 0x80;
    const unsigned char high = b == 0xED ? 0x9F : b == 0xF4 ? 0x8F : 0xBF;
    for (std::size_t k = 1; k < length; ++k) {
      if (i + k == bytes.size()) {
        // A writer that filled the field to its last byte cut the
        // character there.
        if (!full) return r;
        r.valid = r.multibyte = true;
        r.whole = i;
        return r;
      }
      const auto c = static_cast<unsigned char>(bytes[i + k]);
      if (k == 1 ? (c < low || c > high) : (c & 0xC0) != 0x80) return r;
    }
    r.multibyte = true;
    i += length;
  }
  r.valid = true;
  r.whole = bytes.size();
  return r;
}

// Text as a Shift-JIS writer leaves it: every byte decodes, and no
// half-width katakana follows a full-width character straight away, which is
// what a three-byte UTF-8 character read as Shift-JIS turns into ("の" as
// "縺ｮ").
bool CleanShiftJis(std::string_view decoded) {
  bool afterWide = false;
  for (std::size_t i = 0; i < decoded.size();) {
    const auto b = static_cast<unsigned char>(decoded[i]);
    const std::size_t length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    if (i + length > decoded.size()) return false;
    char32_t code = length == 1 ? b : b & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
      code = (code << 6) | (static_cast<unsigned char>(decoded[i + k]) & 0x3F);
    }
    if (code == 0xFFFD) return false;
    const bool halfKana = code >= 0xFF61 && code <= 0xFF9F;
    if (halfKana && afterWide) return false;
    afterWide = !halfKana && code >= 0x3000;
    i += length;
  }
  return true;
}

}  // namespace

std::string DecodeID3Field(std::string_view raw) {
  return text::FromTagCodePage(Trimmed(raw));
}

bool ID3Tag::ParseBlock(std::string_view block) {
  if (block.size() != kBlockSize || block.substr(0, 3) != "TAG") {
    Title.clear();
    Artist.clear();
    Album.clear();
    AD.clear();
    Comment.clear();
    return false;
  }
  // One program wrote the whole tag, so its fields share one encoding. Some
  // write UTF-8, which real Shift-JIS text almost never is: where every
  // field reads as UTF-8 and a field is no plausible Shift-JIS, it is UTF-8.
  bool utf8 = true, multibyte = false, shiftJis = true;
  for (const Field f : kFields) {
    const std::string_view raw = Trimmed(block.substr(f.offset, f.length));
    const Utf8Reading reading = ReadUtf8(raw, raw.size() == f.length);
    utf8 = utf8 && reading.valid;
    multibyte = multibyte || reading.multibyte;
    shiftJis = shiftJis && CleanShiftJis(text::FromTagCodePage(raw));
  }
  const bool asUtf8 = utf8 && multibyte && !shiftJis;
  auto field = [&](Field f) {
    if (!asUtf8) return DecodeID3Field(block.substr(f.offset, f.length));
    const std::string_view raw = Trimmed(block.substr(f.offset, f.length));
    return std::string(Trimmed(raw.substr(0, ReadUtf8(raw, raw.size() == f.length).whole)));
  };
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
