#include <sys/stat.h>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSlider>
#include <QStyleOptionGroupBox>
#include <QTest>
#include <QToolButton>
#include <QWindow>
#include <clocale>
#include <memory>
#include <sstream>

#include "desktop/fonts.h"
#include "desktop/playlistview.h"
#include "desktop/qtdesktop.h"
#include "desktop/qtext.h"
#include "desktop/twips.h"
#include "dubbing/recording/playform.h"
#include "dubbing/recording/tests/formrun.h"
#include "tests/support/fakesongtags.h"
#include "tests/support/faultyfs.h"

using sorvel::ID3Tag;
using sorvel::MsgButtons;
using sorvel::MsgIcon;
using sorvel::RealFileSystem;
using sorvel::dubbing::PlayForm;
using namespace sorvel::testing;

namespace {

using sorvel::ui::FromUtf8;

std::vector<std::string> Words(const QString& text) {
  std::vector<std::string> out;
  std::istringstream in(text.toStdString());
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// A file that ends with an ID3v1 tag: some audio-like bytes, then the block.
std::string Tagged(const std::string& title, const std::string& artist) {
  std::string block(128, '\0');
  block.replace(0, 3, "TAG");
  block.replace(3, title.size(), title);
  block.replace(33, artist.size(), artist);
  return std::string(300, '\x55') + block;
}

// The desktop that also notes how many songs had started when a box came up,
// and whether the recording window was on the screen then.
class NotingDesktop : public FakeDesktop {
 public:
  FakePlayer* player = nullptr;
  QWidget* window = nullptr;
  std::vector<std::size_t> startedAtMessage;
  std::vector<bool> windowShownAtMessage;

 protected:
  sorvel::MsgResult showMessage(const std::string& text, MsgIcon icon, MsgButtons buttons,
                                const std::string& title) override {
    startedAtMessage.push_back(player ? player->started().size() : 0);
    windowShownAtMessage.push_back(window && window->windowHandle() &&
                                   window->windowHandle()->isExposed());
    return FakeDesktop::showMessage(text, icon, buttons, title);
  }
};

// A run over `count` untagged songs song1.mp3 ... in a temporary folder.
struct Run : FormRun<NotingDesktop> {
  explicit Run(int count) {
    addSongs(count);
    desktop.player = &player;
    makeForm();
    desktop.window = form;
  }

  QString prepared() const { return numbers(player.preparedFiles); }
  QString enabledButtons() const {
    QStringList out;
    for (const char* name : {"btnTestEnd", "btnPlay", "btnNextSong", "btnQuit"}) {
      if (button(name)->isEnabled()) out << QString::fromUtf8(name);
    }
    return out.join(QLatin1Char(' '));
  }

  void act(const std::string& action) {
    if (action == "end")
      player.endOfStream();
    else if (action == "tick")
      timer.fire();
    else if (action == "fail")
      player.cannotPlay();
    else if (action == "closebox")
      form->close();
    else if (action == "testend")
      QTest::mouseClick(button("btnTestEnd"), Qt::LeftButton);
    else if (action == "play")
      QTest::mouseClick(button("btnPlay"), Qt::LeftButton);
    else if (action == "next")
      QTest::mouseClick(button("btnNextSong"), Qt::LeftButton);
    else if (action == "quit")
      QTest::mouseClick(button("btnQuit"), Qt::LeftButton);
    else
      QFAIL(("unknown action " + action).c_str());
  }
};

}  // namespace

class PlayFormTest : public QObject {
  Q_OBJECT

