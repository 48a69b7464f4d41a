/*
 * Takes path texts apart and joins them by looking at the text alone, never at the disk. The
 * helpers in the unnamed namespace get the separator as a parameter; the win and posix functions
 * pass their own and add the drive and root rules. Cuts are made at byte offsets, while the length
 * rules go through CharCount.
 */
#include "core/paths.h"

#include <cstddef>

namespace sorvel::path {

namespace {

// The rules count characters, not bytes: a UTF-8 lead byte starts one.
bool IsLeadByte(char c) {
  // UTF-8 continuation bytes have the form 10xxxxxx, so only they give 0x80 under this mask; an
  // ASCII byte counts as a start too.
  return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
}

std::size_t CharCount(std::string_view text) {
  std::size_t n = 0;
  for (char c : text) n += IsLeadByte(c) ? 1 : 0;
  return n;
}

// The byte offset where the character after the first one begins.
std::size_t SecondCharOffset(std::string_view text) {
  // The first byte is skipped unseen, so even an empty text gives 1: compare the result with the
  // size before indexing. For "é:" (C3 A9 3A) it is 2.
  std::size_t i = 1;
  while (i < text.size() && !IsLeadByte(text[i])) ++i;
  return i;
}

bool SecondCharIsColon(std::string_view text) {
  if (text.empty()) return false;
  std::size_t i = SecondCharOffset(text);
  return i < text.size() && text[i] == ':';
}

std::string Join(std::string_view folder, std::string_view name, char sep) {
  if (folder.empty()) return std::string(name);
  std::string out(folder);
  if (out.back() != sep) out += sep;
  out += name;
  return out;
}

// The result points into the caller's text and must not outlive it.
std::string_view FileNameOf(std::string_view path, char sep) {
  std::size_t slash = path.rfind(sep);
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string Extension(std::string_view path, char sep) {
  std::string_view name = FileNameOf(path, sep);
  // Searching the name alone keeps a folder's dot out of it: "a.b/c" has no extension.
  std::size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string() : std::string(name.substr(dot + 1));
}

std::string BaseName(std::string_view path, char sep) {
  std::string_view name = FileNameOf(path, sep);
  // Without a dot, rfind gives npos, which substr takes as the whole name; "a.tar.gz" gives
  // "a.tar".
  return std::string(name.substr(0, name.rfind('.')));
}

}  // namespace

namespace win {

std::string JoinPath(std::string_view folder, std::string_view name) {
  if (CharCount(folder) == 2 && IsDriveSpec(folder)) {
    return std::string(folder) + "\\" + std::string(name);
  }
  return Join(folder, name, '\\');
}

bool IsDriveSpec(std::string_view text) {
  std::size_t n = CharCount(text);
  return (n == 2 || n == 3) && SecondCharIsColon(text);
}

std::string FileNamePart(std::string_view path) {
  return std::string(FileNameOf(path, '\\'));
}

std::string ExtensionPart(std::string_view path) {
  return Extension(path, '\\');
}

std::string FolderPart(std::string_view path) {
  std::size_t slash = path.rfind('\\');
  return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash));
}

std::string BaseNamePart(std::string_view path) {
  return BaseName(path, '\\');
}

std::string DrivePart(std::string_view path) {
  if (!SecondCharIsColon(path)) return {};
  return std::string(path.substr(0, SecondCharOffset(path) + 1));
}

bool IsRoot(std::string_view path) {
  // The count comes first, so back() is never called on an empty text.
  return CharCount(path) == 3 && SecondCharIsColon(path) && path.back() == '\\';
}

}  // namespace win

namespace posix {

std::string JoinPath(std::string_view folder, std::string_view name) {
  return Join(folder, name, '/');
}

bool IsDriveSpec(std::string_view) {
  return false;
}

std::string FileNamePart(std::string_view path) {
  return std::string(FileNameOf(path, '/'));
}

std::string ExtensionPart(std::string_view path) {
  return Extension(path, '/');
}

std::string FolderPart(std::string_view path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return {};
  // The root keeps its separator, as a drive root keeps its own.
  if (slash == 0) return "/";
  return std::string(path.substr(0, slash));
}

std::string BaseNamePart(std::string_view path) {
  return BaseName(path, '/');
}

std::string DrivePart(std::string_view path) {
  return !path.empty() && path.front() == '/' ? "/" : std::string();
}

bool IsRoot(std::string_view path) {
  return path == "/";
}

}  // namespace posix

std::string TrimAtNul(std::string_view text) {
  std::size_t nul = text.find('\0');
  return nul == std::string_view::npos ? std::string() : std::string(text.substr(0, nul));
}

bool IsRoot(std::string_view path) {
  // The qualifier matters: a plain IsRoot(path) here would call this function again without end.
  return native::IsRoot(path);
}

}  // namespace sorvel::path
