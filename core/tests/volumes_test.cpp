/*
 * Checks how mounted volumes are found and judged, mostly on mount tables given as text, so that
 * the results don't depend on the machine. ParseMountTable turns the text into mounts, VolumeOf
 * picks the one that holds a path, and UserVolumes picks those to offer a user. IsFixedVolume and
 * VolumeLabel look up a mount's device in folders passed to them, which here are temporary trees.
 * One test reads the real mount table and expects no more of it than a root.
 */
#include "core/volumes.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "tests/support/tempdir.h"

namespace sorvel {
namespace {

using testing::TempDir;

// Ten lines parse and three don't: one has a single field, one is empty, and the last has a mount
// point that isn't absolute. The tests below index into this table and count its mounts, so a new
// line belongs after the tenth good one, and the count must follow. The doubled backslash puts a
// plain \040 into the text, as the system writes a space.
const char* const kTable =
    "/dev/nvme0n1p2 / ext4 rw,relatime 0 0\n"
    "proc /proc proc rw,nosuid 0 0\n"
    "tmpfs /tmp tmpfs rw 0 0\n"
    "/dev/sda1 /home ext4 rw 0 0\n"
    "/dev/sdb1 /media/u/USB\\040STICK vfat rw 0 0\n"
    "/dev/sr0 /media/u/CD iso9660 ro 0 0\n"
    "server:/music /mnt/nas nfs4 rw 0 0\n"
    "u@host:/x /home/u/remote fuse.sshfs rw 0 0\n"
    "/dev/mapper/vg-data /media/a ext4 rw 0 0\n"
    "/dev/mmcblk0p1 /media/ab vfat rw 0 0\n"
    "broken-line\n"
    "\n"
    "/dev/sdc1 relative ext4 rw 0 0\n";

TEST(MountTable, ParsesFieldsAndOctalEscapesAndSkipsBadLines) {
  const auto mounts = ParseMountTable(kTable);
  ASSERT_EQ(mounts.size(), 10u);
  EXPECT_EQ(mounts[0].source, "/dev/nvme0n1p2");
  EXPECT_EQ(mounts[0].mountPoint, "/");
  EXPECT_EQ(mounts[0].fsType, "ext4");
  EXPECT_EQ(mounts[4].mountPoint, "/media/u/USB STICK");
  EXPECT_EQ(mounts[7].fsType, "fuse.sshfs");
  // \011 is a tab, \134 a backslash and \012 a newline. Escapes are undone after the line is
  // split, or the tab would end the field early. Three fields are enough for a mount.
  EXPECT_EQ(ParseMountTable("a /x\\011\\134y\\012 t\n")[0].mountPoint, "/x\t\\y\n");
  EXPECT_EQ(ParseMountTable("a /x\\04 t\n")[0].mountPoint, "/x\\04");  // not three digits
}

TEST(MountTable, TheRealOneHoldsTheRoot) {
  const auto mounts = ReadMountTable(RealFileSystem());
  ASSERT_FALSE(mounts.empty());
  const Mount* root = VolumeOf(mounts, "/");
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->mountPoint, "/");
}

struct VolumeRow {
  const char* name;
  const char* path;
  const char* mountPoint;  // nullptr: none
  friend void PrintTo(const VolumeRow& r, std::ostream* os) { *os << r.name; }
};

class VolumeOfPath : public ::testing::TestWithParam<VolumeRow> {};

TEST_P(VolumeOfPath, IsTheLongestMountAtAComponentBoundary) {
  const auto mounts = ParseMountTable(kTable);
  const Mount* m = VolumeOf(mounts, GetParam().path);
  // A row without a mount point expects no volume. The other branch must assert before it reads
  // through the pointer.
  if (!GetParam().mountPoint) {
    EXPECT_EQ(m, nullptr);
  } else {
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->mountPoint, GetParam().mountPoint);
  }
}

