#include "core/volumes.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "tests/support/tempdir.h"

namespace sorvel {
namespace {

using testing::TempDir;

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
  EXPECT_EQ(ParseMountTable("a /x\\011\\134y\\012 t\n")[0].mountPoint, "/x\t\\y\n");
  EXPECT_EQ(ParseMountTable("a /x\\04 t\n")[0].mountPoint, "/x\\04");  // not three digits
}

TEST(MountTable, TheRealOneHoldsTheRoot) {
  const auto mounts = ReadMountTable();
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
  if (!GetParam().mountPoint) {
    EXPECT_EQ(m, nullptr);
  } else {
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->mountPoint, GetParam().mountPoint);
  }
}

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
  EXPECT_EQ(VolumeOf(mounts, "/x"), nullptr);
}

class FixedVolumes : public ::testing::Test {
 protected:
  FixedVolumes() {
    sys.write("sda/removable", "0\n");
    sys.write("sdb/removable", "1\n");
    sys.write("nvme0n1/removable", "0\n");
    sys.write("mmcblk0/removable", "1\n");
  }
  bool fixed(const std::string& source, const std::string& type) const {
    return IsFixedVolume(Mount{source, "/x", type}, sys.path());
  }
  TempDir sys;
};

TEST_F(FixedVolumes, LocalDisksThatAreNotRemovable) {
  EXPECT_TRUE(fixed("/dev/sda1", "ext4"));
  EXPECT_TRUE(fixed("/dev/sda", "ext4"));
  EXPECT_TRUE(fixed("/dev/nvme0n1p2", "ext4"));
  EXPECT_TRUE(fixed("/dev/mapper/vg-root", "ext4"));
}

TEST_F(FixedVolumes, RemovableNetworkRamAndOpticalAreNot) {
  EXPECT_FALSE(fixed("/dev/sdb1", "vfat"));
  EXPECT_FALSE(fixed("/dev/mmcblk0p1", "vfat"));
  EXPECT_FALSE(fixed("/dev/sr0", "iso9660"));
  EXPECT_FALSE(fixed("/dev/sda2", "udf"));
  EXPECT_FALSE(fixed("tmpfs", "tmpfs"));
  EXPECT_FALSE(fixed("/dev/sda1", "tmpfs"));
  EXPECT_FALSE(fixed("server:/m", "nfs4"));
  EXPECT_FALSE(fixed("//server/share", "cifs"));
  EXPECT_FALSE(fixed("u@h:/x", "fuse.sshfs"));
  EXPECT_FALSE(fixed("/dev/fuse", "fuseblk"));
  EXPECT_FALSE(fixed("overlay", "overlay"));
  EXPECT_FALSE(fixed("proc", "proc"));
  EXPECT_FALSE(fixed("/dev/unknownthing", "ext4"));
}

// udev's label links are a Linux thing; Wine cannot make links at all.
#ifndef _WIN32
TEST(VolumeLabel, IsTheByLabelLinkThatResolvesToTheDevice) {
  TempDir dir;
  const std::string device = dir.write("dev/sdb1", "");
  dir.write("dev/sdc1", "");
  dir.mkdir("by-label");
  std::filesystem::create_symlink(device, dir / "by-label/MY\\x20MUSIC");
  std::filesystem::create_symlink(dir / "dev/none", dir / "by-label/DANGLING");
  EXPECT_EQ(VolumeLabel({device, "/media/u/x", "vfat"}, dir / "by-label"), "MY MUSIC");
  EXPECT_EQ(VolumeLabel({dir / "dev/sdc1", "/media/u/y", "vfat"}, dir / "by-label"), "");
  EXPECT_EQ(VolumeLabel({"tmpfs", "/tmp", "tmpfs"}, dir / "by-label"), "");
}
#endif

TEST(UserVolumes, RootThenMediaMntAndASeparateHome) {
  const auto mounts = ParseMountTable(kTable);
  std::vector<std::string> points;
  for (const auto& m : UserVolumes(mounts, "/home/u")) points.push_back(m.mountPoint);
  EXPECT_EQ(points, (std::vector<std::string>{"/", "/home", "/media/a", "/media/ab", "/media/u/CD",
                                              "/media/u/USB STICK", "/mnt/nas"}));
}

TEST(UserVolumes, HomeOnTheRootAddsNothingAndARootIsAlwaysThere) {
  const auto mounts = ParseMountTable(
      "/dev/sda1 / ext4 rw 0 0\n/dev/sdb1 /run/media/u/S vfat rw 0 0\n"
      "/dev/sdb2 /srv ext4 rw 0 0\n");
  auto vols = UserVolumes(mounts, "/root");
  ASSERT_EQ(vols.size(), 2u);
  EXPECT_EQ(vols[0].source, "/dev/sda1");
  EXPECT_EQ(vols[1].mountPoint, "/run/media/u/S");
  auto none = UserVolumes({}, "/root");
  ASSERT_EQ(none.size(), 1u);
  EXPECT_EQ(none[0].mountPoint, "/");
}

}  // namespace
}  // namespace sorvel
