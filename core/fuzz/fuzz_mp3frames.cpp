#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "core/medium/mp3frames.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto ms = sorvel::medium::Mp3FramesDurationMs(std::span<const std::uint8_t>(data, size));
  // At the lowest bit rate, 8 kbit/s, a byte plays for 1 ms; frame lengths
  // rounded down add a little.
  if (ms && (*ms < 0 || *ms > static_cast<std::int64_t>(size) * 11 / 10 + 1)) std::abort();
  return 0;
}
