/*
 * Tests the rules that decide which entries of a list can be handed to a player. A single path is
 * judged against real files in a temporary directory, and a file's first bytes are judged for
 * being a list. Whole lists are then checked by position, and the positions that cannot play
 * supply the names in the question put to the user.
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
  // A function and not a string, because the directory that the path lies in exists only once the
  // test body runs.
  std::function<std::string(const TempDir&)> path;
  bool playable;
  friend void PrintTo(const PlayableRow& r, std::ostream* os) { *os << r.name; }
};

class Playable : public ::testing::TestWithParam<PlayableRow> {};

TEST_P(Playable, OnlyExistingOrdinaryLocalFiles) {
  TempDir dir;
  EXPECT_EQ(IsPlayableSong(GetParam().path(dir), RealFileSystem()), GetParam().playable);
}

// The name ends in .mp3, so the refusal has to come from the file type. Opening a pipe for reading
// blocks until something writes to it, so a check that opened the file first would hang here.
std::string Fifo(const TempDir& dir) {
  std::string path = dir / "pipe.mp3";
  if (::mkfifo(path.c_str(), 0600) != 0) throw std::runtime_error("mkfifo");
  return path;
}

// The link is always named link.mp3, so a directory can hold only one; create_symlink throws if
// the name is taken.
std::string LinkTo(const TempDir& dir, const std::string& target) {
  std::string link = dir / "link.mp3";
  std::filesystem::create_symlink(target, link);
  return link;
}

// RelativePath, FileUrl and ExistingFileWithALineBreak write a real file first, so the form of the
// path, not a missing file, has to cause the refusal.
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
        PlayableRow{"Empty", [](const TempDir&) { return std::string(); }, false},
        // A player would play the songs a list names instead of the list.
        PlayableRow{"PlayListByName", [](const TempDir& d) { return d.write("x.M3U8", "/a"); },
                    false},
        PlayableRow{"CueSheetByName", [](const TempDir& d) { return d.write("x.cue", ""); }, false},
        PlayableRow{"PlayListByContent",
                    [](const TempDir& d) { return d.write("x.mp3", "\xEF\xBB\xBF#EXTM3U\n/a"); },
                    false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PlayListContent, FirstBytesOfEachForm) {
  struct Row {
    const char* head;
    bool list;
  };
  // Leading white space and letter case must not hide a list. The two XML rows both open with a
  // prolog and differ in the root element, so the prolog alone must not decide.
  const Row rows[] = {
      {"#EXTM3U\r\n#EXTINF:1,a\r\n/a.mp3", true},
      {"  \r\n#extm3u", true},
      {"[playlist]\nFile1=/a.mp3", true},
      {"[Playlist]", true},
      {"<?xml version=\"1.0\"?>\n<playlist version=\"1\" xmlns=\"http://xspf.org/ns/0/\">", true},
      {"<?xml version=\"1.0\"?><svg>", false},
      {"REM GENRE Rock\r\nPERFORMER \"x\"\r\nFILE \"a.wav\" WAVE\r\n", true},
      {"ID3\x04\x00\x00\x00\x00\x00\x00", false},
      {"RIFF\x24\x00\x00\x00WAVEfmt ", false},
      {"\xFF\xFB\x90\x00", false},
      {"/m/a.mp3\n", false},  // a bare path list cannot be told from a text
      {"", false},
  };
  for (const Row& row : rows) EXPECT_EQ(LooksLikePlayList(row.head), row.list) << row.head;
}

// A list holding a web address, a missing file and a folder between songs:
// what is listed for the question, and what goes.
TEST(CheckPlayList, ListsWhatCannotBePlayedAndDropsFoldersAndLists) {
  TempDir dir;
  // Positions count from 0: songs at 0 and 4, the web address at 1, the missing file at 2, the
  // folder at 3, the list at 5, the device at 6.
  const std::vector<std::string> paths = {
      dir.write("1.mp3", "x"),  "http://radio.example.org/stream.mp3",
      dir / "gone.mp3",         dir.mkdir("album"),
      dir.write("2.mp3", "x"),  dir.write("mix.m3u", "/a\n"),
      std::string("/dev/zero"),
  };
  const PlayCheck check = CheckPlayList(paths, RealFileSystem());
  EXPECT_EQ(check.unplayable, (std::vector<int>{1, 2, 3, 5, 6}));
  EXPECT_EQ(check.dropped, (std::vector<int>{3, 5}));
  // Fewer entries are dropped than are unplayable: only 3 and 5 go, while the address, the missing
  // file and the device stay in their old order.
  EXPECT_EQ(WithoutDropped(paths, check),
            (std::vector<std::string>{paths[0], paths[1], paths[2], paths[4], paths[6]}));
  EXPECT_TRUE(CheckPlayList({paths[0], paths[4]}, RealFileSystem()).clean());
}

TEST(UnplayableQuestion, TenNamesAtMostThenHowManyMore) {
  struct Row {
    int names;
    std::string text;
  };
  auto names = [](int n) {
    std::vector<std::string> list;
    for (int i = 1; i <= n; ++i) list.push_back("/m/" + std::to_string(i) + ".mp3");
    return list;
  };
  std::string ten;
  for (int i = 1; i <= 10; ++i) ten += "/m/" + std::to_string(i) + ".mp3\r\n";
  const std::string head = "次の曲は再生できないため、録音に穴があきます:\r\n";
  // Beyond ten names the rest is only counted: 11 names leave 1 and 99 leave 89. With exactly ten
  // there is no counting line.
  const Row rows[] = {
      {1, head + "/m/1.mp3\r\nこのまま渡しますか？"},
      {10, head + ten + "このまま渡しますか？"},
      {11, head + ten + "ほか 1 曲\r\nこのまま渡しますか？"},
      {99, head + ten + "ほか 89 曲\r\nこのまま渡しますか？"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(UnplayableQuestion(names(row.names), "このまま渡しますか？"), row.text) << row.names;
  }
  // This form takes the whole list and picks the names by the unplayable positions, so 1 and 3
  // give the address and /gone.
  const std::vector<std::string> paths = {"/ok.mp3", "http://x/a", "/ok2.mp3", "/gone"};
  EXPECT_EQ(UnplayableQuestion(paths, PlayCheck{{1, 3}, {}}, "このまま録音しますか？"),
            head + "http://x/a\r\n/gone\r\nこのまま録音しますか？");
}

}  // namespace
}  // namespace sorvel
