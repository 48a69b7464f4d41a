/*
 * Feeds arbitrary bytes to the text decoders and the tag parser, and aborts when a result breaks a
 * rule, which the fuzzer reports as a crash. The whole input goes to both decoders; then its first
 * 128 bytes, padded with zeros, serve as a tag block.
 */
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/id3tag.h"
#include "core/text.h"

namespace {

// Well-formed UTF-8, as every decoder result must be.
bool IsUtf8(std::string_view s) {
  for (std::size_t i = 0; i < s.size();) {
    auto b = static_cast<unsigned char>(s[i]);
    // The lead byte sets the length: 0xE6 >> 4 is 14, so three bytes. A stray continuation byte
    // such as 0x80 gets 0 and fails.
    std::size_t len = b < 0x80         ? 1
                      : (b >> 5) == 6  ? 2
                      : (b >> 4) == 14 ? 3
                      : (b >> 3) == 30 ? 4
                                       : 0;
    if (len == 0 || i + len > s.size()) return false;
    for (std::size_t k = 1; k < len; ++k) {
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    }
    i += len;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (!IsUtf8(sorvel::text::DecodeCp932(bytes))) std::abort();
  if (!IsUtf8(sorvel::DecodeID3Field(bytes))) std::abort();

  // The first 128 bytes as a tag block, "TAG" forced in half of the cases.
  std::string block(bytes.substr(0, 128));
  block.resize(128, '\0');
  if (size > 0 && (data[0] & 1)) block.replace(0, 3, "TAG");
  sorvel::ID3Tag tag;
  const bool found = tag.ParseBlock(block);
  // The block always has the right size here, so the mark alone must decide the result.
  if (found != (block.compare(0, 3, "TAG") == 0)) std::abort();
  for (const std::string* f : {&tag.Title, &tag.Artist, &tag.Album, &tag.AD, &tag.Comment}) {
    if (!IsUtf8(*f)) std::abort();
    if (!found && !f->empty()) std::abort();
    if (!f->empty() && static_cast<unsigned char>(f->back()) <= 32) std::abort();
  }
  return 0;
}
