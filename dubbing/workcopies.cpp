#include "dubbing/workcopies.h"

#include <filesystem>
#include <system_error>

#include "core/paths.h"
#include "core/text.h"

namespace sorvel::dubbing {

namespace {

// Both texts name one existing file or folder (links and other spellings
// resolved). Copying a file onto itself would destroy it.
bool SameFile(const std::string& a, const std::string& b) {
  auto native = [](const std::string& text) {
    return std::filesystem::path(std::u8string(text.begin(), text.end()));
  };
  std::error_code ec;
  const bool same = std::filesystem::equivalent(native(a), native(b), ec);
  return !ec && same;
}

std::string NumberedName(const std::string& name, int number) {
  const std::string base = path::BaseNamePart(name);
  const std::string extension = path::ExtensionPart(name);
  std::string numbered = base + " (" + std::to_string(number) + ")";
  if (!extension.empty()) numbered += "." + extension;
  return numbered;
}

}  // namespace

bool LiesInWorkFolder(const std::string& path, const std::string& workFolder) {
  const std::string folder = path::FolderPart(path);
  if (folder == workFolder) return true;
  if (text::AsciiLower(folder) != text::AsciiLower(workFolder)) return false;
  // Spellings that differ in letter case name the work folder only where the
  // file system ignores case; elsewhere the other folder holds the user's own
  // files, which a remove must never delete.
  return SameFile(folder, workFolder);
}

WorkCopies::Plan WorkCopies::planAdd(const std::string& source, const std::string& workFolder,
                                     const FileSystem& fs) const {
  const std::string name = path::FileNamePart(source);
  const std::string plain = path::JoinPath(workFolder, name);
  if (plain == source) return {source, false};
  if (SameFile(path::FolderPart(source), workFolder) && fs.exists(source)) return {source, false};

  for (const auto& [copy, from] : m_sources) {
    if (from == source && LiesInWorkFolder(copy, workFolder)) return {copy, true};
  }

  auto isFree = [&](const std::string& candidate) {
    return m_sources.count(candidate) == 0 && m_ownFiles.count(candidate) == 0 &&
           !fs.exists(candidate);
  };
  if (isFree(plain)) return {plain, true};
  // Far beyond what 99 songs can need; past it the copy replaces, as it always did.
  for (int number = 2; number < 10000; ++number) {
    std::string candidate = path::JoinPath(workFolder, NumberedName(name, number));
    if (isFree(candidate)) return {std::move(candidate), true};
  }
  return {plain, true};
}

void WorkCopies::recordCopy(const std::string& target, const std::string& source) {
  m_ownFiles.erase(target);
  m_sources[target] = source;
}

void WorkCopies::recordOwnFile(const std::string& path) {
  m_sources.erase(path);
  m_ownFiles.insert(path);
}

bool WorkCopies::deleteOnRemove(const std::string& path, const std::string& workFolder,
                                bool namedByAnotherEntry) const {
  if (namedByAnotherEntry || isOwnFile(path)) return false;
  return LiesInWorkFolder(path, workFolder);
}

void WorkCopies::forget(const std::string& path) {
  m_sources.erase(path);
}

}  // namespace sorvel::dubbing