 private slots:
  // As Sorvel2's main() does: the real player's mpv needs C number formatting.
  void initTestCase() { std::setlocale(LC_NUMERIC, "C"); }
  void opening();
  void states_data();
  void states();
  void closeBox_data();
  void closeBox();
  void quitDuringGapLeavesNoTimer();
  void noSoundOutput();
  void missingDeviceEndsTheRunBeforeItStarts();
  void deviceThatGoesEndsTheRun_data();
  void deviceThatGoesEndsTheRun();
  void outputIsShown();
  void gapTimerWaitsAsLongAsThePlayersSilence();
  void description_data();
  void description();
  void descriptionReadsThroughTheGivenFileSystem();
  void taggedSongInTheWindow();
  void withoutID3v1TheOtherTagsNameTheSong();
  void captionsAreWholeAndReadable();
  void frameHoldsItsButtons();
  void sizeComesBackAfterRestore();
  void positionControlsWorkThePlayer();
  void launcherOpensTheWindowWithTheRealPlayer();
  void entriesThatAreNoLocalFiles_data();
  void entriesThatAreNoLocalFiles();
};

void PlayFormTest::opening() {
  Run run(3);
  QVERIFY(run.open());

  // The message comes before the first song, and then the first song plays.
  QCOMPARE(run.desktop.messages.size(), std::size_t{1});
  const auto& box = run.desktop.messages[0];
  QCOMPARE(FromUtf8(box.text), QStringLiteral("音量調整を開始します。"));
  QCOMPARE(FromUtf8(box.title), QStringLiteral("音量調整開始の確認"));
  QCOMPARE(box.icon, MsgIcon::Information);
  QCOMPARE(box.buttons, MsgButtons::Ok);
  QCOMPARE(run.desktop.startedAtMessage[0], std::size_t{0});
  // Centred over the window only once the window is on the screen.
  QVERIFY(run.desktop.windowShownAtMessage[0]);
  QCOMPARE(run.played(), QStringLiteral("1"));
  QCOMPARE(run.player.settingsApplied, 1);

  QCOMPARE(run.button("btnTestEnd")->text(), QStringLiteral("Step 1\n　音量調整を\n　終了する"));
  QCOMPARE(run.button("btnPlay")->text(), QStringLiteral("Step 2\n　ダビングを\n　開始する"));
  QCOMPARE(run.button("btnNextSong")->text(), QStringLiteral("次の曲に\n飛ばす"));
  QCOMPARE(run.button("btnQuit")->text(), QStringLiteral("曲順画面に\n戻る"));
  QCOMPARE(run.button("btnQuit")->parent()->objectName(), QStringLiteral("fraControl"));
  QCOMPARE(run.form->findChild<QGroupBox*>(QStringLiteral("fraControl"))->title(),
           QStringLiteral("例外的な操作"));

  auto* clone = run.form->findChild<sorvel::ui::PlayListView*>(QStringLiteral("PlayListClone"));
  QVERIFY(clone);
  QCOMPARE(clone->playList().entries(), run.main.entries);
  QCOMPARE(clone->horizontalExtent(), 1000);
  QVERIFY(run.form->findChild<QLineEdit*>(QStringLiteral("MessageArea"))->isReadOnly());
}

// Every state of a run and every way into it. Actions: end (the song plays
// to its end), tick (the gap timer fires), fail (the song cannot be played),
// testend, play, next, quit (the buttons), closebox.
void PlayFormTest::states_data() {
  QTest::addColumn<int>("songs");
  QTest::addColumn<QString>("actions");
  QTest::addColumn<QString>("enabled");  // "closed": the window has closed
  QTest::addColumn<QString>("message");
  QTest::addColumn<QString>("title");
  QTest::addColumn<QString>("played");
  QTest::addColumn<QString>("prepared");
  QTest::addColumn<bool>("gap");  // the gap timer runs
  QTest::addColumn<int>("settings");

  const QString s1 = QStringLiteral("01/03 : song1  :再生中");
  const QString s2 = QStringLiteral("02/03 : song2  :再生中");
  const QString s3 = QStringLiteral("03/03 : song3  :再生中");
  const QString gap = QStringLiteral("曲間:無音中");
  const QString step1 = QStringLiteral("Step1:音量調整終了");
  const QString step1Buttons = QStringLiteral("btnTestEnd btnQuit");
  const QString step2Buttons = QStringLiteral("btnNextSong btnQuit");
  const QString closed = QStringLiteral("closed");

  QTest::newRow("Step 1, playing") << 3 << "" << step1Buttons << s1 << s1 << "1"
                                   << "" << false << 1;
  QTest::newRow("Step 1, song ended: only MessageArea changes")
      << 3 << "end" << step1Buttons << "" << s1 << "1"
      << "" << false << 2;
  QTest::newRow("Step 1, ended twice stays") << 3 << "end end" << step1Buttons << "" << s1 << "1"
                                             << "" << false << 3;
  QTest::newRow("ready for Step 2 while playing") << 3 << "testend"
                                                  << "btnPlay btnQuit" << step1 << step1 << "1"
                                                  << "" << false << 1;
  QTest::newRow("ready for Step 2 after the end") << 3 << "end testend"
                                                  << "btnPlay btnQuit" << step1 << step1 << "1"
                                                  << "" << false << 2;
  QTest::newRow("Step 2 starts again with song 1")
      << 3 << "testend play" << step2Buttons << s1 << s1 << "1 1"
      << "" << false << 1;
  QTest::newRow("gap before song 2: title kept, song 2 prepared")
      << 3 << "testend play end" << step2Buttons << gap << s1 << "1 1"
      << "2" << true << 2;
  QTest::newRow("song 2 after the gap")
      << 3 << "testend play end tick" << step2Buttons << s2 << s2 << "1 1 2"
      << "2" << false << 2;
  QTest::newRow("skip during a song starts the gap")
      << 3 << "testend play next" << step2Buttons << gap << s1 << "1 1"
      << "2" << true << 2;
  QTest::newRow("skip during a gap skips the next song")
      << 3 << "testend play end next" << step2Buttons << gap << s1 << "1 1"
      << "2 3" << true << 3;
  QTest::newRow("the song after the skipped one plays at the tick")
      << 3 << "testend play end next tick" << step2Buttons << s3 << s3 << "1 1 3"
      << "2 3" << false << 3;
  QTest::newRow("end of the last song closes")
      << 3 << "testend play end tick end tick end" << closed << "" << s3 << "1 1 2 3"
      << "2 3" << false << 4;
  QTest::newRow("skip on the last song closes")
      << 3 << "testend play end tick end tick next" << closed << "" << s3 << "1 1 2 3"
      << "2 3" << false << 4;
  QTest::newRow("skip in the gap before the last song closes")
      << 3 << "testend play end tick end next" << closed << "" << s2 << "1 1 2"
      << "2 3" << false << 4;
  QTest::newRow("quit in Step 1") << 3 << "quit" << closed << s1 << s1 << "1"
                                  << "" << false << 1;
  QTest::newRow("quit between the steps") << 3 << "testend quit" << closed << step1 << step1 << "1"
                                          << "" << false << 1;
  QTest::newRow("one song: Step 1 and Step 2 play it, then the window closes without a gap")
      << 1 << "end testend play end" << closed << "" << QStringLiteral("01/01 : song1  :再生中")
      << "1 1"
      << "" << false << 3;
  QTest::newRow("unplayable song in Step 1 stays in Step 1")
      << 3 << "fail" << step1Buttons << QStringLiteral("再生できません: song1.mp3") << s1 << "1"
      << "" << false << 2;
  QTest::newRow("unplayable song in Step 2 moves on to the gap")
      << 3 << "testend play end tick fail" << step2Buttons
      << QStringLiteral("再生できません: song2.mp3  曲間:無音中") << s2 << "1 1 2"
      << "2 3" << true << 3;
  QTest::newRow("after an unplayable song the next one plays")
      << 3 << "testend play end tick fail tick" << step2Buttons << s3 << s3 << "1 1 2 3"
      << "2 3" << false << 3;
  QTest::newRow("unplayable last song ends the run")
      << 2 << "testend play end tick fail" << closed << ""
      << QStringLiteral("02/02 : song2  :再生中") << "1 1 2"
      << "2" << false << 3;
}

void PlayFormTest::states() {
  QFETCH(int, songs);
  QFETCH(QString, actions);
  QFETCH(QString, enabled);
  QFETCH(QString, message);
  QFETCH(QString, title);
  QFETCH(QString, played);
  QFETCH(QString, prepared);
  QFETCH(bool, gap);
  QFETCH(int, settings);

  Run run(songs);
  QVERIFY(run.open());
  for (const auto& action : Words(actions)) {
    QVERIFY2(run.form, ("window gone before " + action).c_str());
    run.act(action);
  }
  QVERIFY(run.form);
  if (enabled == QStringLiteral("closed")) {
    QVERIFY(!run.form->isVisible());
    QCOMPARE(run.main.showCount, 1);
    QCOMPARE(run.main.closeCount, 0);
    QCOMPARE(FromUtf8(run.player.fileName()), QString());
  } else {
    QVERIFY(run.form->isVisible());
    QCOMPARE(run.enabledButtons(), enabled);
    QCOMPARE(run.main.showCount, 0);
    QCOMPARE(run.message(), message);
  }
  QCOMPARE(run.form->windowTitle(), title);
  QCOMPARE(run.played(), played);
  QCOMPARE(run.prepared(), prepared);
  QCOMPARE(run.timer.isActive(), gap);
  for (int interval : run.timer.starts) QCOMPARE(interval, 5000);
  QCOMPARE(run.player.settingsApplied, settings);
}

void PlayFormTest::closeBox_data() {
  QTest::addColumn<bool>("mainVisible");
  QTest::addColumn<int>("closeMainCalls");
  QTest::newRow("main window hidden: the program ends") << false << 1;
  QTest::newRow("main window visible: it stays") << true << 0;
}

void PlayFormTest::closeBox() {
  QFETCH(bool, mainVisible);
  QFETCH(int, closeMainCalls);
  Run run(3);
  QVERIFY(run.open());
  run.act("testend");
  run.act("play");
  run.main.visible = mainVisible;
  run.act("closebox");
  QCOMPARE(run.main.closeCount, closeMainCalls);
  QCOMPARE(run.main.showCount, 0);
  QCOMPARE(FromUtf8(run.player.fileName()), QString());
  // A second close (the main window's unload closing this one) does nothing more.
  run.form->close();
  QCOMPARE(run.main.closeCount, closeMainCalls);
}

void PlayFormTest::quitDuringGapLeavesNoTimer() {
  Run run(3);
  QVERIFY(run.open());
  for (const char* a : {"testend", "play", "end"}) run.act(a);
  QVERIFY(run.timer.isActive());
  run.act("quit");
  QVERIFY(!run.timer.isActive());
  run.timer.fire();
  delete run.form.data();
  // The window has let go of the timer and the player.
  QVERIFY(!run.timer.onTimeout);
  QVERIFY(!run.player.onEndOfStream);
  QCOMPARE(run.played(), QStringLiteral("1 1"));
}

void PlayFormTest::noSoundOutput() {
  Run run(3);
  QVERIFY(run.open());
  run.player.noSoundOutput();
  QCOMPARE(run.desktop.messages.size(), std::size_t{2});
  const auto& box = run.desktop.lastMessage();
  QCOMPARE(FromUtf8(box.text), QStringLiteral("サウンド出力を開けません。録音できません。"));
  QCOMPARE(box.icon, MsgIcon::Error);
  QCOMPARE(box.buttons, MsgButtons::Ok);
  // Nothing is recorded silently: back to the play list.
  QVERIFY(!run.form->isVisible());
  QCOMPARE(run.main.showCount, 1);
  QCOMPARE(run.main.closeCount, 0);
  QCOMPARE(FromUtf8(run.player.fileName()), QString());
  // Told once, however often the player says so.
  run.player.noSoundOutput();
  QCOMPARE(run.desktop.messages.size(), std::size_t{2});
}

void PlayFormTest::missingDeviceEndsTheRunBeforeItStarts() {
  Run run(2);
  run.player.missing = "pulse/usb-interface";
  run.form->open();
  QTRY_VERIFY(!run.form->isVisible());
  QCOMPARE(run.desktop.messages.size(), std::size_t{1});
  const auto& box = run.desktop.messages[0];
  QCOMPARE(FromUtf8(box.text),
           QStringLiteral("出力デバイス「pulse/usb-interface」が見つかりません。録音できません。"));
  QCOMPARE(box.icon, MsgIcon::Error);
  // Nothing was played anywhere else; back to the play list.
  QCOMPARE(run.played(), QString());
  QCOMPARE(run.main.showCount, 1);
  QCOMPARE(run.main.closeCount, 0);
}

// The player's device goes while the window plays: at the volume test, in a
// song of Step 2, or in the gap after one.
void PlayFormTest::deviceThatGoesEndsTheRun_data() {
  QTest::addColumn<QString>("actions");  // run.act() in turn, "|"-separated
  QTest::newRow("volume test") << "";
  QTest::newRow("a song") << "testend|play";
  QTest::newRow("the gap") << "testend|play|end";
}
void PlayFormTest::deviceThatGoesEndsTheRun() {
  QFETCH(QString, actions);
  Run run(3);
  QVERIFY(run.open());
  if (!actions.isEmpty()) {
    for (const QString& action : actions.split(QLatin1Char('|'))) run.act(action.toStdString());
  }
  run.player.deviceMissing("pulse/usb-interface");
  QCOMPARE(run.desktop.messages.size(), std::size_t{2});
  const auto& box = run.desktop.lastMessage();
  QCOMPARE(FromUtf8(box.text),
           QStringLiteral("出力デバイス「pulse/usb-interface」が見つかりません。録音できません。"));
  QCOMPARE(box.icon, MsgIcon::Error);
  // Stopped, with no gap left to end in a next song; back to the play list.
  QCOMPARE(FromUtf8(run.player.fileName()), QString());
  QVERIFY(!run.timer.isActive());
  QVERIFY(!run.form->isVisible());
  QCOMPARE(run.main.showCount, 1);
  // Told once.
  run.player.deviceMissing("pulse/usb-interface");
  run.player.noSoundOutput();
  QCOMPARE(run.desktop.messages.size(), std::size_t{2});
}

void PlayFormTest::outputIsShown() {
  Run run(1);
  run.player.output = "USB Audio  48 kHz";
  run.form->open();
  QTRY_COMPARE(run.desktop.messages.size(), std::size_t{1});
  auto* label = run.form->findChild<QLabel*>(QStringLiteral("OutputLabel"));
  QCOMPARE(label->text(), QStringLiteral("出力: USB Audio  48 kHz"));
  QVERIFY(!label->isHidden());
  // The song's description replaces it in MessageArea; the label stays.
  QCOMPARE(run.message(), QStringLiteral("01/01 : song1  :再生中"));
}

void PlayFormTest::gapTimerWaitsAsLongAsThePlayersSilence() {
  Run run(2);
  run.player.gap = 1234;
  QVERIFY(run.open());
  for (const char* a : {"testend", "play", "end"}) run.act(a);
  QCOMPARE(run.timer.starts, std::vector<int>{1234});
}

void PlayFormTest::description_data() {
  QTest::addColumn<int>("number");
  QTest::addColumn<int>("count");
  QTest::addColumn<QString>("name");
  QTest::addColumn<QByteArray>("bytes");  // empty: no file at all
  QTest::addColumn<QString>("expected");

  QTest::newRow("first of five, with a tag")
      << 0 << 5 << "a.mp3" << QByteArray::fromStdString(Tagged("Title", "Artist"))
      << QStringLiteral("01/05 : Artist - Title  :再生中");
  QTest::newRow("no tag: the bare file name") << 0 << 5 << "My Song.mp3" << QByteArray(400, 'x')
                                              << QStringLiteral("01/05 : My Song  :再生中");
  QTest::newRow("empty artist and title keep the dash")
      << 2 << 5 << "b.mp3" << QByteArray::fromStdString(Tagged("", ""))
      << QStringLiteral("03/05 :  -   :再生中");
  QTest::newRow("two-digit numbers are not padded further")
      << 9 << 12 << "c.mp3" << QByteArray::fromStdString(Tagged("T", "A"))
      << QStringLiteral("10/12 : A - T  :再生中");
  QTest::newRow("last of 99") << 98 << 99 << "d.wav" << QByteArray(10, 'x')
                              << QStringLiteral("99/99 : d  :再生中");
  QTest::newRow("Shift-JIS tag") << 0 << 2 << "e.mp3"
                                 << QByteArray::fromStdString(Tagged(
                                        "\x83\x5e\x83\x43\x83\x67\x83\x8b", "\x89\xcc\x8e\xe8"))
                                 << QStringLiteral("01/02 : 歌手 - タイトル  :再生中");
  QTest::newRow("missing file: its base name")
      << 0 << 1 << "gone.mp3" << QByteArray() << QStringLiteral("01/01 : gone  :再生中");
}

void PlayFormTest::description() {
  QFETCH(int, number);
  QFETCH(int, count);
  QFETCH(QString, name);
  QFETCH(QByteArray, bytes);
  QFETCH(QString, expected);
  TempDir dir;
  const std::string path = bytes.isEmpty() ? dir / name.toStdString()
                                           : dir.write(name.toStdString(), bytes.toStdString());
  ID3Tag tag;
  QCOMPARE(FromUtf8(PlayForm::Describe(number, count, path, tag, RealFileSystem())), expected);
}

void PlayFormTest::descriptionReadsThroughTheGivenFileSystem() {
  TempDir dir;
  const std::string path = dir.write("a.mp3", Tagged("Title", "Artist"));
  FaultyFileSystem files;
  files.failNext(FaultyFileSystem::Op::ReadTail);
  ID3Tag tag;
  QCOMPARE(FromUtf8(PlayForm::Describe(0, 1, path, tag, files)),
           QStringLiteral("01/01 : a  :再生中"));
  QCOMPARE(FromUtf8(PlayForm::Describe(0, 1, path, tag, files)),
           QStringLiteral("01/01 : Artist - Title  :再生中"));
}

void PlayFormTest::taggedSongInTheWindow() {
  Run run(2);
  run.dir.write("song1.mp3", Tagged("First", "Band"));
  QVERIFY(run.open());
  QCOMPARE(run.form->windowTitle(), QStringLiteral("01/02 : Band - First  :再生中"));
  QCOMPARE(run.message(), run.form->windowTitle());
}

// ID3v1 keeps its place; the tags TagLib reads come in only where the file
// name stood.
void PlayFormTest::withoutID3v1TheOtherTagsNameTheSong() {
  Run run(1);
  sorvel::testing::FakeSongTags tags;
  struct Row {
    const char* file;
    std::string bytes;
    std::optional<sorvel::SongTags> tags;
    const char* name;
  };
  const Row rows[] = {
      {"v1.mp3", Tagged("Title", "Artist"), sorvel::SongTags{"Other", "Singer", "", 0, 0},
       "Artist - Title"},
      {"v2.mp3", std::string(400, 'x'), sorvel::SongTags{"Other", "Singer", "", 0, 0},
       "Singer - Other"},
      {"title.flac", std::string(400, 'x'), sorvel::SongTags{"Other", "", "Album", 1, 1}, "Other"},
      {"album.flac", std::string(400, 'x'), sorvel::SongTags{"", "", "Album", 1, 1}, "album"},
      {"unreadable.mp3", std::string(400, 'x'), std::nullopt, "unreadable"},
  };
  ID3Tag tag;
  for (const Row& row : rows) {
    const std::string path = run.dir.write(row.file, row.bytes);
    if (row.tags) tags.set(path, *row.tags);
    QCOMPARE(FromUtf8(PlayForm::SongName(path, tag, RealFileSystem(), &tags)), FromUtf8(row.name));
  }
  // The window asks the main window for them.
  run.main.tags = &tags;
  tags.set(run.paths[0], sorvel::SongTags{"First", "Band", "", 0, 0});
  QVERIFY(run.open());
  QCOMPARE(run.form->windowTitle(), QStringLiteral("01/01 : Band - First  :再生中"));
}

void PlayFormTest::captionsAreWholeAndReadable() {
  // In the face the program sets: its Japanese lines are taller than the default's.
  const QFont before = QApplication::font();
  QApplication::setFont(sorvel::ui::GothicFont(9));
  const auto restore = qScopeGuard([&] { QApplication::setFont(before); });
  Run run(1);
  QVERIFY(run.open());
  for (const char* name : {"btnTestEnd", "btnPlay", "btnNextSong", "btnQuit"}) {
    const QPushButton* button = run.button(name);
    QVERIFY2(button->font().pointSizeF() >= 8, name);
    QVERIFY2(!button->text().contains(QChar(0x2026)), name);
  }
  QCOMPARE(run.button("btnTestEnd")->text(), QStringLiteral("Step 1\n　音量調整を\n　終了する"));
}

void PlayFormTest::frameHoldsItsButtons() {
  const QFont before = QApplication::font();
  QApplication::setFont(sorvel::ui::GothicFont(9));
  const auto restore = qScopeGuard([&] { QApplication::setFont(before); });
  Run run(1);
  QVERIFY(run.open());
  auto* frame = run.form->findChild<QGroupBox*>(QStringLiteral("fraControl"));
  QStyleOptionGroupBox option;
  option.initFrom(frame);
  option.text = frame->title();
  option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
  const QRect line =
      frame->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, frame);
  const QRect caption =
      frame->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, frame);
  // The caption on the frame's top line, the buttons wholly inside it.
  QVERIFY(caption.top() < line.top() && line.top() < caption.bottom());
  for (const char* name : {"btnNextSong", "btnQuit"}) {
    const QRect button = run.button(name)->geometry();
    QVERIFY2(line.adjusted(1, 1, -1, -1).contains(button), name);
  }
}

