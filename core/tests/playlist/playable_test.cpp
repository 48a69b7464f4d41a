/*
 * Checks which paths IsPlayableSong accepts, using real files rather than a fake file system. Each
 * row carries a function that sets up its file in the test's temporary folder and returns the path
 * to ask about. Links are judged by what they lead to, and a path in the wrong form is refused
 * even where the file exists.
 */
#include "core/playlist/playable.h"

#include <sys/stat.h>

#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include "tests/support/tempdir.h"

namespace sorvel {
namespace {

using testing::TempDir;

struct PlayableRow {
  const char* name;
  // A function and not a string, because the folder does not exist yet when the table is built.
  std::function<std::string(const TempDir&)> path;
  bool playable;
  friend void PrintTo(const PlayableRow& r, std::ostream* os) { *os << r.name; }
};

class Playable : public ::testing::TestWithParam<PlayableRow> {};

TEST_P(Playable, OnlyExistingOrdinaryLocalFiles) {
  TempDir dir;
  EXPECT_EQ(IsPlayableSong(GetParam().path(dir), RealFileSystem()), GetParam().playable);
}

std::string Fifo(const TempDir& dir) {
  const std::string path = dir / "pipe.mp3";
  // Throws because a missing pipe would also be refused, and the row would then pass without
  // testing a pipe.
  if (::mkfifo(path.c_str(), 0600) != 0) throw std::runtime_error("mkfifo");
  return path;
}

std::string LinkTo(const TempDir& dir, const std::string& target) {
  const std::string link = dir / "link.mp3";
  std::filesystem::create_symlink(target, link);
  return link;
}

// The relative, file URL and line break rows write a real file first, so a false answer comes from
// the form of the path and not from a missing file.
INSTANTIATE_TEST_SUITE_P(
    Paths, Playable,
    ::testing::Values(
        PlayableRow{"OrdinaryFile", [](const TempDir& d) { return d.write("a.mp3", "x"); }, true},
        PlayableRow{"LinkToAnOrdinaryFile",
                    [](const TempDir& d) { return LinkTo(d, d.write("a.mp3", "x")); }, true},
        PlayableRow{"MissingFile", [](const TempDir& d) { return d / "gone.mp3"; }, false},
        PlayableRow{"Folder", [](const TempDir& d) { return d.mkdir("album"); }, false},
        PlayableRow{"Device", [](const TempDir&) { return std::string("/dev/zero"); }, false},
        PlayableRow{"LinkToADevice", [](const TempDir& d) { return LinkTo(d, "/dev/zero"); },
                    false},
        PlayableRow{"Fifo", Fifo, false},
        PlayableRow{"RelativePath",
                    [](const TempDir& d) {
                      d.write("a.mp3", "x");
                      // Taken relative to the working directory, so the path does lead to the file
                      // just written.
                      return std::filesystem::relative(d / "a.mp3").string();
                    },
                    false},
        PlayableRow{"WebAddress",
                    [](const TempDir&) { return std::string("http://127.0.0.1/a.mp3"); }, false},
        PlayableRow{"PlayersOwnSource",
                    [](const TempDir&) { return std::string("av://lavfi:sine=d=5"); }, false},
        PlayableRow{"FileUrl", [](const TempDir& d) { return "file://" + d.write("a.mp3", "x"); },
                    false},
        PlayableRow{"ExistingFileWithALineBreak",
                    [](const TempDir& d) { return d.write("a\nb.mp3", "x"); }, false},
        PlayableRow{"Empty", [](const TempDir&) { return std::string(); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sorvel
