/*
 * Turns the text of a mount table into Mount records and answers questions about them.
 * ReadMountTable fetches the text and ParseMountTable splits and decodes it; VolumeOf finds the
 * mount over a path, and UserVolumes builds its list with VolumeOf's help. IsFixedVolume and
 * VolumeLabel take one Mount and ask the FileSystem about its device. Nothing is kept between
 * calls, but VolumeOf returns a pointer into the caller's vector, valid only while that vector is
 * neither changed nor destroyed.
 */
#include "core/volumes.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "core/services/filesystem.h"

namespace sorvel {

namespace {

// "\040" and its kind: three octal digits after a backslash.
std::string DecodeOctal(std::string_view field) {
  auto octal = [&](std::size_t k) { return field[k] >= '0' && field[k] <= '7'; };
  std::string out;
  out.reserve(field.size());
  for (std::size_t i = 0; i < field.size(); ++i) {
    // The length test must come first, because octal() indexes without a check.
    if (field[i] == '\\' && i + 3 < field.size() && octal(i + 1) && octal(i + 2) && octal(i + 3)) {
      int v = (field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0');
      // Three octal digits reach 511. "\040" gives 4 * 8 = 32, a space; "\777" does not fit a
      // byte, so its backslash and digits are copied as they stand.
      if (v <= 0xFF) {
        out += static_cast<char>(v);
        i += 3;
        continue;
      }
    }
    out += field[i];
  }
  return out;
}

// Stops at one character so that "/" stays "/" and does not become empty.
std::string_view WithoutTrailingSlash(std::string_view mp) {
  while (mp.size() > 1 && mp.back() == '/') mp.remove_suffix(1);
  return mp;
}

// Runs of blanks give no empty fields, so each field has a first character to look at. The views
// point into the line's own text.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) fields.push_back(line.substr(start, i - start));
  }
  return fields;
}

bool StartsWith(std::string_view s, std::string_view prefix) {
  return s.starts_with(prefix);
}

bool AllDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The whole disk of a partition's device name: "sda1" -> "sda",
// "nvme0n1p2" -> "nvme0n1", "mmcblk0p1" -> "mmcblk0". Empty when the name
// is not one of a local disk's.
std::string DiskOf(std::string_view name) {
  for (std::string_view p : {"sd", "vd", "xvd", "hd"}) {
    if (StartsWith(name, p)) {
      std::size_t end = p.size();
      while (end < name.size() && name[end] >= 'a' && name[end] <= 'z') ++end;
      // "sda1" stops at the "1" and yields "sda"; a bare "sd" or a tail that is not all digits, as
      // in "sda1x", yields nothing.
      if (end == p.size() || !(end == name.size() || AllDigits(name.substr(end)))) return {};
      return std::string(name.substr(0, end));
    }
  }
  for (std::string_view p : {"nvme", "mmcblk"}) {
    if (StartsWith(name, p)) {
      // In "nvme0n1p2" the last "p" follows a digit and precedes only digits, so it starts the
      // partition number. "nvme0n1" has no such "p" and is returned whole.
      std::size_t cut = name.rfind('p');
      if (cut != std::string_view::npos && cut > p.size() && AllDigits(name.substr(cut + 1)) &&
          std::isdigit(static_cast<unsigned char>(name[cut - 1]))) {
        return std::string(name.substr(0, cut));
      }
      return std::string(name);
    }
  }
  for (std::string_view p : {"dm-", "md", "loop"}) {
    if (StartsWith(name, p) && AllDigits(name.substr(p.size()))) return std::string(name);
  }
  return {};
}

bool NotFixedType(std::string_view type) {
  static constexpr std::string_view kExact[] = {"tmpfs", "ramfs", "devtmpfs", "cifs",
                                                "sshfs", "9p",    "iso9660",  "udf"};
  // Prefixes also catch variants such as "nfs4" and "fuse.sshfs".
  static constexpr std::string_view kPrefix[] = {"nfs", "smb", "fuse"};
  for (auto t : kExact) {
    if (type == t) return true;
  }
  for (auto p : kPrefix) {
    if (StartsWith(type, p)) return true;
  }
  return false;
}

}  // namespace

std::vector<Mount> ParseMountTable(std::string_view text) {
  std::vector<Mount> mounts;
  while (!text.empty()) {
    std::size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    // A last line without a newline takes the rest of the text, which ends the loop.
    text.remove_prefix(nl == std::string_view::npos ? text.size() : nl + 1);
    auto f = Fields(line);
    if (f.size() < 3 || f[0].front() == '#') continue;
    // Decoding comes after the split; the other way round, a decoded space in a mount point would
    // cut it in two.
    Mount m{DecodeOctal(f[0]), DecodeOctal(f[1]), DecodeOctal(f[2])};
    // Drops entries without an absolute mount point, such as swap's "none".
    if (m.mountPoint.empty() || m.mountPoint.front() != '/') continue;
    mounts.push_back(std::move(m));
  }
  return mounts;
}

