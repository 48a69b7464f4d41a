// The file list's pattern match over a folder of 100,000 names, a fifth of
// them in Shift-JIS as songs from old Windows archives are: the match as the
// names show (UTF-8 checked, the others decoded from CP932 first, then folded
// character by character) against glibc's fnmatch() with FNM_CASEFOLD in the
// C locale, which compares the raw bytes and decodes nothing: what a plain
// byte-wise file filter costs. Each side prints how many names it matched.
// Medians of interleaved rounds; asserts nothing.
// Usage: sorvel_namematch_bench [NAMES]
#include <fnmatch.h>

#include <algorithm>
#include <chrono>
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

bool RawMatchesAny(const std::string& name) {
  return fnmatch("*.mp3", name.c_str(), FNM_CASEFOLD) == 0 ||
         fnmatch("*.wav", name.c_str(), FNM_CASEFOLD) == 0;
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
  std::printf("  as shown (UTF-8 check, CP932 decode):  %8.2f ms  (%zu matched)\n", Median(shown),
              matched);
  std::printf("  fnmatch, raw bytes (baseline):         %8.2f ms  (%zu matched)\n", Median(raw),
              rawMatched);
  std::printf("  ratio (as shown / baseline): %.2f\n", Median(shown) / Median(raw));
  return 0;
}
