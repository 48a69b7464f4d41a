#pragma once

// The few POSIX calls that the shared test helpers use, for the Windows build
// of the tests (included before every source of a test program).
#ifdef _WIN32

#include <direct.h>
#include <errno.h>
#include <io.h>
#include <string.h>

#include <random>

// Replaces the trailing "XXXXXX" of `pattern` and creates that folder.
inline char* mkdtemp(char* pattern) {
  const size_t length = strlen(pattern);
  if (length < 6 || strcmp(pattern + length - 6, "XXXXXX") != 0) {
    errno = EINVAL;
    return nullptr;
  }
  static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device seed;
  std::mt19937 rng(seed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    for (size_t i = length - 6; i < length; ++i) pattern[i] = kLetters[rng() % 36];
    if (_mkdir(pattern) == 0) return pattern;
    if (errno != EEXIST) return nullptr;
  }
  return nullptr;
}

#endif
