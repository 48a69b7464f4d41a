/*
 * Follows a play list on its way to paper. RequestFor gathers titles, lengths, tape sides and
 * start times into a PrintRequest; the dialog lays the request out as a sheet and hands it to the
 * preview, the printer or a PDF file. Fakes stand in for message boxes, file dialogs and print
 * devices: a test queues answers, acts, and reads what was recorded. open() resets the desktop and
 * device fakes, so answers have to be queued after it, while the file system object lasts through
 * the whole run.
 */
#include "desktop/print/printdialog.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <map>

#include "desktop/qtext.h"
#include "desktop/songtags.h"
#include "desktop/tests/print/fakeprintdevices.h"
#include "tests/support/fakedesktop.h"
#include "tests/support/faultyfs.h"
#include "tests/support/madesong.h"
#include "tests/support/tempdir.h"

using sorvel::MsgIcon;
using sorvel::MsgResult;
using sorvel::print::Layout;
using sorvel::print::Song;
using sorvel::testing::FakeDesktop;
using sorvel::testing::FakePrintDevices;
using sorvel::testing::FaultyFileSystem;
using sorvel::testing::TempDir;
using sorvel::ui::PrintDialog;
using sorvel::ui::PrintRequest;
using sorvel::ui::PrintResult;

// Lets PrintResult be a column type in printFailureIsReported_data. The macro has to stand outside
// any namespace.
Q_DECLARE_METATYPE(PrintResult)

