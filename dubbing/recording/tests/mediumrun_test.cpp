#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "dubbing/recording/playform.h"
#include "dubbing/recording/tests/formrun.h"
#include "tests/support/faultyfs.h"

using sorvel::MsgButtons;
using sorvel::MsgIcon;
using sorvel::MsgResult;
using namespace sorvel::testing;

namespace {

constexpr std::int64_t S = 1000;

// A run over untagged songs song1.mp3 ... of the given lengths (0: unknown).
struct Run : FormRun<> {
  Run(const std::vector<std::int64_t>& lengthsMs, const char* mediumKey) {
    for (std::size_t i = 0; i < lengthsMs.size(); ++i) {
      addSong("song" + std::to_string(i + 1) + ".mp3");
      std::optional<std::int64_t> length;
      if (lengthsMs[i] > 0) length = lengthsMs[i];
      main.run.songs.push_back({length, "song" + std::to_string(i + 1)});
    }
    main.run.medium = &sorvel::medium::MediumByKey(mediumKey);
    makeForm();
    useClock();
  }
};

constexpr const char* kTurnBox =
    "A面が終わりました。テープを裏返して録音を始めてから OK を押してください。";

}  // namespace

class MediumRunTest : public QObject {
  Q_OBJECT

 private slots:
  void sidePlanIsShownBeforeStep2_data();
  void sidePlanIsShownBeforeStep2();
  void sideAEndsWithoutAGapAndSideBFollowsTheLeader();
  void cancelAtTheTurnEndsTheRun();
  void skippingSideAsLastSongTurnsTheTapeToo();
  void withoutATapeNothingStops();
  void progressFollowsThePlayerAndTheGaps();
  void progressLearnsAnUnknownLengthFromThePlayer();
};

void MediumRunTest::sidePlanIsShownBeforeStep2_data() {
  QTest::addColumn<QList<qint64>>("lengths");
  QTest::addColumn<QString>("medium");
  QTest::addColumn<QString>("message");
  // A C46 side holds 23:00.
  QTest::newRow("two sides") << QList<qint64>{600 * S, 775 * S, 60 * S} << "c46"
                             << "A面 2曲 23:00 / B面 1曲 1:05";
  QTest::newRow("a song too long for a side")
      << QList<qint64>{1400 * S, 100 * S} << "c46"
      << "A面 1曲 23:20 / B面 1曲 1:45  長すぎる曲があります: song1";
  QTest::newRow("not a tape") << QList<qint64>{600 * S, 775 * S} << "md60"
                              << "Step1:音量調整終了";
}

void MediumRunTest::sidePlanIsShownBeforeStep2() {
  QFETCH(QList<qint64>, lengths);
  QFETCH(QString, medium);
  QFETCH(QString, message);
  Run run({lengths.begin(), lengths.end()}, medium.toLatin1().constData());
  QVERIFY(run.open());
  run.click("btnTestEnd");
  QCOMPARE(run.message(), message);
  QCOMPARE(run.form->windowTitle(), QStringLiteral("Step1:音量調整終了"));
}

void MediumRunTest::sideAEndsWithoutAGapAndSideBFollowsTheLeader() {
  Run run({600 * S, 775 * S, 60 * S}, "c46");
  QVERIFY(run.open());
  run.step2();
  run.player.endOfStream();
  QCOMPARE(run.timer.starts.size(), std::size_t{1});  // the gap between songs 1 and 2
  run.timer.fire();
  QCOMPARE(run.played(), QStringLiteral("1 1 2"));

  run.desktop.messageAnswers = {MsgResult::Ok};
  const std::size_t stopsBefore = run.player.fileNames.size();
  run.player.endOfStream();  // side A's last song
  QCOMPARE(run.desktop.messages.size(), std::size_t{2});
  const auto& box = run.desktop.lastMessage();
  QCOMPARE(QString::fromStdString(box.text), QString::fromUtf8(kTurnBox));
  QCOMPARE(box.icon, MsgIcon::Information);
  QCOMPARE(box.buttons, MsgButtons::OkCancel);
  // The silence after the song was cut: the player was stopped before the box.
  QVERIFY(run.player.fileNames.size() > stopsBefore);
  QCOMPARE(run.player.fileNames[stopsBefore], std::string());

  // After OK: the leader, as long as a gap, and then side B.
  QCOMPARE(run.timer.starts, (std::vector<int>{5000, 5000}));
  QVERIFY(run.timer.isActive());
  QCOMPARE(run.message(), QStringLiteral("曲間:無音中"));
  QCOMPARE(run.player.preparedFiles.back(), run.paths[2]);
  run.timer.fire();
  QCOMPARE(run.played(), QStringLiteral("1 1 2 3"));
  run.player.endOfStream();
  QVERIFY(run.form.isNull() || !run.form->isVisible());
  QCOMPARE(run.main.showCount, 1);
  QCOMPARE(run.desktop.messages.size(), std::size_t{2});  // one turn only
}

