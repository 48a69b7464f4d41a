#pragma once

#include <cstdint>
#include <optional>
#include <span>

// The playing time of an MPEG audio stream counted frame by frame. For an MP3
// without a Xing, Info or VBRI header, the only way to a true length when the
// bit rate varies: an estimate from the first frame's bit rate can be off by
// half or more.
namespace sorvel::medium {

// Skips leading ID3v2 tags, starts at the first frame that another frame of
// the same stream follows, and counts frames of that stream to the end,
// stepping over junk between frames. Trailing tags end the count. Empty when
// no such pair of frames exists or the stream is free-format.
std::optional<std::int64_t> Mp3FramesDurationMs(std::span<const std::uint8_t> bytes);

}  // namespace sorvel::medium
