// The dubbing main window: the gap after each song, songs joined to the next
// (by hand or by their album), and what the run's figures make of them.
#include "dubbing/tests/mainharness.h"

using namespace sorvel::dubbing::mainharness;

namespace {

// Three songs of one minute each, a, b and c in the list.
void AddThreeMinuteSongs(Harness& h) {
  // The lengths are set for the paths in the work folder, since the list holds the copies, and
  // before the adds, so that they are known when the songs come in.
  for (const char* name : {"a.mp3", "b.mp3", "c.mp3"})
    h.lengths.presetMs(h.work + "/" + name, 60'000);
  for (int i = 0; i < 3; ++i) h.add(i);
}

// Sets just the album and the track number, which are enough for the album join; the other tags
// keep their defaults.
SongTags Track(const char* album, int track) {
  SongTags t;
  t.album = album;
  t.track = track;
  return t;
}

}  // namespace

class TestMainGaps : public QObject {
  Q_OBJECT

 private slots:
  void gapMenuOffersTheRecordersGaps() {
    Harness h;
    h.start();
    auto* gaps = h.child<QMenu>("MenuGap");
    QCOMPARE(gaps->title(), QStringLiteral("曲間の長さ"));
    // A submenu stands in its parent menu as its menuAction(), so that is what has to be looked
    // for.
    QVERIFY(h.child<QMenu>("MenuOption")->actions().contains(gaps->menuAction()));
    QStringList items;
    for (QAction* item : gaps->actions()) {
      // The last item has to be checkable too, as it carries the check mark when the gap is none
      // of the presets.
      QVERIFY(item->isCheckable());
      items << item->text();
    }
    QCOMPARE(items, QStringList({QStringLiteral("2 秒 (MD・CD-R)"), QStringLiteral("3 秒 (DAT)"),
                                 QStringLiteral("4 秒 (カセット)"), QStringLiteral("5 秒 (標準)"),
                                 QStringLiteral("その他...")}));
  }

  // Three songs of 1:00 have two gaps between them, and none is counted after the last: 3:00 + 2 x
  // 5 s = 3:10, with 2 s 3:04, with 2.5 s 3:05.
  void storedGapIsShownAndCounted_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("checked");
    QTest::addColumn<QString>("total");
    QTest::newRow("no key: 5 s") << QString() << "MenuGap_5000"
                                 << "合計 3:10";
    QTest::newRow("a preset") << "GapMs = 2000\r\n"
                              << "MenuGap_2000"
                              << "合計 3:04";
    QTest::newRow("no preset") << "GapMs = 2500\r\n"
                               << "MenuGap_other"
                               << "合計 3:05";
    // A gap out of bounds is replaced by the default, not cut to the nearest bound: 30 s would
    // give 4:00 instead of 3:10.
    QTest::newRow("out of bounds: 5 s") << "GapMs = 60000\r\n"
                                        << "MenuGap_5000"
                                        << "合計 3:10";
  }
  void storedGapIsShownAndCounted() {
    QFETCH(QString, line);
    QFETCH(QString, checked);
    QFETCH(QString, total);
    Harness h;
    h.writeSettings("TempFolder = " + h.work + "\r\n" + line.toStdString());
    h.start();
    h.dirList()->setPath(h.songs);
    AddThreeMinuteSongs(h);
    QVERIFY(h.child<QAction>(checked.toUtf8().constData())->isChecked());
    QCOMPARE(h.statusBar()->totalText(), total);
  }

  void aChosenGapIsCountedAndStored() {
    Harness h;
    Main& main = h.startIn(h.songs);
    AddThreeMinuteSongs(h);
    // Chosen with the songs already in the list, so the total has to be worked out anew at once;
    // the settings file is checked only after closing.
    h.menu("MenuGap_2000");
    QCOMPARE(h.statusBar()->totalText(), QStringLiteral("合計 3:04"));
    QCOMPARE(main.transitions().gapMilliseconds, 2000);
    h.close();
    QCOMPARE(FromUtf8(h.savedSettings()),
             FromUtf8("TempFolder = " + h.work + "\r\nGapMs = 2000\r\n"));
  }