namespace {

// Numbers run from 1 and go into the titles, so Songs(3) ends with "曲 3". Each song lasts 200,000
// ms, that is 3:20.
std::vector<Song> Songs(int count) {
  std::vector<Song> songs;
  for (int i = 1; i <= count; ++i)
    songs.push_back({i, "曲 " + std::to_string(i), 200'000, {}, {}, false});
  return songs;
}

// Compares whole runs, so a text that the layout splits or joins with another is not found.
bool HasRun(const sorvel::print::Sheet& sheet, const std::string& text) {
  for (const auto& run : sheet.runs) {
    if (run.text == text) return true;
  }
  return false;
}

using sorvel::ui::FromUtf8;

// Lengths known for some paths; the rest are still being read.
class FixedLengths : public sorvel::SongInfo {
 public:
  std::map<std::string, std::int64_t> ms;
  // A path missing from the map gives a default SongLength, which stands for a length not known
  // yet; erasing a path from ms makes it unknown again.
  sorvel::SongLength length(const std::string& path) override {
    const auto found = ms.find(path);
    return found == ms.end() ? sorvel::SongLength{} : sorvel::SongLength::Of(found->second);
  }
};

}  // namespace

class PrintDialogTest : public QObject {
  Q_OBJECT

 private:
  // Qt Test runs all test functions on one object, so these members carry over from test to test
  // unless reset.
  FakeDesktop m_desktop;
  FakePrintDevices m_devices;
  FaultyFileSystem m_fs;

  std::unique_ptr<PrintDialog> open(PrintRequest request) {
    // Resetting by assignment keeps the objects in place and clears what earlier tests left. A
    // second open within one test also wipes the records and queued answers of the first dialog.
    m_desktop = FakeDesktop();
    m_devices = FakePrintDevices();
    return std::make_unique<PrintDialog>(PrintDialog::Services{m_desktop, m_devices, m_fs},
                                         std::move(request));
  }

 private slots:
  void requestCarriesTheKnownLengthsAndTheTapeSides() {
    sorvel::PlayList list;
    for (const char* path : {"/m/a.mp3", "/m/b.mp3", "/m/c.mp3"}) list.AppendEntry(path);
    sorvel::PlayListFiles files({list, m_desktop, [] { return std::string("/m"); }, {}, m_fs});
    FixedLengths lengths;
    lengths.ms = {{"/m/a.mp3", 20 * 60'000}, {"/m/b.mp3", 12 * 60'000}};

    // Called without sources for lengths and plan, RequestFor leaves lengths empty and sides at
    // None. "c" shows the title falling back to the file name without folder and extension.
    const PrintRequest bare = sorvel::ui::RequestFor(list, files, "/browsed", m_fs);
    QCOMPARE(bare.songs.size(), 3u);
    QCOMPARE(bare.songs[2].title, std::string("c"));
    QCOMPARE(bare.title, std::string());
    QCOMPARE(bare.folder, std::string("/browsed"));
    for (const Song& song : bare.songs) {
      QVERIFY(!song.lengthMs);
      QCOMPARE(song.side, sorvel::print::Side::None);
    }

    // A C60 holds 30 minutes a side: the second song goes on side B, and the
    // one still being read with it.
    std::vector<sorvel::medium::Song> planned;
    // The map is walked in key order, which here puts a and b in the order of the play list.
    for (const auto& [path, ms] : lengths.ms) planned.push_back({ms, path});
    planned.push_back({std::nullopt, "/m/c.mp3"});
    const auto c60 = sorvel::medium::PlanRun(planned, {}, sorvel::medium::MediumByKey("c60"));
    const PrintRequest tape =
        sorvel::ui::RequestFor(list, files, "/browsed", m_fs, {&lengths, &c60});
    QCOMPARE(tape.songs[0].lengthMs, std::optional<std::int64_t>(20 * 60'000));
    QCOMPARE(tape.songs[1].lengthMs, std::optional<std::int64_t>(12 * 60'000));
    QVERIFY(!tape.songs[2].lengthMs);
    using sorvel::print::Side;
    QCOMPARE(tape.songs[0].side, Side::A);
    QCOMPARE(tape.songs[1].side, Side::B);
    QCOMPARE(tape.songs[2].side, Side::B);

    const auto md74 = sorvel::medium::PlanRun(planned, {}, sorvel::medium::MediumByKey("md74"));
    const PrintRequest disc =
        sorvel::ui::RequestFor(list, files, "/browsed", m_fs, {&lengths, &md74});
    QCOMPARE(disc.songs[1].side, Side::None);
  }

  // The dialog opens on the card of the medium the run is planned on.
  void opensOnTheLayoutOfTheMedium_data() {
    QTest::addColumn<QString>("medium");
    QTest::addColumn<QString>("layout");
    QTest::addColumn<double>("width");  // of the sheet previewed
    QTest::newRow("cassette") << QStringLiteral("c60") << FromUtf8("カセット J カード") << 92.5;
    QTest::newRow("MD") << QStringLiteral("md80") << FromUtf8("MD ラベル") << 68.0;
    QTest::newRow("CD-R") << QStringLiteral("cdr74") << FromUtf8("CD インデックス") << 120.0;
    QTest::newRow("DAT: the first")
        << QStringLiteral("dat90") << FromUtf8("カセット J カード") << 92.5;
    QTest::newRow("none chosen: the first")
        << QStringLiteral("none") << FromUtf8("カセット J カード") << 92.5;
  }
  void opensOnTheLayoutOfTheMedium() {
    QFETCH(QString, medium);
    QFETCH(QString, layout);
    QFETCH(double, width);
    sorvel::PlayList list;
    for (const char* path : {"/m/a.mp3", "/m/b.mp3"}) list.AppendEntry(path);
    sorvel::PlayListFiles files({list, m_desktop, [] { return std::string("/m"); }, {}, m_fs});
    // Two songs with no length or path are enough; the case turns on the medium the plan carries.
    const std::vector<sorvel::medium::Song> planned(2);
    const auto plan =
        sorvel::medium::PlanRun(planned, {}, sorvel::medium::MediumByKey(medium.toStdString()));
    auto dialog = open(sorvel::ui::RequestFor(list, files, "/m", m_fs, {nullptr, &plan}));
    QCOMPARE(dialog->findChild<QComboBox*>(QStringLiteral("layoutChoice"))->currentText(), layout);
    // What is shown is what the sheet is laid out on.
    dialog->Preview();
    QCOMPARE(m_devices.previewed.size(), 1u);
    QCOMPARE(m_devices.previewed[0].width, width);
  }

  // Starts from the lengths known and the silence after each song: the
  // list's gap, none after a joined song.
  void requestCarriesWhereEachSongStarts() {
    sorvel::PlayList list;
    for (const char* path : {"/m/a.mp3", "/m/b.mp3", "/m/c.mp3", "/m/d.mp3"}) {
      list.AppendEntry(path);
    }
    sorvel::PlayListFiles files({list, m_desktop, [] { return std::string("/m"); }, {}, m_fs});
    FixedLengths lengths;
    lengths.ms = {{"/m/a.mp3", 60'000}, {"/m/b.mp3", 90'000}, {"/m/c.mp3", 30'000}};
    // With the default gap of 5,000 ms the starts are 0, then 0 + 60,000 + 5,000 = 65,000, then
    // 65,000 + 90,000 + 5,000 = 160,000, then 160,000 + 30,000 + 5,000 = 195,000. The length of d
    // is not needed, as no song follows it.
    auto starts = [](const PrintRequest& request) {
      std::vector<std::optional<std::int64_t>> ms;
      for (const Song& song : request.songs) ms.push_back(song.startMs);
      return ms;
    };
    using Starts = std::vector<std::optional<std::int64_t>>;
    // Today's gap, no joins, unless the window says otherwise.
    QCOMPARE(starts(sorvel::ui::RequestFor(list, files, "/m", m_fs, {&lengths})),
             (Starts{0, 65'000, 160'000, 195'000}));
    sorvel::Transitions transitions;
    transitions.gapMilliseconds = 2000;
    // Shorter than the list: entries past its end count as not joined. b is joined to c, so c
    // starts at 62,000 + 90,000 = 152,000 with no gap, and d at 152,000 + 30,000 + 2,000 =
    // 184,000.
    transitions.joinedToNext = {false, true};
    const PrintRequest joined =
        sorvel::ui::RequestFor(list, files, "/m", m_fs, {&lengths}, transitions);
    QCOMPARE(starts(joined), (Starts{0, 62'000, 152'000, 184'000}));
    QVERIFY(joined.songs[1].joinedToNext);
    QVERIFY(!joined.songs[0].joinedToNext);
    // A length still being read leaves the starts after it unknown.
    lengths.ms.erase("/m/b.mp3");
    // b still starts at 65,000, since that takes only the length of a. c needs the missing length,
    // and d builds on c.
    QCOMPARE(starts(sorvel::ui::RequestFor(list, files, "/m", m_fs, {&lengths})),
             (Starts{0, 65'000, std::nullopt, std::nullopt}));
    // The dialog lays them out on the track-mark sheet.
    auto dialog = open(joined);
    auto* choice = dialog->findChild<QComboBox*>(QStringLiteral("layoutChoice"));
    // Chosen by its caption, so the test does not depend on the order of the entries; a caption
    // not found would give -1 and clear the choice.
    choice->setCurrentIndex(choice->findText(FromUtf8("トラックマーク位置")));
    QCOMPARE(dialog->layout(), Layout::TrackMarks);
    // 62,000 ms, the start of b. The join is at index 1, and the sheet counts from 1, hence 02→03
    // below.
    QVERIFY(HasRun(dialog->sheet(), "0:01:02.00"));
    QVERIFY(HasRun(dialog->sheet(), "つないだ曲: 02→03"));
  }

  // Real files, their tags read with TagLib and ID3Tag.
  void requestTitlesEverySongFromItsTags() {
    using sorvel::testing::Metadata;
    TempDir dir;
    const QString folder = QString::fromStdString(dir / "");
    auto path = [&](const char* name) { return folder + QString::fromUtf8(name); };
    // Turning the ID3v1 tag off leaves ID3v2 as the source of the first file's title.
    const QStringList noV1{QStringLiteral("-write_id3v1"), QStringLiteral("0")};
    QVERIFY(sorvel::testing::MakeSong(
        path("01 v2.mp3"), Metadata({{"title", "静かな夜"}, {"artist", "歌手"}}) + noV1));
    QVERIFY(sorvel::testing::MakeSong(path("02 vorbis.flac"), Metadata({{"title", "雨"}})));
    QVERIFY(sorvel::testing::MakeSong(path("03 mp4.m4a"), Metadata({{"artist", "Band"}})));
    QVERIFY(sorvel::testing::MakeBareMp3(path("04 utf8.mp3")));
    // ID3v1 has no field for its encoding. This file's tag holds UTF-8 bytes and the next one's
    // Shift_JIS, so the reader has to tell them apart by the bytes.
    QVERIFY(sorvel::testing::AppendID3v1(path("04 utf8.mp3"), "UTF-8\xe3\x81\xae\xe6\xad\x8c",
                                         "\xe6\xad\x8c\xe6\x89\x8b"));
    QVERIFY(sorvel::testing::MakeBareMp3(path("05 sjis.mp3")));
    QVERIFY(sorvel::testing::AppendID3v1(path("05 sjis.mp3"), "\x90\xc3\x82\xa9\x82\xc8",
                                         "\x89\xcc\x8e\xe8"));
    // No tags are given here, so the title comes from the file name, with the number in front and
    // the extension taken off.
    QVERIFY(sorvel::testing::MakeSong(path("06 静かな夜.flac")));
    sorvel::PlayList list;
    for (const char* name : {"01 v2.mp3", "02 vorbis.flac", "03 mp4.m4a", "04 utf8.mp3",
                             "05 sjis.mp3", "06 静かな夜.flac"}) {
      list.AppendEntry(path(name).toStdString());
    }
    sorvel::PlayListFiles files({list, m_desktop, [] { return std::string("/m"); }, {}, m_fs});
    const sorvel::ui::TagLibSongTags tags;
    const PrintRequest request =
        sorvel::ui::RequestFor(list, files, "/m", m_fs, {nullptr, nullptr, &tags});
    std::vector<std::string> titles;
    for (const Song& song : request.songs) titles.push_back(song.title);
    // Artist and title are joined by " - "; with one of them missing the other stands alone, as
    // for "雨" and "Band".
    QCOMPARE(titles, (std::vector<std::string>{"歌手 - 静かな夜", "雨", "Band", "歌手 - UTF-8の歌",
                                               "歌手 - 静かな", "静かな夜"}));
  }

  void showsItsChoicesAndButtons() {
    auto dialog = open({Songs(3), "Mix", "/music"});
    QCOMPARE(dialog->windowTitle(), FromUtf8("印刷"));
    auto* layout = dialog->findChild<QComboBox*>(QStringLiteral("layoutChoice"));
    QVERIFY(layout);
    QStringList layouts;
    for (int i = 0; i < layout->count(); ++i) layouts << layout->itemText(i);
    QCOMPARE(layouts, (QStringList{FromUtf8("カセット J カード"), FromUtf8("MD ラベル"),
                                   FromUtf8("CD インデックス"), FromUtf8("トラックマーク位置")}));
    QCOMPARE(layout->currentIndex(), 0);
    QCOMPARE(dialog->findChild<QLineEdit*>(QStringLiteral("titleLine"))->text(), FromUtf8("Mix"));
    const std::pair<const char*, const char*> buttons[] = {{"btnPreview", "プレビュー"},
                                                           {"btnPdf", "PDF に保存..."},
                                                           {"btnPrint", "印刷..."},
                                                           {"btnClose", "閉じる"}};
    for (const auto& [name, caption] : buttons) {
      auto* button = dialog->findChild<QPushButton*>(FromUtf8(name));
      QVERIFY2(button, name);
      QCOMPARE(button->text(), FromUtf8(caption));
    }
    // The dialog is a temporary that lives to the end of the full expression, long enough for the
    // line edit to be read.
    QVERIFY(open({Songs(3), "", "/music"})->findChild<QLineEdit*>()->text().isEmpty());
  }

  void previewAndPrintGetTheChosenLayoutAndTitle() {
    auto dialog = open({Songs(3), "Mix", "/music"});
    // setCurrentIndex emits currentIndexChanged but not activated, so the dialog has to follow the
    // former or read the box when it acts.
    dialog->findChild<QComboBox*>()->setCurrentIndex(1);
    auto* title = dialog->findChild<QLineEdit*>();
    title->setText(FromUtf8("夏の MD"));
    dialog->findChild<QPushButton*>(QStringLiteral("btnPreview"))->click();
    QCOMPARE(m_devices.previewed.size(), 1u);
    QCOMPARE(m_devices.previewed[0].width, 68.0);  // the MD label and its spine strip
    QVERIFY(HasRun(m_devices.previewed[0], "夏の MD"));
    QVERIFY(HasRun(m_devices.previewed[0], "曲 3"));

    dialog->findChild<QComboBox*>()->setCurrentIndex(2);
    dialog->findChild<QPushButton*>(QStringLiteral("btnPrint"))->click();
    QCOMPARE(m_devices.printed.size(), 1u);
    QCOMPARE(m_devices.printed[0].width, 120.0);
    QVERIFY(m_desktop.messages.empty());
  }

  void printFailureIsReported_data() {
    QTest::addColumn<PrintResult>("answer");
    QTest::addColumn<bool>("reported");
    QTest::newRow("printed") << PrintResult::Printed << false;
    QTest::newRow("cancelled in the print dialog") << PrintResult::Cancelled << false;
    QTest::newRow("printer failed") << PrintResult::Failed << true;
  }
  void printFailureIsReported() {
    QFETCH(PrintResult, answer);
    QFETCH(bool, reported);
    auto dialog = open({Songs(3), "Mix", "/music"});
    // Set after open, which puts a fresh FakePrintDevices with the answer Printed in place.
    m_devices.printAnswer = answer;
    dialog->PrintOut();
    // Cancelling is the user's choice and stays silent; Failed alone brings up a message.
    QCOMPARE(m_desktop.messages.size(), reported ? 1u : 0u);
    if (reported) {
      QCOMPARE(m_desktop.lastMessage().text, std::string("印刷できませんでした。"));
      QCOMPARE(m_desktop.lastMessage().icon, MsgIcon::Error);
    }
  }

  void saysWhatDoesNotFit() {
    auto dialog = open({Songs(99), "Mix", "/music"});
    // isVisible is true only while the window itself is shown. Without show the first check would
    // fail, and the later one for a hidden label would pass for the wrong reason.
    dialog->show();
    auto* fit = dialog->findChild<QLabel*>(QStringLiteral("fitMessage"));
    QVERIFY(fit->isVisible());
    QVERIFY2(fit->text().startsWith(FromUtf8("入りきらなかった曲: ")), qPrintable(fit->text()));
    // The range of songs left out has to run to the last one, number 99.
    QVERIFY(fit->text().contains(FromUtf8("〜99")));

    auto few = open({Songs(5), "Mix", "/music"});
    few->show();
    auto* none = few->findChild<QLabel*>(QStringLiteral("fitMessage"));
    QVERIFY(!none->isVisible());
    // A title line too long for the face is said at once.
    few->findChild<QLineEdit*>()->setText(QString(300, QLatin1Char('T')));
    QVERIFY(none->isVisible());
    QCOMPARE(none->text(), FromUtf8("タイトルを省略しました"));
  }

  void savesThePdfBesideAndRenames_data() {
    QTest::addColumn<bool>("existing");
    QTest::addColumn<int>("answer");  // to the replace question
    QTest::addColumn<bool>("failWrite");
    QTest::addColumn<bool>("saved");
    QTest::newRow("new file") << false << -1 << false << true;
    QTest::newRow("replace answered OK") << true << int(MsgResult::Ok) << false << true;
    QTest::newRow("replace answered Cancel") << true << int(MsgResult::Cancel) << false << false;
    QTest::newRow("write fails") << false << -1 << true << false;
    QTest::newRow("write over an existing file fails")
        << true << int(MsgResult::Ok) << true << false;
  }
  void savesThePdfBesideAndRenames() {
    QFETCH(bool, existing);
    QFETCH(int, answer);
    QFETCH(bool, failWrite);
    QFETCH(bool, saved);
    TempDir dir;
    const std::string name = existing ? dir.write("Mix.pdf", "the user's own") : dir / "Mix.pdf";
    auto dialog = open({Songs(3), "Mix", dir.path()});
    m_desktop.dialogAnswers.push_back(name);
    if (answer >= 0) m_desktop.messageAnswers.push_back(MsgResult(answer));
    // Makes the next atomic write fail, in place of provoking a full disk or missing rights.
    if (failWrite) m_fs.failNext(FaultyFileSystem::Op::WriteFileAtomic);

    dialog->findChild<QPushButton*>(QStringLiteral("btnPdf"))->click();

    QCOMPARE(m_desktop.dialogs.size(), 1u);
    QCOMPARE(m_desktop.dialogs[0].kind, FakeDesktop::Dialog::Save);
    QCOMPARE(m_desktop.dialogs[0].initial, dir / "*.pdf");
    QCOMPARE(m_desktop.dialogs[0].filterOrPrompt, std::string("PDF (*.pdf)"));
    const std::string bytes = TempDir::read(name);
    if (saved) {
      QVERIFY(bytes.starts_with("%PDF-"));
    } else {
      // After a refusal or a failed write the old file keeps its content. With no old file the
      // name reads as an empty string, meaning nothing was left there.
      QCOMPARE(bytes, std::string(existing ? "the user's own" : ""));
    }
    // Nothing but the target is left in the folder.
    QCOMPARE(dir.listing(), std::string(existing || saved ? "Mix.pdf\n" : ""));

    std::vector<std::string> texts;
    for (const auto& m : m_desktop.messages) texts.push_back(m.text);
    std::vector<std::string> expected;
    if (existing) expected.push_back("同名のファイルが存在します。\r\n上書きしますか？");
    if (failWrite) expected.push_back("PDF を保存できませんでした。\r\n" + name);
    QCOMPARE(texts, expected);
    // m_fs is not reset by open, so a failure left armed would strike in a later test.
    m_fs.heal(FaultyFileSystem::Op::WriteFileAtomic);
  }

  void cancelledSaveWritesNothing() {
    TempDir dir;
    auto dialog = open({Songs(3), "Mix", dir.path()});
    // The counter runs on over earlier tests, so the check compares with its value now and not
    // with 0.
    const int writes = m_fs.count(FaultyFileSystem::Op::WriteFileAtomic);
    dialog->SavePdf();  // the fake answers as a cancelled dialog does
    // The first call finds no queued answer, the second gets an empty name; both have to count as
    // cancelled.
    m_desktop.dialogAnswers.push_back("");
    dialog->SavePdf();
    QCOMPARE(m_desktop.dialogs.size(), 2u);
    QCOMPARE(dir.listing(), std::string());
    QVERIFY(m_desktop.messages.empty());
    QCOMPARE(m_fs.count(FaultyFileSystem::Op::WriteFileAtomic), writes);
  }

  void aLinkAtTheNameIsReplacedNotWrittenThrough() {
    TempDir dir;
    const std::string target = dir.write("elsewhere.txt", "keep me");
    const std::string link = dir / "Mix.pdf";
    std::filesystem::create_symlink(target, link);
    auto dialog = open({Songs(3), "Mix", dir.path()});
    m_desktop.dialogAnswers.push_back(link);
    m_desktop.messageAnswers.push_back(MsgResult::Ok);
    dialog->SavePdf();
    // Writing through the path would follow the link and overwrite elsewhere.txt. A rename puts a
    // new file in the link's place, so the target keeps its text and the name becomes a plain
    // file.
    QCOMPARE(TempDir::read(target), std::string("keep me"));
    QVERIFY(!std::filesystem::is_symlink(link));
    QVERIFY(TempDir::read(link).starts_with("%PDF-"));
  }
};

QTEST_MAIN(PrintDialogTest)
#include "printdialog_test.moc"
