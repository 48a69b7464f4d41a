/*
 * Answers the folder tree's questions from the real file system. The folder methods take a fresh
 * listing and the volume methods a fresh mount table on every call, so nothing is cached here and
 * calls may come in any order. A failed listing comes back as a TreeError.
 */
#include "handoff/treefilesystem.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "core/services/filesystem.h"
#include "core/text.h"
#include "core/volumes.h"

namespace sorvel::handoff {

namespace {

TreeError FromError(const std::error_code& error) {
  return error ? TreeError{error.value(), error.message()} : TreeError{};
}

// Shared by the listing and the probe, so both agree on which folders count.
bool IsShownSubfolder(const FileSystem::Entry& entry) {
  // ".", ".." and hidden folders stay out.
  return entry.kind == FileSystem::Kind::Folder && !entry.hidden && !entry.name.empty() &&
         entry.name.front() != '.';
}

}  // namespace

TreeError ErrorFromErrno(int code) {
  if (code == 0) code = EIO;  // a failure must never read as success
  return {code, std::strerror(code)};
}

std::vector<std::string> RealTreeFileSystem::listSubfolders(const std::string& folder,
                                                            TreeError& error) {
  FileSystem::Listing listing = RealFileSystem().list(folder);
  std::vector<std::string> names;
  for (FileSystem::Entry& entry : listing.entries) {
    if (IsShownSubfolder(entry)) names.push_back(std::move(entry.name));
  }
  // Assigned on success too, which clears an error left from an earlier call; names read before a
  // failure are kept.
  error = FromError(listing.error);
  text::SortNamesCaseless(names);
  return names;
}

bool RealTreeFileSystem::hasSubfolders(const std::string& folder, TreeError& error) {
  const FileSystem::Listing listing = RealFileSystem().list(folder);
  error = FromError(listing.error);
  return std::any_of(listing.entries.begin(), listing.entries.end(), IsShownSubfolder);
}

TreeError RealTreeFileSystem::testList(const std::string& folder) {
  return FromError(RealFileSystem().list(folder).error);
}

bool RealTreeFileSystem::isFixedVolume(const std::string& path) {
  const std::vector<Mount> mounts = ReadMountTable(RealFileSystem());
  const Mount* mount = VolumeOf(mounts, path);
  // A path that no mount is found for counts as not fixed.
  return mount && IsFixedVolume(*mount, RealFileSystem());
}

std::string RealTreeFileSystem::rootLabel() {
  const std::vector<Mount> mounts = ReadMountTable(RealFileSystem());
  const Mount* root = VolumeOf(mounts, "/");
  const std::string label = root ? VolumeLabel(*root, RealFileSystem()) : std::string();
  return label.empty() ? "/" : label;
}

}  // namespace sorvel::handoff
