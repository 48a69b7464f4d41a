#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <limits>

#include "desktop/qtext.h"
#include "desktop/twips.h"
#include "dubbing/recording/levelmeter.h"
#include "dubbing/recording/playform.h"
#include "dubbing/recording/tests/formrun.h"
#include "tests/support/fakeloudnessscanner.h"

// The recording window with the loudness options: the level test on the
// loudest stretch, the wait for the scan, and the songs evened out.
using namespace sorvel;
using namespace sorvel::testing;
using loudness::LevelTest;

namespace {

using sorvel::ui::FromUtf8;

loudness::Loudness Song(double integrated, double truePeak, double loudestStart, double duration,
                        double loudest) {
  return {true, integrated, truePeak, loudestStart, duration, loudest};
}

// Three untagged songs one.mp3, two.mp3, three.mp3.
struct Run : FormRun<> {
  FakeLoudnessScanner scanner;

  Run(LevelTest levelTest, bool normalize) {
    for (const char* name : {"one.mp3", "two.mp3", "three.mp3"}) addSong(name);
    main.options = {levelTest, normalize, &scanner};
    makeForm();
  }
  ~Run() { delete form.data(); }  // before the scanner it uses

  void measureAll() {
    // The loudest stretch as played: -13.6, -12 and -16 LUFS evened out,
    // -16, -3 and -20 as they are.
    scanner.finish(paths[0], Song(-20.4, -8, 12, 200, -16));  // +2.4 dB
    scanner.finish(paths[1], Song(-9, -0.3, 75.5, 240, -3));  // -9.0 dB
    scanner.finish(paths[2], Song(-24, -5, 3, 180, -20));     // +4.0 dB, held by its peak
  }
  // Opens the window and waits until its load (after the message box) ran.
  bool open() {
    form->open();
    return QTest::qWaitFor([this] { return !desktop.messages.empty(); });
  }
};

}  // namespace

class TestLoudnessRun : public QObject {
  Q_OBJECT

 private slots:
  void loudestStretchLoops() {
    Run run(LevelTest::Loudest, false);
    run.measureAll();
    QVERIFY(run.open());
    QCOMPARE(run.player.loops.size(), std::size_t(1));
    QVERIFY((run.player.loops[0] == FakePlayer::Loop{run.paths[1], 75.5, 10}));
    QVERIFY(run.player.started().empty());
    QCOMPARE(run.message(), QStringLiteral("音量調整: two (1:15〜)"));
    QCOMPARE(run.form->windowTitle(), run.message());
    QVERIFY(run.player.gains.empty());

    // Step 1 ends as it always does, and Step 2 starts with the first song.
    run.click("btnTestEnd");
    QCOMPARE(FromUtf8(run.player.fileName()), QString());
    run.click("btnPlay");
    QCOMPARE(run.player.started(), std::vector<std::string>{run.paths[0]});
    QCOMPARE(run.message(), QStringLiteral("01/03 : one  :再生中"));
  }

  void firstSongByDefaultEvenWithResults() {
    Run run(LevelTest::First, false);
    run.measureAll();
    QVERIFY(run.open());
    QVERIFY(run.player.loops.empty());
    QCOMPARE(run.player.started(), std::vector<std::string>{run.paths[0]});
    QCOMPARE(run.message(), QStringLiteral("01/03 : one  :再生中"));
  }

  void nothingDecodableFallsBackToTheFirstSong() {
    Run run(LevelTest::Loudest, false);
    for (const auto& path : run.paths) run.scanner.finish(path, loudness::Undecodable());
    QVERIFY(run.open());
    QVERIFY(run.player.loops.empty());
    QCOMPARE(run.player.started(), std::vector<std::string>{run.paths[0]});
  }

  void stepOneWaitsForTheScan() {
    Run run(LevelTest::Loudest, false);
    run.scanner.finish(run.paths[2], Song(-24, -5, 3, 180, -20));
    QVERIFY(run.open());
    QCOMPARE(run.message(), QStringLiteral("測定中 1/3"));
    QVERIFY(run.player.loops.empty());
    QVERIFY(run.player.started().empty());

    run.scanner.finish(run.paths[0], Song(-20.4, -8, 12, 200, -16));
    QCOMPARE(run.message(), QStringLiteral("測定中 2/3"));
    run.scanner.finish(run.paths[1], Song(-9, -0.3, 75.5, 240, -3));
    QCOMPARE(run.player.loops.size(), std::size_t(1));
    QCOMPARE(FromUtf8(run.player.loops[0].path), FromUtf8(run.paths[1]));
    QCOMPARE(run.message(), QStringLiteral("音量調整: two (1:15〜)"));
  }

  void quitWhileWaitingForTheScan() {
    Run run(LevelTest::Loudest, false);
    int mainNotices = 0;
    run.scanner.onProgress = [&] { ++mainNotices; };
    QVERIFY(run.open());
    QCOMPARE(run.message(), QStringLiteral("測定中 0/3"));
    run.click("btnQuit");
    QCOMPARE(run.main.showCount, 1);
    QVERIFY(!run.form->isVisible());

    // The scan goes on for the main window, and starts nothing here.
    run.measureAll();
    QCOMPARE(mainNotices, 3);
    QVERIFY(run.player.loops.empty());
    QVERIFY(run.player.started().empty());
  }

