#pragma once

#ifdef _WIN32

#include <optional>
#include <string>
#include <string_view>

// UTF-8 (the core's text) to and from UTF-16 (the Windows W calls' text).
namespace sorvel::wide {

// A path for a W call: strict, so that a text that is not valid UTF-8, or
// holds a NUL, names no file at all rather than some other file. Nothing for
// the empty text.
std::optional<std::wstring> PathFromUtf8(std::string_view utf8);

// Any UTF-8 text; bytes that do not decode become U+FFFD.
std::wstring FromUtf8(std::string_view utf8);

// UTF-16 from the system; a lone surrogate becomes U+FFFD.
std::string ToUtf8(std::wstring_view text);

}  // namespace sorvel::wide

#endif
