// The recording window over songs joined to the next and gaps of the list's
// length: what it asks of the player, the track marks it calls out, the pause,
// and a new take from a later song.
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include "desktop/playlistview.h"
#include "dubbing/recording/playform.h"
#include "dubbing/recording/tests/formrun.h"

using namespace sorvel::testing;

namespace {

// A run over untagged songs song1.mp3 ... of 60 s each, joined as `joins`
// says, with a gap of 2000 ms.
struct Run : FormRun<> {
  Run(int count, std::vector<bool> joins, const char* medium = "none") {
    addSongs(count);
    for (int i = 1; i <= count; ++i) main.run.songs.push_back({60000, "song" + std::to_string(i)});
    main.run.medium = &sorvel::medium::MediumByKey(medium);
    main.links = {2000, std::move(joins)};
    player.gap = 2000;  // as the launcher makes it: the list's
    makeForm();
    useClock();
  }

  sorvel::ui::PlayListView* list() const {
    return form->findChild<sorvel::ui::PlayListView*>(QStringLiteral("PlayListClone"));
  }
  // The player at `seconds` into the current song of 10 s.
  void at(double seconds) {
    player.durationSeconds = 10;
    player.positionSeconds = seconds;
    if (player.onStatusChanged) player.onStatusChanged();
  }
  // Right-click on `row` of the list and "この曲から録音する".
  bool recordFrom(int row) {
    QListView* view = list()->listView();
    const QRect place = view->visualRect(view->model()->index(row, 0));
    emit view->customContextMenuRequested(place.center());
    auto* menu = form->findChild<QMenu*>(QStringLiteral("ListMenu"));
    if (!menu || menu->actions().size() != 1 ||
        menu->actions()[0]->text() != QStringLiteral("この曲から録音する")) {
      return false;
    }
    menu->actions()[0]->trigger();
    menu->close();
    return true;
  }
};

}  // namespace

class TakesTest : public QObject {
  Q_OBJECT

 private slots:
  void joinsAndGaps_data();
  void joinsAndGaps();
  void trackMarkCountdown();
  void noCountdownBeforeAGap();
  void pauseSaysToPauseTheRecorder();
  void currentSongIsChosenInTheList();
  void newTakeFromALaterSong();
  void newTakeDuringStep2StopsTheRun();
  void tapeSidesFromTheChosenSong();
  void turnThatCutsAJoinedPieceGivesSideBItsLeader();
};

// Each row: the joins, the song Step 2 starts at (1: the first), a song that
// is gone (0: none), and what the player and the gap timer were asked, song
// by song to the run's end.
void TakesTest::joinsAndGaps_data() {
  QTest::addColumn<std::vector<bool>>("joins");
  QTest::addColumn<int>("from");
  QTest::addColumn<int>("gone");
  QTest::addColumn<QString>("played");
  QTest::addColumn<QString>("prepared");
  QTest::addColumn<std::vector<int>>("gapsSet");  // beside every song set
  QTest::addColumn<std::vector<int>>("timers");
  QTest::newRow("no joins") << std::vector<bool>{} << 1 << 0 << "1 1 2 3 4"
                            << "2 3 4" << std::vector<int>{2000, 2000, 2000, 2000, 2000}
                            << std::vector<int>{2000, 2000, 2000};
  // 1+2 one piece, 3+4 another: the joined next is prepared with the song,
  // no timer runs across a join.
  QTest::newRow("two pieces") << std::vector<bool>{true, false, true} << 1 << 0 << "1 1 2 3 4"
                              << "2 3 4" << std::vector<int>{2000, 0, 2000, 0, 2000}
                              << std::vector<int>{2000};
  QTest::newRow("a stale flag on the last song is no join")
      << std::vector<bool>{false, false, false, true} << 1 << 0 << "1 1 2 3 4"
      << "2 3 4" << std::vector<int>{2000, 2000, 2000, 2000, 2000}
      << std::vector<int>{2000, 2000, 2000};
  QTest::newRow("from song 3, joined to 4")
      << std::vector<bool>{true, false, true} << 3 << 0 << "1 3 4"
      << "4" << std::vector<int>{2000, 0, 2000} << std::vector<int>{};
  QTest::newRow("from song 2, the first of the piece it is in")
      << std::vector<bool>{true, true, true} << 2 << 0 << "1 2 3 4"
      << "3 4" << std::vector<int>{2000, 0, 0, 2000} << std::vector<int>{};
  // Song 2, joined from song 1, is gone: nothing follows song 1 in the
  // player's stream, so song 3 is not lined up behind a silence that is not
  // there (it would follow at once); it starts when the gap's timer is over.
  QTest::newRow("the song joined to is gone: the whole gap before the next")
      << std::vector<bool>{true} << 1 << 2 << "1 1 3 4"
      << "4" << std::vector<int>{2000, 0, 2000, 2000} << std::vector<int>{2000, 2000};
}