  void endingStepOneWhileWaitingStopsWaiting() {
    Run run(LevelTest::Loudest, false);
    QVERIFY(run.open());
    run.click("btnTestEnd");
    QCOMPARE(run.message(), QStringLiteral("Step1:音量調整終了"));
    run.measureAll();
    QVERIFY(run.player.loops.empty());
    QCOMPARE(run.message(), QStringLiteral("Step1:音量調整終了"));
  }

  void evenedOutSongsShowTheirGain() {
    Run run(LevelTest::First, true);
    run.measureAll();
    QVERIFY(run.open());
    QCOMPARE(run.player.gains.size(), std::size_t(3));
    QCOMPARE(run.player.gains[run.paths[0]], 2.4 + 0.0);
    QVERIFY(qAbs(run.player.gains[run.paths[1]] - -9.0) < 1e-9);
    QVERIFY(qAbs(run.player.gains[run.paths[2]] - 4.0) < 1e-9);
    QCOMPARE(run.message(), QStringLiteral("01/03 : one  :再生中  +2.4 dB"));
    QCOMPARE(run.form->windowTitle(), QStringLiteral("01/03 : one  :再生中"));

    run.click("btnTestEnd");
    run.click("btnPlay");
    run.player.endOfStream();
    QCOMPARE(run.message(), QStringLiteral("曲間:無音中"));
    run.timer.fire();
    QCOMPARE(run.message(), QStringLiteral("02/03 : two  :再生中  -9.0 dB"));
  }

  void evenedOutLevelTestLoopsWithItsGain() {
    Run run(LevelTest::Loudest, true);
    QVERIFY(run.open());
    QCOMPARE(run.message(), QStringLiteral("測定中 0/3"));  // the gains need the scan too
    run.measureAll();
    QCOMPARE(run.message(), QStringLiteral("音量調整: two (1:15〜)  -9.0 dB"));
    QCOMPARE(run.player.gains.size(), std::size_t(3));
  }

  // A quiet, spiky master raised 12 dB plays louder than a loud one lowered
  // 9 dB: evened out, Step 1 is the raised song's stretch.
  void levelTestPlaysTheLoudestStretchAsPlayed_data() {
    QTest::addColumn<bool>("normalize");
    QTest::addColumn<QString>("expected");
    QTest::newRow("as they are") << false << QStringLiteral("音量調整: two (1:15〜)");
    QTest::newRow("evened out") << true << QStringLiteral("音量調整: one (0:40〜)  +12.0 dB");
  }
  void levelTestPlaysTheLoudestStretchAsPlayed() {
    QFETCH(bool, normalize);
    QFETCH(QString, expected);
    Run run(LevelTest::Loudest, normalize);
    run.scanner.finish(run.paths[0], Song(-30, -20, 40, 200, -14));   // +12: -2 LUFS
    run.scanner.finish(run.paths[1], Song(-9, -0.3, 75.5, 240, -3));  // -9: -12 LUFS
    run.scanner.finish(run.paths[2], Song(-18, -6, 3, 180, -16));     // 0: -16 LUFS
    QVERIFY(run.open());
    QCOMPARE(run.message(), expected);
    QCOMPARE(run.player.loops.size(), std::size_t(1));
  }

  void meterShowsWhatThePlayerSendsAndClipsUntilTheNextStep() {
    Run run(LevelTest::First, false);
    QVERIFY(run.open());
    auto* meter = run.form->findChild<dubbing::LevelMeter*>(QStringLiteral("LevelMeter"));
    QVERIFY(meter);
    QVERIFY(meter->isVisible());
    QCOMPARE(meter->geometry(), ui::TwipsRect(120, 3818, 4290, 130));

    run.player.levels(-0.05, -12);  // Step 1: the left channel touches full scale
    QCOMPARE(meter->meter().level(1), -12.0);
    QVERIFY(meter->meter().clipped(0));
    QVERIFY(!meter->meter().clipped(1));
    run.click("btnTestEnd");
    run.player.levels(-std::numeric_limits<double>::infinity(), -30);
    QVERIFY2(meter->meter().clipped(0), "lit until the next Step");
    run.click("btnPlay");
    QVERIFY(!meter->meter().clipped(0));
  }

  void undecodableSongShowsNoGain() {
    Run run(LevelTest::First, true);
    run.scanner.finish(run.paths[0], loudness::Undecodable());
    run.scanner.finish(run.paths[1], Song(-9, -0.3, 75.5, 240, -3));
    run.scanner.finish(run.paths[2], Song(-24, -5, 3, 180, -20));
    QVERIFY(run.open());
    QCOMPARE(run.message(), QStringLiteral("01/03 : one  :再生中"));
    QCOMPARE(run.player.gains[run.paths[0]], 0.0);
  }
};

QTEST_MAIN(TestLoudnessRun)
#include "loudnessrun_test.moc"