void PlayFormTest::sizeComesBackAfterRestore() {
  Run run(1);
  QVERIFY(run.open());
  const QSize fixed = sorvel::ui::TwipsSize(6255, 4665);
  QCOMPARE(run.form->size(), fixed);
  run.form->showMinimized();
  run.form->showNormal();
  QTRY_COMPARE(run.form->size(), fixed);
  run.form->resize(fixed / 2);
  QCOMPARE(run.form->size(), fixed);
  QVERIFY(!(run.form->windowFlags() & Qt::WindowMaximizeButtonHint));
}

void PlayFormTest::positionControlsWorkThePlayer() {
  Run run(1);
  QVERIFY(run.open());
  run.player.durationSeconds = 200;
  run.player.positionSeconds = 65;
  run.player.onStatusChanged();
  auto* controls = run.form->findChild<QWidget*>(QStringLiteral("MediaPlayer"));
  QCOMPARE(controls->toolTip(), QStringLiteral("再生位置などの調整が行えます。注意してください"));
  auto* label = controls->findChild<QLabel*>(QStringLiteral("PositionLabel"));
  QCOMPARE(label->text(), QStringLiteral("1:05 / 3:20"));
  auto* pause = controls->findChild<QToolButton*>(QStringLiteral("PauseButton"));
  QTest::mouseClick(pause, Qt::LeftButton);
  QVERIFY(run.player.paused);
  QTest::mouseClick(pause, Qt::LeftButton);
  QVERIFY(!run.player.paused);
  auto* slider = controls->findChild<QSlider*>(QStringLiteral("PositionSlider"));
  slider->setSliderDown(true);
  slider->setValue(1200);
  slider->setSliderDown(false);
  QCOMPARE(run.player.seeks, std::vector<double>{120.0});

  // Without a song there is nothing to work.
  run.player.durationSeconds = 0;
  run.player.onStatusChanged();
  QVERIFY(!pause->isEnabled());
  QCOMPARE(label->text(), QStringLiteral("-:-- / -:--"));
}

