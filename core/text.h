#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Text conversions at the edges of the program. Inside, text is UTF-8.
namespace sorvel::text {

// Shift-JIS as Windows writes it (code page 932) to UTF-8. Bytes that do not
// decode become U+FFFD; no input makes it fail.
std::string DecodeCp932(std::string_view bytes);

// The system's code page for play list files, the hand-off play list and the
// settings file: UTF-8 on Linux, so bytes pass unchanged; the ANSI code page on
// Windows.
std::string FromSystemCodePage(std::string_view bytes);
std::string ToSystemCodePage(std::string_view text);

// The code page of ID3v1 fields (CP932 on Linux; the ANSI code page on Windows).
std::string FromTagCodePage(std::string_view bytes);

// ASCII letters lowered; other bytes unchanged.
std::string AsciiLower(std::string_view text);

// "%XX" (two hex digits, either case) turned back into its byte; nothing when
// a "%" is not followed by two hex digits.
std::optional<std::string> PercentDecode(std::string_view text);

// Sorts names as a person reads a list of them: ASCII letters without regard
// to case, the bytes breaking ties so the order is total. Each name is
// lowered once, not at every comparison: a folder may hold 100,000 names.
void SortNamesCaseless(std::vector<std::string>& names);

}  // namespace sorvel::text
