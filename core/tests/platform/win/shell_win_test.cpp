#include <windows.h>

#include <gtest/gtest.h>

#include "core/platform/win/winshell.h"
#include "tests/support/tempdir.h"

namespace sorvel {
namespace {

using testing::TempDir;

TEST(Win32ShellOpen, MissingTargetIsRefused) {
  TempDir dir;
  EXPECT_FALSE(Win32ShellOpen(dir.path() + "\\none.m3u", ShowCommand::NoActivate));
  EXPECT_FALSE(Win32ShellOpen(dir.path() + "\\none.txt", ShowCommand::Show));
  EXPECT_FALSE(Win32ShellOpen("", ShowCommand::NoActivate));
  EXPECT_FALSE(Win32ShellOpen(std::string("a\0b", 3), ShowCommand::NoActivate));
}

// What the shell does with a text file depends on the system; the call must
// return at once and not crash.
TEST(Win32ShellOpen, ExistingFileIsHandedOver) {
  TempDir dir;
  const std::string file = dir.write("readme.txt", "Sorvel\r\n");
  const bool accepted = Win32ShellOpen(file, ShowCommand::NoActivate);
  std::printf("shell accepted a .txt: %s\n", accepted ? "yes" : "no");
}

}  // namespace
}  // namespace sorvel
