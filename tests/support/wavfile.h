#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

// The bytes of PCM WAV files, for tests that need a song of known samples.
namespace sorvel::testing {

// `samples` interleaved over `channels`, each the value of a `bits`-wide
// sample (16 or 24), little-endian as WAV stores them.
inline std::string WavBytes(int rate, int channels, int bits,
                            const std::vector<std::int32_t>& samples) {
  const auto put = [](std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xff);
  };
  const int width = bits / 8;
  const auto data = static_cast<std::uint32_t>(samples.size() * static_cast<std::size_t>(width));
  std::string out = "RIFF";
  put(out, 36 + data, 4);
  out += "WAVEfmt ";
  put(out, 16, 4);
  put(out, 1, 2);  // PCM
  put(out, static_cast<std::uint32_t>(channels), 2);
  put(out, static_cast<std::uint32_t>(rate), 4);
  put(out, static_cast<std::uint32_t>(rate * channels * width), 4);
  put(out, static_cast<std::uint32_t>(channels * width), 2);
  put(out, static_cast<std::uint32_t>(bits), 2);
  out += "data";
  put(out, data, 4);
  for (const std::int32_t v : samples) put(out, static_cast<std::uint32_t>(v), width);
  return out;
}

// `seconds` of a quiet tone, the same in both channels: stereo, 44.1 kHz, 16 bits.
inline std::string ToneWav(double seconds) {
  const auto frames = static_cast<int>(seconds * 44100);
  std::vector<std::int32_t> samples;
  samples.reserve(static_cast<std::size_t>(frames) * 2);
  for (int n = 0; n < frames; ++n) {
    const auto v = static_cast<std::int32_t>(8000 * std::sin(n * 0.05));
    samples.push_back(v);
    samples.push_back(v);
  }
  return WavBytes(44100, 2, 16, samples);
}

}  // namespace sorvel::testing
