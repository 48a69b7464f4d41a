#include <windows.h>

#include <array>
#include <cstring>
#include <optional>

#include "core/platform/win/widetext.h"
#include "core/text.h"

namespace sorvel::text {

namespace {

constexpr wchar_t kReplacement = 0xFFFD;
constexpr UINT kJapanese = 932;
// A window of bytes handed to one conversion call; it ends on a character
// boundary, so a double-byte character is never split between two calls.
constexpr std::size_t kWindow = 1 << 16;

// The lead bytes of a double-byte code page, from the system's own table.
std::array<bool, 256> LeadBytes(UINT codePage) {
  std::array<bool, 256> lead{};
  CPINFO info;
  if (::GetCPInfo(codePage, &info) && info.MaxCharSize == 2) {
    for (int i = 0; i + 1 < MAX_LEADBYTES && info.LeadByte[i] != 0; i += 2) {
      for (unsigned b = info.LeadByte[i]; b <= info.LeadByte[i + 1]; ++b) lead[b] = true;
    }
  }
  return lead;
}

bool Convert(UINT codePage, const char* bytes, std::size_t count, std::wstring& out) {
  const int n = static_cast<int>(count);
  int size = ::MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes, n, nullptr, 0);
  if (size <= 0) return false;
  const std::size_t old = out.size();
  out.resize(old + static_cast<std::size_t>(size));
  ::MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes, n, out.data() + old, size);
  return true;
}

// Windows maps the single byte 0x80 of code page 932 to U+0080; it stands for
// no character there, and is refused as undefined like 0xA0 and 0xFD to 0xFF.
bool RefusedByte(UINT codePage, unsigned char b) {
  return codePage == kJapanese && b == 0x80;
}

// Bytes in the code page to UTF-8. Each character that does not decode (an
// undefined byte, a lead byte with a bad second byte or none) becomes one
// U+FFFD for its first byte, and decoding goes on with the next byte.
std::string Decode(UINT codePage, std::string_view bytes) {
  if (bytes.empty()) return {};
  if (codePage == CP_UTF8) return wide::ToUtf8(wide::FromUtf8(bytes));
  const std::array<bool, 256> lead = LeadBytes(codePage);
  auto at = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  std::wstring out;
  out.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    std::size_t end = i;
    bool refused = false;
    while (end < bytes.size() && end - i < kWindow) {
      refused = refused || RefusedByte(codePage, at(end));
      end += lead[at(end)] ? 2 : 1;
    }
    if (end > bytes.size()) end = bytes.size();
    if (!refused && Convert(codePage, bytes.data() + i, end - i, out)) {
      i = end;
      continue;
    }
    // Something in this window does not decode: one character at a time.
    while (i < end) {
      const std::size_t length = lead[at(i)] && i + 1 < bytes.size() ? 2 : 1;
      if (RefusedByte(codePage, at(i)) || !Convert(codePage, bytes.data() + i, length, out)) {
        out += kReplacement;
        ++i;
      } else {
        i += length;
      }
    }
  }
  return wide::ToUtf8(out);
}

// UTF-8 to the code page. A character the code page cannot hold becomes "?":
// never a best-fit look-alike, which could turn a full-width "＼" or a "¥"
// into a path separator.
std::string Encode(UINT codePage, std::string_view utf8) {
  if (utf8.empty()) return {};
  const std::wstring text = wide::FromUtf8(utf8);
  if (codePage == CP_UTF8) return wide::ToUtf8(text);
  std::string out;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = start + kWindow < text.size() ? start + kWindow : text.size();
    if (end < text.size() && text[end - 1] >= 0xD800 && text[end - 1] <= 0xDBFF) --end;
    const int n = static_cast<int>(end - start);
    int size = ::WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, text.data() + start, n,
                                     nullptr, 0, "?", nullptr);
    if (size > 0) {
      const std::size_t old = out.size();
      out.resize(old + static_cast<std::size_t>(size));
      ::WideCharToMultiByte(codePage, WC_NO_BEST_FIT_CHARS, text.data() + start, n,
                            out.data() + old, size, "?", nullptr);
    }
    start = end;
  }
  return out;
}

}  // namespace

std::string DecodeCp932(std::string_view bytes) {
  return Decode(kJapanese, bytes);
}

std::optional<std::string> DecodeCp932Exactly(std::string_view bytes) {
  for (char c : bytes) {
    if (RefusedByte(kJapanese, static_cast<unsigned char>(c))) return std::nullopt;
  }
  std::wstring out;
  if (!bytes.empty() && !Convert(kJapanese, bytes.data(), bytes.size(), out)) return std::nullopt;
  return wide::ToUtf8(out);
}

// The ANSI code page is the system's setting (code page 932 on a Japanese
// system), asked at every call.
std::string FromSystemCodePage(std::string_view bytes) {
  return Decode(::GetACP(), bytes);
}

std::string ToSystemCodePage(std::string_view text) {
  return Encode(::GetACP(), text);
}

std::string FromTagCodePage(std::string_view bytes) {
  return Decode(::GetACP(), bytes);
}

}  // namespace sorvel::text