// "/media/a" is also the start of "/media/abc/x.mp3", but the next character is "b" and not a
// slash, so that path falls back to "/". For "/home/u/remote/a" three mounts match, "/", "/home"
// and "/home/u/remote", and the longest wins.
INSTANTIATE_TEST_SUITE_P(
    Paths, VolumeOfPath,
    ::testing::Values(VolumeRow{"RootItself", "/", "/"}, VolumeRow{"FileOnRoot", "/etc/hosts", "/"},
                      VolumeRow{"MountPointItself", "/media/a", "/media/a"},
                      VolumeRow{"InsideAMount", "/media/a/x.mp3", "/media/a"},
                      VolumeRow{"LongerSiblingIsItsOwn", "/media/ab/x.mp3", "/media/ab"},
                      VolumeRow{"PrefixWithoutBoundaryIsNot", "/media/abc/x.mp3", "/"},
                      VolumeRow{"NestedMountWins", "/home/u/remote/a", "/home/u/remote"},
                      VolumeRow{"SpaceInMountPoint", "/media/u/USB STICK/a.mp3",
                                "/media/u/USB STICK"},
                      VolumeRow{"RelativePathHasNone", "media/a", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VolumeOf, LaterMountOnTheSamePointCoversTheEarlier) {
  const auto mounts = ParseMountTable("/dev/sda1 /mnt ext4 rw 0 0\n/dev/sdb1 /mnt vfat rw 0 0\n");
  EXPECT_EQ(VolumeOf(mounts, "/mnt/x")->source, "/dev/sdb1");
  // This table has no root mount, so a path outside /mnt belongs to no volume.
  EXPECT_EQ(VolumeOf(mounts, "/x"), nullptr);
}

struct FixedRow {
  const char* name;
  const char* source;
  const char* type;
  bool fixed;
  friend void PrintTo(const FixedRow& r, std::ostream* os) { *os << r.name; }
};

// A /sys/block of two fixed and two removable disks.
class FixedVolumes : public ::testing::TestWithParam<FixedRow> {
 protected:
  // Each disk has a folder with a "removable" file holding 0 or 1 and a newline. There is no
  // folder for sr0, for the device mapper or for the unknown device.
  FixedVolumes() {
    sys.write("sda/removable", "0\n");
    sys.write("sdb/removable", "1\n");
    sys.write("nvme0n1/removable", "0\n");
    sys.write("mmcblk0/removable", "1\n");
  }
  TempDir sys;
};

TEST_P(FixedVolumes, OnlyLocalDisksThatAreNotRemovable) {
  const FixedRow& row = GetParam();
  // The temporary tree stands in for /sys/block, so the disks of the machine don't matter.
  EXPECT_EQ(IsFixedVolume(Mount{row.source, "/x", row.type}, RealFileSystem(), sys.path()),
            row.fixed);
}

// A partition is judged by its disk: sda1 by sda, nvme0n1p2 by nvme0n1, mmcblk0p1 by mmcblk0. The
// type counts as well, since sda1 with tmpfs and sda2 with udf are refused although sda is fixed.
// A mapper device is taken as fixed without an entry in the tree, while another device without one
// is not.
INSTANTIATE_TEST_SUITE_P(
    Volumes, FixedVolumes,
    ::testing::Values(FixedRow{"Partition", "/dev/sda1", "ext4", true},
                      FixedRow{"WholeDisk", "/dev/sda", "ext4", true},
                      FixedRow{"NvmePartition", "/dev/nvme0n1p2", "ext4", true},
                      FixedRow{"DeviceMapper", "/dev/mapper/vg-root", "ext4", true},
                      FixedRow{"RemovableDisk", "/dev/sdb1", "vfat", false},
                      FixedRow{"RemovableCard", "/dev/mmcblk0p1", "vfat", false},
                      FixedRow{"OpticalDrive", "/dev/sr0", "iso9660", false},
                      FixedRow{"OpticalFileSystem", "/dev/sda2", "udf", false},
                      FixedRow{"Ram", "tmpfs", "tmpfs", false},
                      FixedRow{"RamTypeOnADisk", "/dev/sda1", "tmpfs", false},
                      FixedRow{"Nfs", "server:/m", "nfs4", false},
                      FixedRow{"Cifs", "//server/share", "cifs", false},
                      FixedRow{"Sshfs", "u@h:/x", "fuse.sshfs", false},
                      FixedRow{"FuseBlock", "/dev/fuse", "fuseblk", false},
                      FixedRow{"Overlay", "overlay", "overlay", false},
                      FixedRow{"Proc", "proc", "proc", false},
                      FixedRow{"UnknownDevice", "/dev/unknownthing", "ext4", false}),
    [](const auto& info) { return std::string(info.param.name); });

// udev's label links are a Linux thing; Wine cannot make links at all.
#ifndef _WIN32
TEST(VolumeLabel, IsTheByLabelLinkThatResolvesToTheDevice) {
  TempDir dir;
  const std::string device = dir.write("dev/sdb1", "");
  dir.write("dev/sdc1", "");
  dir.mkdir("by-label");
  // A space in a label is spelt \x20 in the link's name and must come back as a space.
  std::filesystem::create_symlink(device, dir / "by-label/MY\\x20MUSIC");
  // A link that resolves to nothing must neither match nor stop the search, in whatever order the
  // folder is listed.
  std::filesystem::create_symlink(dir / "dev/none", dir / "by-label/DANGLING");
  EXPECT_EQ(VolumeLabel({device, "/media/u/x", "vfat"}, RealFileSystem(), dir / "by-label"),
            "MY MUSIC");
  EXPECT_EQ(
      VolumeLabel({dir / "dev/sdc1", "/media/u/y", "vfat"}, RealFileSystem(), dir / "by-label"),
      "");
  EXPECT_EQ(VolumeLabel({"tmpfs", "/tmp", "tmpfs"}, RealFileSystem(), dir / "by-label"), "");
}
#endif

TEST(UserVolumes, RootThenMediaMntAndASeparateHome) {
  const auto mounts = ParseMountTable(kTable);
  std::vector<std::string> points;
  for (const auto& m : UserVolumes(mounts, "/home/u")) points.push_back(m.mountPoint);
  // /proc and /tmp are left out, and so is the remote mount inside the home. /home is there
  // because it holds /home/u. The order is not that of the table, where the USB stick comes before
  // /media/a.
  EXPECT_EQ(points, (std::vector<std::string>{"/", "/home", "/media/a", "/media/ab", "/media/u/CD",
                                              "/media/u/USB STICK", "/mnt/nas"}));
}

TEST(UserVolumes, HomeOnTheRootAddsNothingAndARootIsAlwaysThere) {
  const auto mounts = ParseMountTable(
      "/dev/sda1 / ext4 rw 0 0\n/dev/sdb1 /run/media/u/S vfat rw 0 0\n"
      "/dev/sdb2 /srv ext4 rw 0 0\n");
  // /root lies on "/", which is listed already, and /srv is neither a media folder nor the home,
  // so two volumes remain.
  auto vols = UserVolumes(mounts, "/root");
  ASSERT_EQ(vols.size(), 2u);
  EXPECT_EQ(vols[0].source, "/dev/sda1");
  EXPECT_EQ(vols[1].mountPoint, "/run/media/u/S");
  // Even an empty table gives one volume, so a caller can count on a first entry.
  auto none = UserVolumes({}, "/root");
  ASSERT_EQ(none.size(), 1u);
  EXPECT_EQ(none[0].mountPoint, "/");
}

}  // namespace
}  // namespace sorvel