namespace {

// udev writes unsafe bytes of a label as "\xNN".
std::string DecodeUdevName(const std::string& name) {
  std::string out;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (name[i] == '\\' && i + 3 < name.size() && name[i + 1] == 'x' &&
        std::isxdigit(static_cast<unsigned char>(name[i + 2])) &&
        std::isxdigit(static_cast<unsigned char>(name[i + 3]))) {
      // Both digits were checked above, so stoi cannot throw here.
      out += static_cast<char>(std::stoi(name.substr(i + 2, 2), nullptr, 16));
      i += 3;
      continue;
    }
    out += name[i];
  }
  return out;
}

}  // namespace

std::string VolumeLabel(const Mount& mount, const FileSystem& fs, const std::string& byLabelDir) {
  if (mount.source.empty() || mount.source[0] != '/') return {};  // "tmpfs", "server:/x"
  const auto device = fs.info(mount.source);
  if (!device) return {};
  for (const std::string& name : fs.listFolder(byLabelDir)) {
    const auto target = fs.info(byLabelDir + "/" + name);
    // An inode number is unique only within its device, so both must match.
    if (target && target->device == device->device && target->inode == device->inode) {
      return DecodeUdevName(name);
    }
  }
  return {};
}

std::vector<Mount> ReadMountTable(const FileSystem& fs) {
  for (const char* table : {"/proc/self/mounts", "/proc/mounts"}) {
    if (auto text = fs.readFile(table)) return ParseMountTable(*text);
  }
  return {};
}

const Mount* VolumeOf(const std::vector<Mount>& mounts, std::string_view path) {
  const Mount* best = nullptr;
  std::size_t bestLength = 0;
  for (const auto& m : mounts) {
    const std::string_view mp = WithoutTrailingSlash(m.mountPoint);
    // The root is its own case because its slash is already the boundary. For others the next
    // character decides: "/media/usb" holds "/media/usb/a" but not "/media/usb2".
    const bool holds =
        mp == "/" ? StartsWith(path, "/")
                  : StartsWith(path, mp) && (path.size() == mp.size() || path[mp.size()] == '/');
    // ">=": a later mount on the same point lies over the earlier one.
    if (holds && (!best || mp.size() >= bestLength)) {
      best = &m;
      bestLength = mp.size();
    }
  }
  return best;
}

bool IsFixedVolume(const Mount& mount, const FileSystem& fs, const std::string& sysBlockRoot) {
  if (NotFixedType(mount.fsType)) return false;
  if (!StartsWith(mount.source, "/dev/")) return false;
  std::string device = mount.source;
  std::error_code ec;
  // /dev/disk/by-uuid/... and other links name the device indirectly; the
  // file system service tells a link but not its target's name.
  const auto named = fs.info(device);
  if (named && named->link) {
    auto real = std::filesystem::canonical(device, ec);
    // When the link cannot be resolved, the name is judged as the table gives it.
    if (!ec) device = real.string();
  }
  // Drops the five characters of "/dev/". The name is a view into device, which must not change
  // from here on.
  std::string_view name = std::string_view(device).substr(5);
  // Device-mapper volumes (LVM, encrypted disks) and the kernel's root alias
  // lie on local disks.
  if (StartsWith(name, "mapper/") || name == "root") return true;
  const std::string disk = DiskOf(name);
  if (disk.empty()) return false;
  auto removable = fs.readFile(sysBlockRoot + "/" + disk + "/removable");
  // Only a leading "1" means removable; a flag that is missing, unreadable or empty leaves the
  // disk counted as fixed.
  return !(removable && !removable->empty() && removable->front() == '1');
}

std::vector<Mount> UserVolumes(const std::vector<Mount>& mounts, std::string_view home) {
  auto picked = [](const std::string& mp) {
    for (std::string_view top : {"/media", "/run/media", "/mnt"}) {
      // Past the equality test a match is longer than top, so the index is in range; "/mnt2" fails
      // on its "2".
      if (mp == top || (StartsWith(mp, top) && mp[top.size()] == '/')) return true;
    }
    return false;
  };
  std::vector<Mount> out;
  const Mount* root = VolumeOf(mounts, "/");
  out.push_back(root && root->mountPoint == "/" ? *root : Mount{"", "/", ""});
  std::vector<Mount> rest;
  auto add = [&](const Mount& m) {
    // A later mount on the same point replaces the one it covers.
    for (auto& r : rest) {
      if (r.mountPoint == m.mountPoint) {
        r = m;
        return;
      }
    }
    rest.push_back(m);
  };
  for (const auto& m : mounts) {
    if (picked(m.mountPoint)) add(m);
  }
  if (!home.empty()) {
    const Mount* h = VolumeOf(mounts, home);
    // A home on the root volume is already listed. One under "/mnt" may be in rest too, and add()
    // keeps it from appearing twice.
    if (h && h->mountPoint != "/") add(*h);
  }
  // Sorts only the rest, so the root stays first; add() left no equal mount points, so the order
  // is fully determined.
  std::sort(rest.begin(), rest.end(),
            [](const Mount& a, const Mount& b) { return a.mountPoint < b.mountPoint; });
  out.insert(out.end(), rest.begin(), rest.end());
  return out;
}

}  // namespace sorvel
