/*
 * Drives the play list's save and load commands against a real temporary folder, with a fake
 * desktop that answers dialogs and boxes from queues and a file system that counts calls and fails
 * on request. Answers are queued before a command runs, because the command asks while it runs.
 * The tests then compare the file's bytes, the list's entries, the boxes shown and the panel
 * writes. The order of these effects is measured by noting how many boxes had been shown at each
 * change of the entries and at each panel write.
 */
#include "core/playlist/playlistcommands.h"

#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include "core/paths.h"
#include "core/playlist/m3uformat.h"
#include "core/text.h"
#include "tests/support/fakedesktop.h"
#include "tests/support/faultyfs.h"
#include "tests/support/tempdir.h"

namespace sorvel {
namespace {

using testing::FakeDesktop;
using testing::FaultyFileSystem;
using testing::TempDir;
using Op = FaultyFileSystem::Op;
using Lines = std::vector<std::string>;

// Compared byte for byte, so the full-width spaces that open both paragraphs and the CRLF breaks
// belong to the expected text.
const std::string kReplaceQuestion =
    "　新しいプレイリストを読み込むと、今のプレイリスト(曲順リスト)"
    "が\r\n書き変わってしまいます。\r\n\r\n"
    "　よろしいですか？";
// The text for a load that reaches the limit; it ends by naming the 99 songs.
const std::string kLimitMessage = "どあほ。そんなにはいるわけねぇだろ。99曲までだぞ。";

// Records, at each change of the entries, how many boxes had been shown.
class OrderProbe : public PlayList::Listener {
 public:
  explicit OrderProbe(const FakeDesktop& d) : desktop(d) {}
  // Storing the count and not just a flag gives the order: a 0 means the entries changed before
  // any box was shown, a 1 that one box came first.
  void entriesChanged() override { messagesAtChange.push_back(desktop.messages.size()); }
  void selectionChanged() override {}
  const FakeDesktop& desktop;
  std::vector<std::size_t> messagesAtChange;
};

class PlayListFileOps : public ::testing::Test {
 protected:
  // The constructor's body runs after every member is built, so the probe whose address is handed
  // over already exists, though it is declared below the list.
  PlayListFileOps() { list.setListener(&probe); }

  // Appending notifies the probe as well, so its records are cleared afterwards and a test sees
  // only the changes its own command makes. The panel records need no clearing, since these
  // appends do not go through ops.
  void fill(const Lines& paths) {
    for (const auto& p : paths) list.AppendEntry(p);
    probe.messagesAtChange.clear();
  }
  // Gives the bare paths, without the "01: " numbers that entries() puts in front of them.
  Lines paths() const {
    Lines out;
    for (int i = 0; i < list.count(); ++i) out.push_back(list.path(i));
    return out;
  }
  // Builds the bytes of a play list of n songs: numbered(2) is "/m/1.mp3\r\n/m/2.mp3\r\n". The
  // numbers are not padded, and the last line ends in CRLF too.
  std::string numbered(int n) const {
    std::string bytes;
    for (int i = 1; i <= n; ++i) bytes += "/m/" + std::to_string(i) + ".mp3\r\n";
    return bytes;
  }