void MediumRunTest::cancelAtTheTurnEndsTheRun() {
  Run run({600 * S, 775 * S, 60 * S}, "c46");
  QVERIFY(run.open());
  run.step2();
  run.player.endOfStream();
  run.timer.fire();
  run.desktop.messageAnswers = {MsgResult::Cancel};
  run.player.endOfStream();
  QCOMPARE(QString::fromStdString(run.desktop.lastMessage().text), QString::fromUtf8(kTurnBox));
  QCOMPARE(run.main.showCount, 1);  // back to the play list, as 曲順画面に戻る does
  QVERIFY(!run.timer.isActive());
  QCOMPARE(run.played(), QStringLiteral("1 1 2"));
  QCOMPARE(run.player.fileName(), std::string());
}

void MediumRunTest::skippingSideAsLastSongTurnsTheTapeToo() {
  Run run({1400 * S, 100 * S}, "c46");
  QVERIFY(run.open());
  run.step2();
  run.desktop.messageAnswers = {MsgResult::Ok};
  run.click("btnNextSong");
  QCOMPARE(QString::fromStdString(run.desktop.lastMessage().text), QString::fromUtf8(kTurnBox));
  run.timer.fire();
  QCOMPARE(run.played(), QStringLiteral("1 1 2"));
}

void MediumRunTest::withoutATapeNothingStops() {
  for (const char* key : {"none", "md60"}) {
    Run run({600 * S, 775 * S, 60 * S}, key);
    QVERIFY(run.open());
    run.step2();
    for (int song = 0; song < 2; ++song) {
      run.player.endOfStream();
      run.timer.fire();
    }
    QCOMPARE(run.played(), QStringLiteral("1 1 2 3"));
    QCOMPARE(run.desktop.messages.size(), std::size_t{1});
  }
}

void MediumRunTest::progressFollowsThePlayerAndTheGaps() {
  Run run({60 * S, 120 * S}, "none");  // 3:05 with the gap
  QVERIFY(run.open());
  QVERIFY(!run.progress()->isVisible());  // Step 1 is no part of the run
  run.click("btnTestEnd");
  QVERIFY(!run.progress()->isVisible());
  run.click("btnPlay");
  QVERIFY(run.progress()->isVisible());
  QCOMPARE(run.progress()->format(), QStringLiteral("経過 0:00 / 残り 3:05"));

  run.player.positionSeconds = 30;
  QTRY_COMPARE(run.progress()->format(), QStringLiteral("経過 0:30 / 残り 2:35"));
  // Paused, the position stands, and so does the run.
  run.player.setPaused(true);
  run.now += 10'000;
  QTest::qWait(300);
  QCOMPARE(run.progress()->format(), QStringLiteral("経過 0:30 / 残り 2:35"));
  run.player.setPaused(false);

  run.player.positionSeconds = 60;
  run.player.endOfStream();
  run.player.positionSeconds = 0;  // a gap plays no file
  QCOMPARE(run.progress()->format(), QStringLiteral("経過 1:00 / 残り 2:05"));
  run.now += 2'000;
  QTRY_COMPARE(run.progress()->format(), QStringLiteral("経過 1:02 / 残り 2:03"));
  run.timer.fire();
  QCOMPARE(run.progress()->format(), QStringLiteral("経過 1:05 / 残り 2:00"));
  QCOMPARE(run.progress()->value(), 65 * 1000 / 185);
  run.player.positionSeconds = 119.6;
  QTRY_COMPARE(run.progress()->format(), QStringLiteral("経過 3:05 / 残り 0:00"));
}

void MediumRunTest::progressLearnsAnUnknownLengthFromThePlayer() {
  Run run({0, 60 * S}, "none");
  QVERIFY(run.open());
  run.step2();
  QCOMPARE(run.progress()->format(), QStringLiteral("経過 0:00 / 残り 1:05"));
  run.player.durationSeconds = 90;
  run.player.positionSeconds = 10;
  QTRY_COMPARE(run.progress()->format(), QStringLiteral("経過 0:10 / 残り 2:25"));
}

QTEST_MAIN(MediumRunTest)
#include "mediumrun_test.moc"
