// The file list's pattern match over a folder of 100,000 names, a fifth of
// them in Shift-JIS as songs from old Windows archives are: the match as the
// names show (UTF-8 checked, the others decoded from CP932 first) against a
// baseline that folds the raw bytes only, doing no check and no decoding (and
// so missing names such as "caf\xE9.wav"). Medians of interleaved rounds;
// asserts nothing.
// Usage: sorvel_namematch_bench [NAMES]
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/filelist.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRounds = 9;
constexpr std::string_view kPatterns = "*.mp3;*.wav";

// The raw-byte fold: one element per byte, ASCII letters lowered.
std::vector<std::uint32_t> RawFold(std::string_view s) {
  std::vector<std::uint32_t> out;
  out.reserve(s.size());
  for (unsigned char b : s) out.push_back(b >= 'A' && b <= 'Z' ? b - 'A' + 'a' : b);
  return out;
}

bool RawMatch(std::string_view name, std::string_view pattern) {
  const auto n = RawFold(name);
  const auto p = RawFold(pattern);
  std::size_t ni = 0, pi = 0, starP = std::string_view::npos, starN = 0;
  while (ni < n.size()) {
    if (pi < p.size() && p[pi] == '*') {
      starP = pi++;
      starN = ni;
    } else if (pi < p.size() && (p[pi] == '?' || p[pi] == n[ni])) {
      ++ni;
      ++pi;
    } else if (starP != std::string_view::npos) {
      pi = starP + 1;
      ni = ++starN;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == '*') ++pi;
  return pi == p.size();
}

bool RawMatchesAny(std::string_view name) {
  return RawMatch(name, "*.mp3") || RawMatch(name, "*.wav");
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int count = argc > 1 ? std::atoi(argv[1]) : 100000;
  std::vector<std::string> names;
  names.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    const std::string number = std::to_string(i);
    switch (i % 5) {
      case 0:
        names.push_back("\x8b\xc8 " + number + ".mp3");
        break;  // Shift-JIS
      case 1:
        names.push_back("曲 " + number + ".mp3");
        break;
      case 2:
        names.push_back("Track " + number + ".WAV");
        break;
      case 3:
        names.push_back("夕暮れ " + number + ".flac");
        break;
      default:
        names.push_back("notes " + number + ".txt");
        break;
    }
  }
  std::vector<double> shown, raw;
  std::size_t matched = 0, rawMatched = 0;
  for (int round = 0; round < kRounds; ++round) {
    // Interleaved, so that both sides see the same machine.
    auto start = Clock::now();
    matched = 0;
    for (const std::string& name : names) matched += sorvel::MatchesAnyPattern(name, kPatterns);
    shown.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    start = Clock::now();
    rawMatched = 0;
    for (const std::string& name : names) rawMatched += RawMatchesAny(name);
    raw.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  std::printf("%d names, patterns %s, median of %d interleaved rounds\n", count,
              std::string(kPatterns).c_str(), kRounds);
  std::printf("  as shown (UTF-8 check, CP932 decode): %8.2f ms  (%zu matched)\n", Median(shown),
              matched);
  std::printf("  raw bytes folded (baseline):          %8.2f ms  (%zu matched)\n", Median(raw),
              rawMatched);
  std::printf("  ratio: %.2f\n", Median(shown) / Median(raw));
  return 0;
}
