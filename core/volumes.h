#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/services/filesystem.h"

// Mounted volumes, for the folder tree's fixed-disk rule and the dubbing
// edition's drive list.
namespace sorvel {

struct Mount {
  std::string source;      // "/dev/sda1", "server:/share", "tmpfs"
  std::string mountPoint;  // "/", "/media/user/STICK"
  std::string fsType;      // "ext4", "vfat", "nfs", "fuse.sshfs", "tmpfs"
};

// The lines of /proc/self/mounts (or /proc/mounts); octal escapes such as
// "\040" are decoded. Malformed lines are skipped.
std::vector<Mount> ParseMountTable(std::string_view text);
// The mount table as it is now, read through `fs`; empty when it cannot be read.
std::vector<Mount> ReadMountTable(const FileSystem& fs);

// The mount that holds `path`: the longest mount point that is a prefix of it
// at a component boundary. Null when none does.
const Mount* VolumeOf(const std::vector<Mount>& mounts, std::string_view path);

// A local block device that is not removable (asks /sys/block). Removable,
// optical, network (nfs, cifs, sshfs, other fuse) and RAM file systems are not.
// Asks `sysBlockRoot` for <disk>/removable through `fs`.
bool IsFixedVolume(const Mount& mount, const FileSystem& fs,
                   const std::string& sysBlockRoot = "/sys/block");

// The label udev gives the volume's device (an entry of `byLabelDir` that is
// the same file as the device, links followed, its "\xNN" escapes decoded);
// the empty text when it has none. Reads through `fs`.
std::string VolumeLabel(const Mount& mount, const FileSystem& fs,
                        const std::string& byLabelDir = "/dev/disk/by-label");

// The volumes a user would pick: the root and mounts under /media, /run/media,
// /mnt, and the home folder's volume when it is separate.
std::vector<Mount> UserVolumes(const std::vector<Mount>& mounts, std::string_view home);

}  // namespace sorvel