  // The order of these members matters: the probe binds to desktop, and ops is built from list,
  // desktop and files, so all of those have to be declared first.
  TempDir dir;
  FakeDesktop desktop;
  FaultyFileSystem files;
  PlayList list;
  OrderProbe probe{desktop};
  std::vector<std::size_t> panelWrites;  // boxes shown before each panel write
  // The folder is supplied by a callback and the panel write is replaced by a record of the box
  // count, so a test can tell whether the panel was written before or after a box.
  PlayListFiles ops{{list, desktop, [this] { return dir.path(); },
                     [this] { panelWrites.push_back(desktop.messages.size()); }, files}};
};

TEST_F(PlayListFileOps, SaveWritesPathsWithCrLfAndLoadGivesThemBack) {
  // Converts one character to the code page and back. If it does not survive, the second song's
  // name cannot be stored in the file, and neither the bytes nor the reloaded list could match.
  if (text::FromSystemCodePage(text::ToSystemCodePage("曲")) != "曲") {
    GTEST_SKIP() << "the system code page holds no Japanese";
  }
  fill({"/m/a.mp3", "/m/曲 b.mp3", "/m/c.mp3"});
  const std::string name = dir / "list.m3u";
  desktop.dialogAnswers.push_back(name);
  ops.SaveasPlayList();
  // Stops the test here if no dialog was shown, as the next lines index the first one.
  ASSERT_EQ(desktop.dialogs.size(), 1u);
  EXPECT_EQ(desktop.dialogs[0].kind, FakeDesktop::Dialog::Save);
  // The dialog opens on the pattern "*.m3u" in the folder. The same pattern coming back as the
  // answer is taken as a cancel, see CancelledNames.
  EXPECT_EQ(desktop.dialogs[0].initial, path::JoinPath(dir.path(), "*.m3u"));
  EXPECT_EQ(desktop.dialogs[0].filterOrPrompt, PlayListSaveFilter());
  // In the system's code page: UTF-8 on Linux, Shift-JIS on a Japanese Windows.
  EXPECT_EQ(TempDir::read(name), text::ToSystemCodePage("/m/a.mp3\r\n/m/曲 b.mp3\r\n/m/c.mp3\r\n"));
  EXPECT_TRUE(desktop.messages.empty());

  // With the list emptied, the load has nothing to replace and asks no question; no box answer is
  // queued for one.
  list.ClearPlayList();
  desktop.dialogAnswers.push_back(name);
  ops.LoadPlayList();
  EXPECT_EQ(desktop.dialogs.back().kind, FakeDesktop::Dialog::Open);
  EXPECT_EQ(desktop.dialogs.back().initial, path::JoinPath(dir.path(), "*.m3u"));
  EXPECT_EQ(desktop.dialogs.back().filterOrPrompt, PlayListFilter());
  EXPECT_EQ(list.entries(), (Lines{"01: /m/a.mp3", "02: /m/曲 b.mp3", "03: /m/c.mp3"}));
  EXPECT_EQ(list.selected(), -1);
  // The records were not cleared between the two commands, so a total of one also shows that
  // saving does not write the panel.
  EXPECT_EQ(panelWrites.size(), 1u);
}

// The joins survive a save and a load; other players pass over the marker.
TEST_F(PlayListFileOps, JoinsAreSavedAndLoadedBack) {
  fill({"/m/a.mp3", "/m/b.mp3", "/m/c.mp3", "/m/d.mp3"});
  list.setJoinedToNext(0, true);
  list.setJoinedToNext(2, true);
  const std::string name = dir / "joined.m3u";
  ops.SavePlayList(name);
  // The marker stands on the line before the song that is joined to its successor: entries 0 and 2
  // are joined, so it precedes a.mp3 and c.mp3.
  EXPECT_EQ(TempDir::read(name),
            "#SORVEL:JOIN\r\n/m/a.mp3\r\n/m/b.mp3\r\n#SORVEL:JOIN\r\n/m/c.mp3\r\n/m/d.mp3\r\n");
  list.ClearPlayList();
  ops.LoadThePlayList(name);
  EXPECT_EQ(list.paths(), (Lines{"/m/a.mp3", "/m/b.mp3", "/m/c.mp3", "/m/d.mp3"}));
  // The flag belongs to the earlier song of each pair, so b.mp3, though joined to from before,
  // reads false.
  EXPECT_EQ(list.joins(), (std::vector<bool>{true, false, true, false}));
}

// A list from Windows, as a Japanese system writes it: CP932 and "\".
TEST_F(PlayListFileOps, ListFromWindowsNamesTheSongsBesideIt) {
#ifdef _WIN32
  GTEST_SKIP() << "paths with \\ are this system's own";
#endif
  // The expected path is written in UTF-8 with "/" between the folders, the form in which the
  // loaded entry has to come out.
  const std::string song = dir.write("サブフォルダ/深い/07 深い曲.mp3", "x");
  const std::string name = dir.write("win.m3u",
                                     "\x83\x54\x83\x75\x83\x74\x83\x48\x83\x8B\x83\x5F\\"
                                     "\x90\x5B\x82\xA2\\07 \x90\x5B\x82\xA2\x8B\xC8.mp3\r\n"
                                     "http://radio.example.org/stream.mp3\r\n");
  ops.LoadThePlayList(name);
  // The first line is decoded, its separators turned and the list's folder put in front; the web
  // address passes through untouched.
  EXPECT_EQ(list.paths(), (Lines{song, "http://radio.example.org/stream.mp3"}));
  EXPECT_TRUE(desktop.messages.empty());
}

TEST_F(PlayListFileOps, SavingAnEmptyListWritesAnEmptyFile) {
  // The file starts with a song in it, so finding it empty afterwards proves that it was rewritten
  // and that the save did not simply skip an empty list.
  const std::string name = dir.write("old.m3u", "/old.mp3\r\n");
  ops.SavePlayList(name);
  EXPECT_TRUE(std::filesystem::exists(name));
  EXPECT_EQ(TempDir::read(name), "");
}

struct CancelRow {
  const char* name;
  bool scripted;  // false: the dialog answers as a cancelled one does
  std::string answer;
  // GoogleTest finds this friend by argument-dependent lookup and prints the row's name when a
  // case fails, in place of a dump of the struct. The other row types here do the same.
  friend void PrintTo(const CancelRow& r, std::ostream* os) { *os << r.name; }
};

class DialogCancel : public PlayListFileOps, public ::testing::WithParamInterface<CancelRow> {};

TEST_P(DialogCancel, DoesNothing) {
  fill({"/m/a.mp3"});
  // Two answers, one for the save dialog and one for the load dialog, as each dialog takes its own
  // from the queue.
  for (int i = 0; i < 2; ++i) {
    if (GetParam().scripted) desktop.dialogAnswers.push_back(GetParam().answer);
  }
  ops.SaveasPlayList();
  ops.LoadPlayList();
  EXPECT_EQ(desktop.dialogs.size(), 2u);
  EXPECT_TRUE(desktop.messages.empty());
  // The counts show that the file system was not touched at all, which an unchanged list alone
  // would not prove.
  EXPECT_EQ(files.count(Op::WriteFileAtomic), 0);
  EXPECT_EQ(files.count(Op::ReadFile), 0);
  EXPECT_EQ(paths(), Lines{"/m/a.mp3"});
  EXPECT_TRUE(panelWrites.empty());
}

// The last row names a folder other than the one offered, so what marks a cancel is the pattern at
// the end and not equality with the initial name. The names become part of the test names, so they
// must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(ByName, DialogCancel,
                         ::testing::Values(CancelRow{"InitialNameLeftInPlace", false, {}},
                                           CancelRow{"EmptyName", true, ""},
                                           CancelRow{"AnyFolderWithThePattern", true, "/x/*.m3u"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DialogNames, CancelledNames) {
  EXPECT_TRUE(IsCancelledDialogName(""));
  EXPECT_TRUE(IsCancelledDialogName("*.m3u"));
  EXPECT_TRUE(IsCancelledDialogName("/home/u/*.m3u"));
  EXPECT_FALSE(IsCancelledDialogName("/home/u/a.m3u"));
  // The comparison minds case: the same pattern in capitals counts as a name that was typed.
  EXPECT_FALSE(IsCancelledDialogName("/home/u/*.M3U"));
}

struct OverwriteRow {
  const char* name;
  MsgResult answer;
  std::string fileAfter;
  // Number of atomic writes expected. It tells a file left alone from one that was written again.
  int writes;
  friend void PrintTo(const OverwriteRow& r, std::ostream* os) { *os << r.name; }
};

class OverwriteQuestion : public PlayListFileOps,
                          public ::testing::WithParamInterface<OverwriteRow> {};

// The file exists before the dialog names it, which is what brings up the question. Ok leads to
// one write and the new song in the file; Cancel leads to none and the old bytes.
TEST_P(OverwriteQuestion, OnlyOkReplacesTheFile) {
  const OverwriteRow& row = GetParam();
  fill({"/m/new.mp3"});
  const std::string name = dir.write("list.m3u", "/m/old.mp3\r\n");
  desktop.dialogAnswers.push_back(name);
  desktop.messageAnswers.push_back(row.answer);
  ops.SaveasPlayList();
  ASSERT_EQ(desktop.messages.size(), 1u);
  EXPECT_EQ(desktop.lastMessage().text, "同名のファイルが存在します。\r\n上書きしますか？");
  EXPECT_EQ(desktop.lastMessage().icon, MsgIcon::Question);
  EXPECT_EQ(desktop.lastMessage().buttons, MsgButtons::OkCancel);
  EXPECT_EQ(desktop.lastMessage().title, "Sorvel");
  EXPECT_EQ(files.count(Op::WriteFileAtomic), row.writes);
  EXPECT_EQ(TempDir::read(name), row.fileAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, OverwriteQuestion,
    ::testing::Values(OverwriteRow{"OkReplaces", MsgResult::Ok, "/m/new.mp3\r\n", 1},
                      OverwriteRow{"CancelLeavesTheFile", MsgResult::Cancel, "/m/old.mp3\r\n", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayListFileOps, SaveToANewFileAsksNothing) {
  fill({"/m/a.mp3"});
  // The "/" only joins the folder and the name and creates nothing, so there is no file of that
  // name to ask about.
  desktop.dialogAnswers.push_back(dir / "new.m3u");
  ops.SaveasPlayList();
  EXPECT_TRUE(desktop.messages.empty());
  EXPECT_EQ(TempDir::read(dir / "new.m3u"), "/m/a.mp3\r\n");
}

TEST_F(PlayListFileOps, WriteFailureNamesTheFileAndLeavesItAlone) {
  fill({"/m/new.mp3", "/m/b.mp3"});
  const std::string name = dir.write("list.m3u", "/m/old.mp3\r\n");
  // Only the next atomic write fails. The old bytes checked below show that a failed write does
  // not leave a half-written file in its place.
  files.failNext(Op::WriteFileAtomic);
  // Saving by name goes past the dialog and its overwrite question, so the error is the only box
  // although the file exists.
  ops.SavePlayList(name);
  ASSERT_EQ(desktop.messages.size(), 1u);
  EXPECT_EQ(desktop.lastMessage().text, "プレイリストを保存できませんでした。\r\n" + name);
  EXPECT_EQ(desktop.lastMessage().icon, MsgIcon::Error);
  EXPECT_EQ(desktop.lastMessage().buttons, MsgButtons::Ok);
  EXPECT_EQ(TempDir::read(name), "/m/old.mp3\r\n");
  EXPECT_EQ(paths(), (Lines{"/m/new.mp3", "/m/b.mp3"}));
}

TEST_F(PlayListFileOps, SaveIntoAMissingFolderIsReported) {
  fill({"/m/a.mp3"});
  // Neither folder exists. The save does not create them, and reports the failure with the same
  // text as a failed write.
  const std::string name = dir / "typed/into/dialog.m3u";
  ops.SavePlayList(name);
  ASSERT_EQ(desktop.messages.size(), 1u);
  EXPECT_EQ(desktop.lastMessage().text, "プレイリストを保存できませんでした。\r\n" + name);
}

TEST_F(PlayListFileOps, LoadOfNoOrdinaryFileDoesNothing) {
  fill({"/m/a.mp3"});
  // A missing file, then a folder with a play list's name. Both are turned away before the replace
  // question, which this filled list would otherwise bring up.
  ops.LoadThePlayList(dir / "typed.m3u");
  ops.LoadThePlayList(dir.mkdir("folder.m3u"));
  EXPECT_TRUE(desktop.messages.empty());
  EXPECT_EQ(paths(), Lines{"/m/a.mp3"});
  EXPECT_TRUE(panelWrites.empty());
}

TEST_F(PlayListFileOps, ReplaceQuestionComesFirstAndCancelKeepsTheList) {
  fill({"/m/a.mp3", "/m/b.mp3"});
  // A selection is set so that the test can show that Cancel keeps it along with the entries.
  list.select(1);
  const std::string name = dir.write("other.m3u", "/x.mp3\r\n");
  desktop.messageAnswers.push_back(MsgResult::Cancel);
  ops.LoadThePlayList(name);
  ASSERT_EQ(desktop.messages.size(), 1u);
  EXPECT_EQ(desktop.lastMessage().text, kReplaceQuestion);
  EXPECT_EQ(desktop.lastMessage().title, "プレイリストの読込");
  EXPECT_EQ(desktop.lastMessage().icon, MsgIcon::Question);
  EXPECT_EQ(desktop.lastMessage().buttons, MsgButtons::OkCancel);
  // The question comes before the file is opened, so a cancelled load reads nothing.
  EXPECT_EQ(files.count(Op::ReadFile), 0);
  EXPECT_EQ(paths(), (Lines{"/m/a.mp3", "/m/b.mp3"}));
  EXPECT_EQ(list.selected(), 1);
  EXPECT_TRUE(panelWrites.empty());
}

TEST_F(PlayListFileOps, ReplaceQuestionOkReplacesEvenWithFewerSongs) {
  fill({"/m/a.mp3", "/m/b.mp3", "/m/c.mp3"});
  list.select(2);
  desktop.messageAnswers.push_back(MsgResult::Ok);
  ops.LoadThePlayList(dir.write("one.m3u", "/x.mp3\r\n"));
  EXPECT_EQ(list.entries(), Lines{"01: /x.mp3"});
  // Entry 2 was selected and the new list has only entry 0, so a selection carried over would
  // point past the end.
  EXPECT_EQ(list.selected(), -1);
  EXPECT_EQ(panelWrites.size(), 1u);
}

TEST_F(PlayListFileOps, EmptyFileAfterTheQuestionEmptiesTheList) {
  fill({"/m/a.mp3"});
  desktop.messageAnswers.push_back(MsgResult::Ok);
  // A file without songs is a valid play list and not an error: the old entries go and the panel
  // is still written.
  ops.LoadThePlayList(dir.write("empty.m3u", ""));
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(panelWrites.size(), 1u);
}

TEST_F(PlayListFileOps, LoadIntoAnEmptyListAsksNothing) {
  // The header and the blank line are passed over, and the last song counts although no line break
  // follows it.
  ops.LoadThePlayList(dir.write("l.m3u", "#EXTM3U\r\n/a.mp3\r\n\r\n/b.mp3"));
  EXPECT_TRUE(desktop.messages.empty());
  EXPECT_EQ(paths(), (Lines{"/a.mp3", "/b.mp3"}));
}

// As another player writes it: a header, information lines, LF alone, and
// paths relative to the play list's own folder.
TEST_F(PlayListFileOps, ExtendedListWithRelativePathsNamesTheSongsBesideIt) {
  const std::string name = dir.write("lists/mix.m3u",
                                     "#EXTM3U\n#EXTINF:181,A - One\nsongs/one.mp3\n"
                                     "#EXTINF:-1,Two\n../two.mp3\n\n/abs/three.mp3\n");
  ops.LoadThePlayList(name);
  EXPECT_TRUE(desktop.messages.empty());
  const std::string lists = path::FolderPart(name);
  // Relative names are joined to the folder of the play list, and "../" is kept as written and not
  // folded away. The absolute path is left as it is.
  EXPECT_EQ(paths(), (Lines{path::JoinPath(lists, "songs/one.mp3"),
                            path::JoinPath(lists, "../two.mp3"), "/abs/three.mp3"}));
}

struct LineBreakRow {
  const char* name;
  std::string song;
  friend void PrintTo(const LineBreakRow& r, std::ostream* os) { *os << r.name; }
};

class SaveWithLineBreak : public PlayListFileOps,
                          public ::testing::WithParamInterface<LineBreakRow> {};

// One line per song: a name holding a line break would come back as two
// songs, so nothing is written and the song is named.
TEST_P(SaveWithLineBreak, WritesNothingAndNamesTheSong) {
  // The offending song stands between two good ones, so the test also shows that the save is
  // refused as a whole and not written without it.
  fill({"/m/a.mp3", GetParam().song, "/m/c.mp3"});
  const std::string name = dir.write("list.m3u", "/m/old.mp3\r\n");
  ops.SavePlayList(name);
  ASSERT_EQ(desktop.messages.size(), 1u);
  // The name passes through VisibleLineBreaks on both sides of the comparison, so how a break is
  // displayed is not fixed by this test.
  EXPECT_EQ(desktop.lastMessage().text,
            "ファイル名に改行を含む曲があるため、プレイリストを保存できません。\r\n" +
                VisibleLineBreaks(GetParam().song));
  EXPECT_EQ(desktop.lastMessage().icon, MsgIcon::Error);
  EXPECT_EQ(files.count(Op::WriteFileAtomic), 0);
  EXPECT_EQ(TempDir::read(name), "/m/old.mp3\r\n");
}

// A lone CR counts as a break just as LF does, and so does a break at the very end with nothing
// after it.
INSTANTIATE_TEST_SUITE_P(Names, SaveWithLineBreak,
                         ::testing::Values(LineBreakRow{"Lf", "/m/two\n/m/lines.mp3"},
                                           LineBreakRow{"Cr", "/m/b\r.mp3"},
                                           LineBreakRow{"CrLfAtTheEnd", "/m/b.mp3\r\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RefusedRow {
  const char* name;
  // A function, because the rows are created when the tests are registered, before any test has a
  // temporary folder to write in.
  std::function<std::string(const TempDir&)> make;  // the file's path
  std::string text;                                 // before the file's name
  friend void PrintTo(const RefusedRow& r, std::ostream* os) { *os << r.name; }
};

class LoadRefused : public PlayListFileOps, public ::testing::WithParamInterface<RefusedRow> {};

// The list stays, the box names the file, and a huge file is read no further
// than the refusal.
TEST_P(LoadRefused, KeepsTheListAndSaysWhy) {
  fill({"/m/a.mp3"});
  const std::string name = GetParam().make(dir);
  // The list holds a song, so the replace question comes first and needs an Ok. The refusal is
  // then the second box, messages[1].
  desktop.messageAnswers.push_back(MsgResult::Ok);
  ops.LoadThePlayList(name);
  ASSERT_EQ(desktop.messages.size(), 2u);
  EXPECT_EQ(desktop.messages[1].text, GetParam().text + name);
  EXPECT_EQ(desktop.messages[1].icon, MsgIcon::Error);
  EXPECT_EQ(paths(), Lines{"/m/a.mp3"});
  EXPECT_TRUE(panelWrites.empty());
  // The extra 64 KiB leave room for the piece being read when the limit is passed.
  EXPECT_LE(files.bytesRead, kMaxPlayListRead + std::uint64_t{64} * 1024);
}

// A file of `size` bytes: `head`, then a hole that reads as NUL bytes.
std::string Sparse(const TempDir& dir, const char* name, const std::string& head,
                   std::uint64_t size) {
  // Writes the head, then stretches the file with resize_file, which fills the new part with zero
  // bytes. The size has to be at least the head's length, or the head itself would be cut.
  std::string path = dir.write(name, head);
  std::filesystem::resize_file(path, size);
  return path;
}

// In the first row the head holds no line break and the zero bytes after it add none, so the file
// is one endless line. The load has to give up long before its end.
INSTANTIATE_TEST_SUITE_P(
    Files, LoadRefused,
    ::testing::Values(
        RefusedRow{"OneLineOfAGigabyte",
                   [](const TempDir& d) { return Sparse(d, "huge.m3u", "/m/a", 1ull << 30); },
                   "プレイリストに長すぎる行があるため、読み込めませんでした。\r\n"},
        RefusedRow{"LineOverThirtyTwoKilobytes",
                   [](const TempDir& d) {
                     // The slash and kMaxPlayListLine letters make a line one byte over the limit.
                     // The good line before it does not save the load: nothing is taken from the
                     // file.
                     return d.write("long.m3u",
                                    "/m/a.mp3\r\n/" + std::string(kMaxPlayListLine, 'b') + "\r\n");
                   },
                   "プレイリストに長すぎる行があるため、読み込めませんでした。\r\n"},
        RefusedRow{"NoSongsInTheFirstSixteenMegabytes",
                   [](const TempDir& d) {
                     // Each line is empty, so neither the line limit nor the song limit can stop
                     // the read; only the limit on the total can, and it has its own message.
                     return d.write("blank.m3u", std::string(kMaxPlayListRead + 1, '\n'));
                   },
                   "プレイリストが大きすぎるため、読み込めませんでした。\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// The 99th song ends the read: a file that goes on for a gigabyte after it
// is read no further than the piece that held it.
TEST_F(PlayListFileOps, NothingAfterTheNinetyNinthSongIsRead) {
  ops.LoadThePlayList(Sparse(dir, "tail.m3u", numbered(99), 1ull << 30));
  EXPECT_EQ(list.count(), 99);
  ASSERT_EQ(desktop.messages.size(), 1u);
  EXPECT_EQ(desktop.lastMessage().text, kLimitMessage);
  // The 99 lines take 1,080 bytes (nine of 10 and ninety of 11), so the last song lies well within
  // the first 64 KiB.
  EXPECT_LE(files.bytesRead, 64u * 1024);
}

TEST_F(PlayListFileOps, UnreadableFileKeepsTheListAndSaysSo) {
  fill({"/m/a.mp3", "/m/b.mp3"});
  const std::string name = dir.write("l.m3u", "/x.mp3\r\n");
  desktop.messageAnswers.push_back(MsgResult::Ok);
  files.failNext(Op::ReadFile);
  ops.LoadThePlayList(name);
  ASSERT_EQ(desktop.messages.size(), 2u);
  EXPECT_EQ(desktop.messages[0].text, kReplaceQuestion);
  EXPECT_EQ(desktop.messages[1].text, "プレイリストを読み込めませんでした。\r\n" + name);
  EXPECT_EQ(desktop.messages[1].icon, MsgIcon::Error);
  EXPECT_EQ(desktop.messages[1].buttons, MsgButtons::Ok);
  EXPECT_EQ(paths(), (Lines{"/m/a.mp3", "/m/b.mp3"}));
  // Comparing the paths would miss a list that was emptied and filled again; no recorded change
  // shows that it was not touched.
  EXPECT_TRUE(probe.messagesAtChange.empty());
}

TEST_F(PlayListFileOps, RemembersTheFileLastSavedOrLoaded) {
  EXPECT_EQ(ops.fileName(), "");
  fill({"/m/a.mp3"});
  const std::string saved = dir / "saved.m3u";
  ops.SavePlayList(saved);
  EXPECT_EQ(ops.fileName(), saved);
  // A failed save, a failed load and a refused load leave it as it was.
  files.failNext(Op::WriteFileAtomic);
  ops.SavePlayList(dir / "failed.m3u");
  const std::string other = dir.write("other.m3u", "/m/b.mp3\r\n");
  // The list is not empty, so each load asks first. The Ok takes this one past the question to the
  // read that is set to fail; the Cancel below stops the next one at the question.
  desktop.messageAnswers.push_back(MsgResult::Ok);
  files.failNext(Op::ReadFile);
  ops.LoadThePlayList(other);
  desktop.messageAnswers.push_back(MsgResult::Cancel);
  ops.LoadThePlayList(other);
  EXPECT_EQ(ops.fileName(), saved);
  desktop.messageAnswers.push_back(MsgResult::Ok);
  ops.LoadThePlayList(other);
  EXPECT_EQ(ops.fileName(), other);
}

struct LimitRow {
  int lines;
  friend void PrintTo(const LimitRow& r, std::ostream* os) { *os << r.lines << " lines"; }
};

class LoadLimit : public PlayListFileOps, public ::testing::WithParamInterface<LimitRow> {};

// The list is replaced with the first 99 entries, then the message is shown
// once, then the panel is written.
TEST_P(LoadLimit, StopsAtNinetyNineWithOneMessage) {
  ops.LoadThePlayList(dir.write("many.m3u", numbered(GetParam().lines)));
  ASSERT_EQ(list.count(), 99);
  // Indexes start at 0 and the shown numbers at 1, so entry 98 is the 99th.
  EXPECT_EQ(list.entry(98), "99: /m/99.mp3");
  ASSERT_EQ(desktop.messages.size(), 1u);
  EXPECT_EQ(desktop.lastMessage().text, kLimitMessage);
  EXPECT_EQ(desktop.lastMessage().title, "えらーだっつーの");
  EXPECT_EQ(desktop.lastMessage().icon, MsgIcon::Error);
  EXPECT_EQ(desktop.lastMessage().buttons, MsgButtons::Ok);
  // One element of value 0: the entries changed once, in a single step, before any box was up.
  EXPECT_EQ(probe.messagesAtChange, std::vector<std::size_t>{0});
  // One panel write, made when one box had already been shown.
  EXPECT_EQ(panelWrites, std::vector<std::size_t>{1});
}

// A file of exactly 99 songs brings up the message although nothing is dropped from it, so the
// longest list that loads silently has 98.
INSTANTIATE_TEST_SUITE_P(Lines, LoadLimit, ::testing::Values(LimitRow{99}, LimitRow{150}),
                         [](const auto& info) { return std::to_string(info.param.lines); });

TEST_F(PlayListFileOps, NinetyEightLinesShowNoMessage) {
  ops.LoadThePlayList(dir.write("l.m3u", numbered(98)));
  EXPECT_EQ(list.count(), 98);
  EXPECT_TRUE(desktop.messages.empty());
}

}  // namespace
}  // namespace sorvel
