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
// The same, but nothing when any byte does not decode.
std::optional<std::string> DecodeCp932Exactly(std::string_view bytes);

// Well-formed UTF-8: no stray or missing continuation bytes, no overlong
// forms, no surrogates, nothing past U+10FFFF.
bool IsUtf8(std::string_view bytes);
// UTF-8 as it is, each byte that is not part of a well-formed character
// replaced by U+FFFD.
std::string Utf8OrReplaced(std::string_view bytes);

// A name of the file system as text to show: the name itself when it is
// UTF-8, else decoded from CP932 (the names of songs from old Windows
// archives) when every byte decodes, else UTF-8 with U+FFFD for each byte
// that does not decode. Only for the eye: files are always opened, copied and
// written by the name's own bytes.
std::string NameForDisplay(std::string_view name);
// NameForDisplay for each name of a path; the separators stay.
std::string PathForDisplay(std::string_view path);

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