void TakesTest::joinsAndGaps() {
  QFETCH(std::vector<bool>, joins);
  QFETCH(int, from);
  QFETCH(int, gone);
  Run run(4, joins);
  if (gone > 0) {
    run.paths[gone - 1] = run.dir / "gone.mp3";
    run.main.setSongs(run.paths);
  }
  QVERIFY(run.open());
  run.player.endOfStream();  // the level test's song
  if (from > 1) QVERIFY(run.recordFrom(from - 1));
  run.step2();
  // Every song to its end; a gap, where one runs, to its end.
  for (int guard = 0; guard < 20 && !run.form.isNull() && run.main.showCount == 0; ++guard) {
    if (run.timer.isActive()) {
      run.timer.fire();
    } else {
      run.player.endOfStream();
    }
  }
  QCOMPARE(run.main.showCount, 1);
  QTEST(run.numbers(run.player.started()), "played");
  QTEST(run.numbers(run.player.preparedFiles), "prepared");
  std::vector<int> gapsSet;
  for (std::size_t i = 0; i < run.player.fileNames.size(); ++i) {
    if (!run.player.fileNames[i].empty()) gapsSet.push_back(run.player.setGaps[i]);
  }
  QTEST(gapsSet, "gapsSet");
  QTEST(run.timer.starts, "timers");
}

void TakesTest::trackMarkCountdown() {
  Run run(3, {true});
  QVERIFY(run.open());
  run.player.endOfStream();
  run.step2();
  const QString song1 = QStringLiteral("01/03 : song1  :再生中");
  run.at(6.9);
  QCOMPARE(run.message(), song1);
  const std::pair<double, const char*> countdown[] = {
      {7.0, "トラックマーク 3"},  {7.5, "トラックマーク 3"}, {8.0, "トラックマーク 2"},
      {8.99, "トラックマーク 2"}, {9.0, "トラックマーク 1"}, {9.9, "トラックマーク 1"}};
  for (const auto& [seconds, text] : countdown) {
    run.at(seconds);
    QCOMPARE(run.message(), QString::fromUtf8(text));
  }
  QCOMPARE(run.form->windowTitle(), song1);  // the title keeps the song
  // The first sample of song 2 is heard.
  run.now = 50000;
  run.player.endOfStream();
  QCOMPARE(run.message(), QStringLiteral("トラックマーク: 今"));
  QCOMPARE(run.form->windowTitle(), QStringLiteral("02/03 : song2  :再生中"));
  run.now = 51999;
  run.at(1.999);
  QCOMPARE(run.message(), QStringLiteral("トラックマーク: 今"));
  run.now = 52000;
  run.at(2.0);
  QCOMPARE(run.message(), QStringLiteral("02/03 : song2  :再生中"));
}

void TakesTest::noCountdownBeforeAGap() {
  // Song 2 is followed by a gap (the recorder marks it), song 3 is the last.
  Run run(3, {true});
  QVERIFY(run.open());
  run.player.endOfStream();
  run.step2();
  run.player.endOfStream();
  run.now = 10000;
  run.at(9.5);
  QCOMPARE(run.message(), QStringLiteral("02/03 : song2  :再生中"));
  run.player.endOfStream();
  QCOMPARE(run.message(), QStringLiteral("曲間:無音中"));
  run.timer.fire();
  run.at(9.5);
  QCOMPARE(run.message(), QStringLiteral("03/03 : song3  :再生中"));
}

void TakesTest::pauseSaysToPauseTheRecorder() {
  Run run(2, {});
  QVERIFY(run.open());
  run.player.endOfStream();
  run.step2();
  run.player.setPaused(true);
  QCOMPARE(run.message(), QStringLiteral("一時停止中: 録音機も一時停止してください"));
  QCOMPARE(run.form->windowTitle(), QStringLiteral("01/02 : song1  :一時停止中"));
  run.player.setPaused(false);
  QCOMPARE(run.message(), QStringLiteral("01/02 : song1  :再生中"));
  QCOMPARE(run.form->windowTitle(), QStringLiteral("01/02 : song1  :再生中"));
}

