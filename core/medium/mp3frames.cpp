/*
 * Adds up the samples of MPEG audio frames and turns the sum into milliseconds. After the leading
 * tags it looks for a frame confirmed by a second one, which fixes the stream's version, layer and
 * sample rate. From there it jumps from header to header by the frame length each one gives, and
 * falls back to a byte-by-byte search whenever the chain breaks.
 */
#include "core/medium/mp3frames.h"

#include <cstddef>

namespace sorvel::medium {
namespace {

struct Frame {
  int version = 0;  // 3 MPEG-1, 2 MPEG-2, 0 MPEG-2.5
  int layer = 0;    // 1, 2 or 3
  int sampleRate = 0;
  std::size_t bytes = 0;
  int samples = 0;
};

// kbit/s by [MPEG-1?][layer - 1][index]; index 0 (free format) and 15 are not frames.
constexpr int kBitrates[2][3][15] = {
    {
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
    },
    {
        {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
        {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},
    },
};
constexpr int kSampleRates[3] = {44100, 48000, 32000};

std::optional<Frame> FrameAt(std::span<const std::uint8_t> b, std::size_t at) {
  if (at + 4 > b.size()) return std::nullopt;
  if (b[at] != 0xFF || (b[at + 1] & 0xE0) != 0xE0) return std::nullopt;
  Frame f;
  f.version = (b[at + 1] >> 3) & 3;
  const int layerBits = (b[at + 1] >> 1) & 3;
  const int bitrateIndex = b[at + 2] >> 4;
  const int rateIndex = (b[at + 2] >> 2) & 3;
  if (f.version == 1 || layerBits == 0 || bitrateIndex == 0 || bitrateIndex == 15 ||
      rateIndex == 3) {
    return std::nullopt;
  }
  // The layer bits count downwards: 3 is layer 1 and 1 is layer 3.
  f.layer = 4 - layerBits;
  const bool mpeg1 = f.version == 3;
  const long bitrate = 1000L * kBitrates[mpeg1 ? 1 : 0][f.layer - 1][bitrateIndex];
  // The table holds the MPEG-1 rates; MPEG-2 halves them and MPEG-2.5 quarters them, so 44100
  // becomes 22050 or 11025.
  f.sampleRate = kSampleRates[rateIndex] >> (mpeg1 ? 0 : f.version == 2 ? 1 : 2);
  const long padding = (b[at + 2] >> 1) & 1;
  if (f.layer == 1) {
    f.samples = 384;
    // Layer 1 is sized in units of four bytes, so the division must come before the
    // multiplication, and padding adds four bytes.
    f.bytes = static_cast<std::size_t>((12 * bitrate / f.sampleRate + padding) * 4);
  } else {
    f.samples = f.layer == 3 && !mpeg1 ? 576 : 1152;
    // MPEG-1 layer 3 at 128 kbit/s and 44100 Hz: 144 * 128000 / 44100 gives 417 bytes, or 418 with
    // padding.
    f.bytes = static_cast<std::size_t>(f.samples / 8 * bitrate / f.sampleRate + padding);
  }
  return f;
}

bool SameStream(const Frame& a, const Frame& b) {
  return a.version == b.version && a.layer == b.layer && a.sampleRate == b.sampleRate;
}

// A frame at `at` that a frame of the same stream follows, or `first`'s stream.
std::optional<Frame> AnchoredFrameAt(std::span<const std::uint8_t> b, std::size_t at,
                                     const Frame* stream) {
  const std::optional<Frame> f = FrameAt(b, at);
  if (!f || (stream && !SameStream(*f, *stream))) return std::nullopt;
  // The sync bits can turn up by chance in other data, so one header alone proves nothing. The
  // last frame of the data therefore cannot be an anchor.
  const std::optional<Frame> next = FrameAt(b, at + f->bytes);
  if (!next || !SameStream(*f, *next)) return std::nullopt;
  return f;
}

std::size_t SkipId3v2(std::span<const std::uint8_t> b) {
  std::size_t at = 0;
  while (at + 10 <= b.size() && b[at] == 'I' && b[at + 1] == 'D' && b[at + 2] == '3') {
    std::size_t size = 0;
    // Seven bits count in each size byte: 0, 0, 2, 1 gives 2 * 128 + 1 = 257.
    for (int k = 6; k < 10; ++k) size = size << 7 | (b[at + k] & 0x7F);
    const bool footer = (b[at + 5] & 0x10) != 0;
    at += 10 + size + (footer ? 10 : 0);
  }
  return at;
}

}  // namespace

std::optional<std::int64_t> Mp3FramesDurationMs(std::span<const std::uint8_t> bytes) {
  std::size_t at = SkipId3v2(bytes);
  std::optional<Frame> stream;
  for (; at < bytes.size() && !stream; ++at) stream = AnchoredFrameAt(bytes, at, nullptr);
  if (!stream) return std::nullopt;
  // The loop steps once more after its match; this goes back to the frame found.
  --at;

  std::int64_t samples = 0;
  while (at < bytes.size()) {
    const std::optional<Frame> f = FrameAt(bytes, at);
    // No following frame is asked for here, so the last one counts, but a frame cut short by the
    // end does not.
    if (f && SameStream(*f, *stream) && at + f->bytes <= bytes.size()) {
      samples += f->samples;
      at += f->bytes;
      continue;
    }
    // Junk or a tag: go on at the next frame that is followed by another.
    std::optional<Frame> again;
    for (++at; at < bytes.size() && !again; ++at) again = AnchoredFrameAt(bytes, at, &*stream);
    if (!again) break;
    --at;
  }
  // Dividing once, after summing, keeps rounding from piling up: one frame of 1152 samples at
  // 44100 Hz is 26.12 ms, cut to 26.
  return samples * 1000 / stream->sampleRate;
}

}  // namespace sorvel::medium