  void otherGapAsksUntilItHasSecondsWithinTheBounds() {
    Harness h;
    h.writeSettings("TempFolder = " + h.work + "\r\nGapMs = 3000\r\n");
    Main& main = h.startIn(h.songs);
    AddThreeMinuteSongs(h);
    // One answer for each round: abc is no number, 31 is above the limit of 30, and 2.5 is taken
    // as 2500 ms. The two refusals make the two messages.
    h.desktop.inputAnswers = {"abc", "31", "2.5"};
    h.menu("MenuGap_other");
    QCOMPARE(h.desktop.inputs.size(), std::size_t(3));
    QCOMPARE(FromUtf8(h.desktop.inputs[0].prompt),
             QStringLiteral("曲間の長さを秒で入力してください (0.5〜30)"));
    QCOMPARE(FromUtf8(h.desktop.inputs[0].title), QStringLiteral("Sorvel"));
    // The stored 3000 ms is offered in seconds, without decimals.
    QCOMPARE(FromUtf8(h.desktop.inputs[0].answer), QStringLiteral("3"));
    QCOMPARE(h.desktop.messages.size(), std::size_t(2));
    QCOMPARE(FromUtf8(h.desktop.lastMessage().text),
             QStringLiteral("0.5 から 30 までの秒数を入力してください。"));
    QCOMPARE(main.transitions().gapMilliseconds, 2500);
    QVERIFY(h.child<QAction>("MenuGap_other")->isChecked());
    QCOMPARE(h.statusBar()->totalText(), QStringLiteral("合計 3:05"));

    // Cancel keeps the gap, and the item of the gap stays checked.
    h.menu("MenuGap_4000");
    h.desktop.clearRecords();
    h.desktop.inputAnswers.clear();
    h.menu("MenuGap_other");
    QCOMPARE(h.desktop.inputs.size(), std::size_t(1));
    QCOMPARE(FromUtf8(h.desktop.inputs[0].answer), QStringLiteral("4"));
    QVERIFY(h.desktop.messages.empty());
    QCOMPARE(main.transitions().gapMilliseconds, 4000);
    // Triggering a checkable item changes its check mark before the question is answered, so after
    // a cancel the mark has to be put back on the 4 s item.
    QVERIFY(h.child<QAction>("MenuGap_4000")->isChecked());
    QVERIFY(!h.child<QAction>("MenuGap_other")->isChecked());
  }