void TakesTest::currentSongIsChosenInTheList() {
  Run run(3, {true});
  QVERIFY(run.open());
  run.player.endOfStream();
  run.step2();
  QCOMPARE(run.list()->playList().selected(), 0);
  run.player.endOfStream();  // joined: song 2 at once
  QCOMPARE(run.list()->playList().selected(), 1);
  run.player.endOfStream();
  run.timer.fire();
  QCOMPARE(run.list()->playList().selected(), 2);
}

void TakesTest::newTakeFromALaterSong() {
  Run run(4, {});
  QVERIFY(run.open());
  QVERIFY(run.recordFrom(2));  // during the level test
  QCOMPARE(run.message(), QStringLiteral("03 曲目から録音します"));
  run.player.endOfStream();
  run.click("btnTestEnd");
  QVERIFY(run.recordFrom(2));
  QCOMPARE(run.message(), QStringLiteral("03 曲目から録音します"));
  run.click("btnPlay");
  QCOMPARE(run.numbers(run.player.started()), QStringLiteral("1 3"));
  QCOMPARE(run.form->windowTitle(), QStringLiteral("03/04 : song3  :再生中"));
  // Songs 3 and 4 and the gap between: 2:02 in all.
  QCOMPARE(run.progress()->format(), QStringLiteral("経過 0:00 / 残り 2:02"));
}

void TakesTest::newTakeDuringStep2StopsTheRun() {
  Run run(4, {});
  QVERIFY(run.open());
  run.player.endOfStream();
  run.step2();
  run.player.endOfStream();
  QVERIFY(run.timer.isActive());
  QVERIFY(run.recordFrom(1));
  QVERIFY(!run.timer.isActive());
  QCOMPARE(run.player.fileName(), std::string());
  QCOMPARE(run.message(), QStringLiteral("02 曲目から録音します"));
  QVERIFY(run.form->findChild<QPushButton*>(QStringLiteral("btnPlay"))->isEnabled());
  run.click("btnPlay");
  QCOMPARE(run.numbers(run.player.started()), QStringLiteral("1 1 2"));
}

void TakesTest::tapeSidesFromTheChosenSong() {
  // 23 minutes a side: from song 1, songs of 10 minutes put 3 on side A... from
  // song 3, side A holds songs 3-4 and side B starts at song 5.
  Run run(6, {}, "c46");
  for (auto& song : run.main.run.songs) song.lengthMs = 600000;
  QVERIFY(run.open());
  run.player.endOfStream();
  QVERIFY(run.recordFrom(2));
  run.click("btnTestEnd");
  QCOMPARE(run.message(), QStringLiteral("A面 2曲 20:02 / B面 2曲 20:04"));
  run.click("btnPlay");
  run.desktop.messageAnswers.push_back(sorvel::MsgResult::Ok);
  run.player.endOfStream();  // song 3
  run.timer.fire();
  run.player.endOfStream();  // song 4: side A is full
  QCOMPARE(run.desktop.messages.size(), std::size_t{2});
  QCOMPARE(run.numbers(run.player.started()), QStringLiteral("1 3 4"));
}

void TakesTest::turnThatCutsAJoinedPieceGivesSideBItsLeader() {
  // Three joined songs of 10 minutes are longer than a side of 23: the turn
  // cuts them after song 2, and song 3 starts side B after a leader.
  Run run(3, {true, true}, "c46");
  for (auto& song : run.main.run.songs) song.lengthMs = 600000;
  QVERIFY(run.open());
  run.player.endOfStream();
  run.step2();
  run.desktop.messageAnswers.push_back(sorvel::MsgResult::Ok);
  run.player.endOfStream();  // song 1 into song 2
  QCOMPARE(run.numbers(run.player.started()), QStringLiteral("1 1 2"));
  run.player.endOfStream();  // song 2: side A is full
  QCOMPARE(run.desktop.messages.size(), std::size_t{2});
  QCOMPARE(run.timer.starts, std::vector<int>{2000});
  QCOMPARE(run.player.fileName(), std::string());
  run.timer.fire();
  QCOMPARE(run.numbers(run.player.started()), QStringLiteral("1 1 2 3"));
}

QTEST_MAIN(TakesTest)
#include "takes_test.moc"