// The real player and timer behind the launcher; a missing song gives the same
// answer with or without a sound output on the test machine.
void PlayFormTest::launcherOpensTheWindowWithTheRealPlayer() {
  TempDir dir;
  FakeDesktop desktop;
  FakeMain main;
  main.setSongs({dir / "gone.mp3"});
  QWidget mainWindow;  // the owner of the boxes before the recording window came
  desktop.owner = sorvel::ui::AsDialogOwner(&mainWindow);
  auto launcher = sorvel::dubbing::MakeRecordingLauncher(desktop, RealFileSystem());
  launcher->open(main);
  QPointer<PlayForm> form;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (auto* f = qobject_cast<PlayForm*>(w)) form = f;
  }
  QVERIFY(form);
  // While it is open, the boxes are the recording window's.
  QCOMPARE(desktop.owner, sorvel::ui::AsDialogOwner(form.data()));
  QVERIFY(desktop.messages.empty());  // open() returned before the load
  auto* message = form->findChild<QLineEdit*>(QStringLiteral("MessageArea"));
  QTRY_COMPARE(message->text(), QStringLiteral("再生できません: gone.mp3"));
  QCOMPARE(FromUtf8(desktop.messages.at(0).text), QStringLiteral("音量調整を開始します。"));
  QCOMPARE(form->windowTitle(), QStringLiteral("01/01 : gone  :再生中"));
  QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("btnQuit")), Qt::LeftButton);
  QCOMPARE(main.showCount, 1);
  QTRY_VERIFY(!form);  // gone with its player and timer
  QCOMPARE(desktop.owner, sorvel::ui::AsDialogOwner(&mainWindow));
}

