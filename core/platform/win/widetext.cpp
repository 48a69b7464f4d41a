/*
 * Converts text between UTF-8 and UTF-16 piece by piece, appending each result to one output
 * string. A piece is converted by two Windows calls, the first to measure and the second to write
 * into the grown string. PathFromUtf8 gives up at the first bad piece, while FromUtf8 passes no
 * strict flag and keeps going.
 */
#include "core/platform/win/widetext.h"

#include <windows.h>

#include <climits>

namespace sorvel::wide {

namespace {

// The conversion calls take int lengths: longer texts go in pieces that end
// on a character boundary.
constexpr std::size_t kPiece = 1 << 20;

// A three-byte character starting at offset 1048575 puts the first cut, 1048576, on a continuation
// byte; one step back moves the whole character into the next piece.
std::size_t Utf8PieceEnd(std::string_view s, std::size_t start) {
  std::size_t end = start + kPiece;
  if (end >= s.size()) return s.size();
  // Back up over continuation bytes (at most three for a valid sequence).
  for (int k = 0; k < 3 && end > start && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80;
       ++k) {
    --end;
  }
  return end;
}

bool AppendWide(std::wstring& out, std::string_view piece, DWORD flags) {
  if (piece.empty()) return true;
  const int n = static_cast<int>(piece.size());
  int size = ::MultiByteToWideChar(CP_UTF8, flags, piece.data(), n, nullptr, 0);
  // Measuring comes before the resize, so a refused piece leaves the output as it was.
  if (size <= 0) return false;
  const std::size_t old = out.size();
  out.resize(old + static_cast<std::size_t>(size));
  ::MultiByteToWideChar(CP_UTF8, flags, piece.data(), n, out.data() + old, size);
  return true;
}

}  // namespace

std::optional<std::wstring> PathFromUtf8(std::string_view utf8) {
  // A call that reads a NUL-terminated path would stop at the first NUL and take "a\0b" for "a".
  if (utf8.empty() || utf8.find('\0') != std::string_view::npos) return std::nullopt;
  std::wstring out;
  for (std::size_t start = 0; start < utf8.size();) {
    std::size_t end = Utf8PieceEnd(utf8, start);
    if (!AppendWide(out, utf8.substr(start, end - start), MB_ERR_INVALID_CHARS)) {
      return std::nullopt;
    }
    start = end;
  }
  return out;
}

std::wstring FromUtf8(std::string_view utf8) {
  std::wstring out;
  for (std::size_t start = 0; start < utf8.size();) {
    std::size_t end = Utf8PieceEnd(utf8, start);
    // Without MB_ERR_INVALID_CHARS every bad byte becomes U+FFFD.
    AppendWide(out, utf8.substr(start, end - start), 0);
    start = end;
  }
  return out;
}

std::string ToUtf8(std::wstring_view text) {
  std::string out;
  for (std::size_t start = 0; start < text.size();) {
    // A piece that ends before the text does holds kPiece units, so giving up its last one still
    // moves the loop forward.
    std::size_t end = start + kPiece < text.size() ? start + kPiece : text.size();
    // Keep a surrogate pair together.
    if (end < text.size() && text[end - 1] >= 0xD800 && text[end - 1] <= 0xDBFF) --end;
    const int n = static_cast<int>(end - start);
    int size =
        ::WideCharToMultiByte(CP_UTF8, 0, text.data() + start, n, nullptr, 0, nullptr, nullptr);
    if (size > 0) {
      const std::size_t old = out.size();
      out.resize(old + static_cast<std::size_t>(size));
      ::WideCharToMultiByte(CP_UTF8, 0, text.data() + start, n, out.data() + old, size, nullptr,
                            nullptr);
    }
    start = end;
  }
  return out;
}

}  // namespace sorvel::wide
