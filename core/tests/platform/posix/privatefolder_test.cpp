/*
 * Checks which folder PrivateFolderFor picks for files that other users must not change. A runtime
 * folder open to the user alone wins; next comes the given folder if nobody else may write to it;
 * otherwise a folder named after the user id is used inside it. The fixture supplies a folder
 * anyone may write to and clears XDG_RUNTIME_DIR, so each test sets up just what it needs.
 */
#include "core/privatefolder/privatefolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include <gtest/gtest.h>

#include "tests/support/tempdir.h"

namespace sorvel {
namespace {

using testing::TempDir;

// lstat does not follow links, so a link put in the folder's place would show its own mode. A
// missing path gives 0.
unsigned Mode(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// A shared temporary folder of the test's own (sticky, anyone may write), and
// $XDG_RUNTIME_DIR put back afterwards.
class PrivateFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    // Copied before the unsetenv below, which may invalidate the pointer from getenv.
    if (const char* v = std::getenv("XDG_RUNTIME_DIR")) saved = v;
    ::unsetenv("XDG_RUNTIME_DIR");
    // chmod is not subject to the umask, so the mode is exact.
    ASSERT_EQ(::chmod(shared.path().c_str(), 01777), 0);
  }
  void TearDown() override {
    if (saved) {
      ::setenv("XDG_RUNTIME_DIR", saved->c_str(), 1);
    } else {
      ::unsetenv("XDG_RUNTIME_DIR");
    }
  }
  std::string ours() const { return shared.path() + "/sorvel-" + std::to_string(::geteuid()); }

  TempDir shared;
  std::optional<std::string> saved;
};

TEST_F(PrivateFolder, AFolderOnlyTheUserMayWriteIsTakenAsItIs) {
  TempDir own;
  for (mode_t mode : {0700, 0755}) {
    ASSERT_EQ(::chmod(own.path().c_str(), mode), 0);
    EXPECT_EQ(PrivateFolderFor(own.path() + "/"), own.path() + "/") << std::oct << mode;
  }
  ASSERT_EQ(::chmod(own.path().c_str(), 0775), 0);  // the group may write: shared
  EXPECT_EQ(PrivateFolderFor(own.path() + "/"),
            own.path() + "/sorvel-" + std::to_string(::geteuid()) + "/");
}

TEST_F(PrivateFolder, RuntimeFolderOfTheUsersAloneComesFirst) {
  TempDir runtime;
  ASSERT_EQ(::chmod(runtime.path().c_str(), 0700), 0);
  ::setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
  EXPECT_EQ(PrivateFolderFor(shared.path() + "/"), runtime.path() + "/");
  EXPECT_FALSE(std::filesystem::exists(ours()));
}

// A runtime folder that others may enter, that is no folder, or that is
// given as a relative path, is passed over.
TEST_F(PrivateFolder, RuntimeFolderThatIsNotTheUsersAloneIsPassedOver) {
  TempDir runtime;
  ASSERT_EQ(::chmod(runtime.path().c_str(), 0755), 0);
  const std::string file = runtime.write("file", "x");
  // The first value makes ours(); the later ones find it already there and must get the same
  // answer.
  for (const std::string& value :
       {runtime.path(), file, std::string("relative/run"), std::string()}) {
    ::setenv("XDG_RUNTIME_DIR", value.c_str(), 1);
    EXPECT_EQ(PrivateFolderFor(shared.path()), ours() + "/") << value;
  }
  EXPECT_EQ(Mode(ours()), 0700u);
}

TEST_F(PrivateFolder, NoTemporaryFolderGivesNone) {
  EXPECT_EQ(PrivateFolderFor(""), "");
  EXPECT_EQ(PrivateFolderFor(shared.path() + "/gone/"), "");
  EXPECT_EQ(PrivateFolderFor(shared.write("a-file", "x")), "");
}

}  // namespace
}  // namespace sorvel
