/*
 * Builds MPEG audio streams in memory and checks the play time that Mp3FramesDurationMs works out
 * from them. The frames carry real headers over zero bodies, so the answer has to come from the
 * headers and the spacing of the frames. One table pairs each stream with its duration in
 * milliseconds, or with nullopt where no run of frames may be recognised.
 */
#include "core/medium/mp3frames.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sorvel::medium {
namespace {

using Bytes = std::vector<std::uint8_t>;

// One frame: header bytes b1, b2 (b0 is 0xFF, b3 0) and a zero body to the
// frame's length.
void AddFrame(Bytes& out, std::uint8_t b1, std::uint8_t b2, std::size_t length) {
  // Frames are appended, so the length counts from here. It must be at least 4, or the resize
  // below would cut into the header just written.
  const std::size_t start = out.size();
  out.insert(out.end(), {0xFF, b1, b2, 0x00});
  out.resize(start + length, 0);
}

// MPEG-1 Layer III, 44.1 kHz, 1152 samples a frame; bit rate index -> length.
void AddMpeg1(Bytes& out, int bitrateIndex) {
  static const int kbps[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
  // The index fills the top four bits of b2; the zero bits below mean 44.1 kHz and no padding.
  // Index 9 is 128 kbit/s: 144 * 128000 / 44100 gives 417 bytes, rounded down as the format asks
  // for an unpadded frame.
  AddFrame(out, 0xFB, static_cast<std::uint8_t>(bitrateIndex << 4),
           static_cast<std::size_t>(144 * 1000 * kbps[bitrateIndex] / 44100));
}

Bytes VbrStream(int frames) {
  Bytes b;
  for (int k = 0; k < frames; ++k) AddMpeg1(b, 1 + k % 14);  // every bit rate in turn
  return b;
}

constexpr std::int64_t Mpeg1Ms(int frames) {
  // Multiplies before dividing, so the fraction is dropped once for the whole stream: 100 frames
  // give 2612 ms, where 26 ms a frame would give 2600.
  return frames * 1152LL * 1000 / 44100;
}

Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

Bytes Text(const std::string& s) {
  return Bytes(s.begin(), s.end());
}

Bytes Id3v2(std::size_t bodySize) {
  Bytes tag = {'I', 'D', '3', 4, 0, 0};
  // The size goes out as four bytes of seven bits, highest first: 3000 becomes 0, 0, 23, 56.
  for (int shift = 21; shift >= 0; shift -= 7) tag.push_back((bodySize >> shift) & 0x7F);
  // A body that looks like frames, to show the tag is skipped, not scanned.
  for (std::size_t k = 0; k < bodySize; ++k) tag.push_back(k % 2 ? 0xFB : 0xFF);
  return tag;
}

struct Row {
  const char* name;
  Bytes bytes;
  std::optional<std::int64_t> ms;
};

TEST(Mp3FramesTest, CountsTheFramesOfTheStream) {
  Bytes mpeg2;
  for (int k = 0; k < 50; ++k) AddFrame(mpeg2, 0xF3, 0xC0, 72 * 128000 / 22050);  // 128 kbit/s
  Bytes layer1;  // MPEG-1 Layer I, 48 kHz, 384 kbit/s
  for (int k = 0; k < 10; ++k) AddFrame(layer1, 0xFF, 0xC4, std::size_t{4} * (12 * 384000 / 48000));
  Bytes freeFormat;
  for (int k = 0; k < 10; ++k) AddFrame(freeFormat, 0xFB, 0x00, 400);
  Bytes truncated = VbrStream(20);
  // The last frame keeps its header but lacks 10 bytes of its body, so 19 of the 20 frames count.
  truncated.resize(truncated.size() - 10);
  Bytes lonely;
  AddMpeg1(lonely, 9);

  // The junk in two rows ends in 0xFF or 0xFF 0xFB, the start of a header, so a scan must reject a
  // false start right before a real frame.
  const Row rows[] = {
      {"nothing", {}, std::nullopt},
      {"not audio", Text(std::string(5000, 'x')), std::nullopt},
      {"a single frame is not a stream", lonely, std::nullopt},
      {"free format is not counted", freeFormat, std::nullopt},
      {"frames of every bit rate", VbrStream(100), Mpeg1Ms(100)},
      {"ID3v2 tag before the frames", Concat({Id3v2(3000), VbrStream(100)}), Mpeg1Ms(100)},
      {"junk before the first frame", Concat({Text("RIFFjunk\xFF"), VbrStream(30)}), Mpeg1Ms(30)},
      {"junk between frames", Concat({VbrStream(40), Text("garbage\xFF\xFB"), VbrStream(60)}),
       Mpeg1Ms(100)},
      {"ID3v1 tag after the frames", Concat({VbrStream(100), Text("TAG" + std::string(125, ' '))}),
       Mpeg1Ms(100)},
      {"a cut-off last frame is not counted", truncated, Mpeg1Ms(19)},
      {"MPEG-2 Layer III has 576 samples a frame", mpeg2, 50 * 576 * 1000 / 22050},
      {"Layer I has 384 samples a frame", layer1, 10 * 384 * 1000 / 48000},
      {"ID3v2 size beyond the end", Bytes{'I', 'D', '3', 4, 0, 0, 0x7F, 0x7F, 0x7F, 0x7F},
       std::nullopt},
  };
  for (const Row& r : rows) EXPECT_EQ(Mp3FramesDurationMs(r.bytes), r.ms) << r.name;
}

}  // namespace
}  // namespace sorvel::medium