  void aJoinChosenOnTheListTakesOutItsGap() {
    Harness h;
    Main& main = h.startIn(h.songs);
    AddThreeMinuteSongs(h);
    auto* view = h.child<ui::PlayListView>("PlayList");
    // Sent as the view would send it for row 0, the first of the two songs. Only the gap between a
    // and b goes: 3:00 + 5 s = 3:05.
    emit view->joinChosen(0, true);
    QVERIFY(main.playList().joinedToNext(0));
    QCOMPARE(h.statusBar()->totalText(), QStringLiteral("合計 3:05"));
    // The printed list starts each song where the run does.
    h.menu("MenuGap_3000");
    h.menu("MenuPrint");
    QCOMPARE(h.printed.size(), std::size_t(1));
    QCOMPARE(h.printed[0].songs[1].startMs, std::optional<std::int64_t>(60'000));
    // With a gap of 3 s, b starts straight after a at 60 s, and c after b and one gap: 60 + 60 + 3
    // = 123 s.
    QCOMPARE(h.printed[0].songs[2].startMs, std::optional<std::int64_t>(123'000));
    h.menu("MenuGap_5000");
    // The recording window reads the joins and the paths.
    h.click("btnPlay");
    QCOMPARE(h.launcher.opens, 1);
    const Transitions t = h.launcher.opened->transitions();
    QCOMPARE(t.gapMilliseconds, 5000);
    QVERIFY(t.joined(0) && !t.joined(1));
    QCOMPARE(h.launcher.opened->paths(), main.playList().paths());
    main.show();

    // Moved last, the song is no longer joined, and the total follows.
    h.selectEntry(0);
    h.click("btnLast");
    h.click("btnLast");
    // A join belongs to the song and what follows it. At row 2 nothing follows, so the join is
    // dropped and both gaps of 5 s count again.
    QVERIFY(!main.playList().joinedToNext(2));
    QCOMPARE(h.statusBar()->totalText(), QStringLiteral("合計 3:10"));
  }

  void albumSongsAreJoinedOnlyWhileTheOptionIsOn() {
    Harness h;
    Main& main = h.startIn(h.songs);
    // The work copies a, b, c: a and b follow each other on one album.
    h.tags.set(h.work + "/a.mp3", Track("Live", 3));
    // Tracks 3 and 4 of one album follow each other and are joined; 4 and 9 do not, so b and c
    // stay apart unless joined by hand.
    h.tags.set(h.work + "/b.mp3", Track("Live", 4));
    h.tags.set(h.work + "/c.mp3", Track("Live", 9));
    AddThreeMinuteSongs(h);
    auto* item = h.child<QAction>("MenuJoinAlbums");
    QCOMPARE(item->text(), QStringLiteral("アルバムの続きの曲はつなぐ"));
    QVERIFY(item->isCheckable() && !item->isChecked());
    QCOMPARE(h.statusBar()->totalText(), QStringLiteral("合計 3:10"));

    emit h.child<ui::PlayListView>("PlayList")->joinChosen(1, true);  // by hand
    QCOMPARE(h.statusBar()->totalText(), QStringLiteral("合計 3:05"));
    item->trigger();
    // The transitions combine both sources: the album joins a to b and the hand joins b to c,
    // which leaves no gap and a total of 3:00.
    QVERIFY(main.transitions().joined(0) && main.transitions().joined(1));
    QCOMPARE(h.statusBar()->totalText(), QStringLiteral("合計 3:00"));
    // If the album's join were written into the play list, turning the option off could not tell
    // it from one made by hand.
    QVERIFY(!main.playList().joinedToNext(0));  // the album's join is not the list's

    item->trigger();  // off: the join made by hand stays
    QVERIFY(!main.transitions().joined(0) && main.transitions().joined(1));
    QCOMPARE(h.statusBar()->totalText(), QStringLiteral("合計 3:05"));
    // Turned on once more so that closing has JoinAlbums = on to store; the join made by hand does
    // not appear in the settings.
    item->trigger();
    h.close();
    QCOMPARE(FromUtf8(h.savedSettings()),
             FromUtf8("TempFolder = " + h.work + "\r\nJoinAlbums = on\r\n"));
  }

  void storedJoinAlbumsIsShown() {
    Harness h;
    h.writeSettings("TempFolder = " + h.work + "\r\nJoinAlbums = on\r\n");
    h.start();
    QVERIFY(h.child<QAction>("MenuJoinAlbums")->isChecked());
  }

  void aTapeSideTooLongIsNamedInTheQuestion() {
    Harness h;
    h.writeSettings("TempFolder = " + h.work + "\r\nMedia = c46\r\n");
    h.startIn(h.songs);
    // C46: 23 minutes a side. a fills side A; b and c are 25 s too long for B.
    h.lengths.presetMs(h.work + "/a.mp3", std::int64_t{22} * 60'000);
    h.lengths.presetMs(h.work + "/b.mp3", std::int64_t{12} * 60'000);
    h.lengths.presetMs(h.work + "/c.mp3", 11 * 60'000 + 15'000);
    for (int i = 0; i < 3; ++i) h.add(i);
    h.desktop.messageAnswers = {MsgResult::No};
    h.click("btnPlay");
    QCOMPARE(FromUtf8(h.desktop.lastMessage().text),
             QStringLiteral("B面が 0:25 長すぎます。このまま録音しますか？"));
    QCOMPARE(h.launcher.opens, 0);
  }
};

QTEST_MAIN(TestMainGaps)
#include "main_gaps_test.moc"