// A loaded list may name anything; only existing local files reach the
// player. Anything else is reported as an unplayable song is, at once, and
// the run goes on: in Step 2 the gap to the next song starts.
void PlayFormTest::entriesThatAreNoLocalFiles_data() {
  QTest::addColumn<QString>("kind");
  QTest::addColumn<QString>("shown");  // the name in the message
  QTest::newRow("folder") << "folder"
                          << "album";
  QTest::newRow("device") << "/dev/zero"
                          << "zero";
  QTest::newRow("FIFO") << "fifo"
                        << "pipe.mp3";
  QTest::newRow("relative path") << "relative"
                                 << "song2.mp3";
  QTest::newRow("web address") << "http://127.0.0.1:9/song.mp3"
                               << "song.mp3";
  QTest::newRow("player's own source") << "av://lavfi:sine=d=5"
                                       << "lavfi:sine=d=5";
  QTest::newRow("missing file") << "gone"
                                << "gone.mp3";
}

void PlayFormTest::entriesThatAreNoLocalFiles() {
  QFETCH(QString, kind);
  QFETCH(QString, shown);
  Run run(3);
  std::string bad = kind.toStdString();
  if (kind == QStringLiteral("folder")) {
    bad = run.dir.mkdir("album");
    run.dir.write("album/inside.mp3", std::string(500, 'x'));
  } else if (kind == QStringLiteral("fifo")) {
    bad = run.dir / "pipe.mp3";
    QVERIFY(::mkfifo(bad.c_str(), 0600) == 0);
  } else if (kind == QStringLiteral("relative")) {
    bad = "song2.mp3";  // it lies in the run's folder, but not in the process's
  } else if (kind == QStringLiteral("gone")) {
    bad = run.dir / "gone.mp3";
  }

  // Step 1 with it as the first song: nothing starts, the window waits.
  {
    Run first(2);
    first.paths[0] = bad;
    first.main.setSongs(first.paths);
    first.form->open();
    QTRY_COMPARE(first.message(), QStringLiteral("再生できません: ") + shown);
    QVERIFY(first.player.started().empty());
    QCOMPARE(first.enabledButtons(), QStringLiteral("btnTestEnd btnQuit"));
  }

  // Step 2 with it as the second song: never prepared nor started; the gap
  // to the third song runs at once.
  run.paths[1] = bad;
  run.main.setSongs(run.paths);
  QVERIFY(run.open());
  for (const char* action : {"testend", "play", "end"}) run.act(action);
  QCOMPARE(run.prepared(), QString());
  run.act("tick");
  QCOMPARE(run.message(), QStringLiteral("再生できません: ") + shown + QStringLiteral("  ") +
                              QStringLiteral("曲間:無音中"));
  QVERIFY(run.timer.isActive());
  QCOMPARE(run.prepared(), QStringLiteral("3"));
  run.act("tick");
  QCOMPARE(run.played(), QStringLiteral("1 1 3"));
  for (const std::string& file : run.player.started()) QVERIFY(file != bad);
  QCOMPARE(run.form->windowTitle(), QStringLiteral("03/03 : song3  :再生中"));
}

QTEST_MAIN(PlayFormTest)
#include "playform_test.moc"
