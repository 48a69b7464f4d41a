// The dubbing main window. The toolbar, play, the about box, the medium and the run's length.
#include "dubbing/tests/mainharness.h"

using namespace sorvel::dubbing::mainharness;

// Drives the dubbing main window through its buttons and menus and checks what reaches the
// outside: messages, dialogs, print jobs, settings and the recording window. Every test body
// builds its own Harness, which owns a temporary folder tree and records what the window asks for.
// Answers to dialogs have to be queued before the click that needs them. Song lengths are fed in
// under the work copies' paths, and from them follow the total, the time left, the tape sides and
// the question before a run. Play hides the window, so tests that go on afterwards show it again.
class TestMainRun : public QObject {
  Q_OBJECT

 private slots:
  // Three entries a, b, c with b selected, the file list on a; each button
  // leaves its trace: the entries, the selection, what was asked, where the
  // folder list stands and how often the about box was shown.
  void toolbarDispatchesByCaption_data() {
    // The trace has five fields parted by " | ": entries, selected index, questions asked, folder
    // shown, about count. With nothing asked the third field is empty, which leaves two spaces in
    // a row, as in "a c | 0 |  | songs | 0".
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("trace");
    // The question comes up, yet the entries stay: clearing the list hangs on the answer, and none
    // is queued here.
    QTest::newRow("新規") << "ToolNew"
                          << "a b c | 1 | message プレイリスト削除 | songs | 0";
    QTest::newRow("開く") << "ToolOpen"
                          << "a b c | 1 | open songs/*.m3u | songs | 0";
    QTest::newRow("保存") << "ToolSave"
                          << "a b c | 1 | save songs/*.m3u | songs | 0";
    QTest::newRow("一時") << "TemporaryFolder"
                          << "a b c | 1 | folder work | songs | 0";
    // The new entry goes to the end and the selection stays on b, index 1.
    QTest::newRow("追加") << "ToolAdd"
                          << "a b c a | 1 |  | songs | 0";
    // With b gone the selection steps back to the entry before it, from 1 to 0.
    QTest::newRow("取消") << "ToolDel"
                          << "a c | 0 |  | songs | 0";
    // The selection follows the moved song: b trades places with a, so index 1 becomes 0. Pressing
    // the button again would therefore act on the same song.
    QTest::newRow("順先") << "ToolUp"
                          << "b a c | 0 |  | songs | 0";
    QTest::newRow("順後") << "ToolDown"
                          << "a c b | 2 |  | songs | 0";
    QTest::newRow("ﾃﾞｽｸﾄｯﾌﾟ") << "ToolDesktop"
                              << "a b c | 1 |  | Desktop | 0";
    QTest::newRow("About") << "ToolAbout"
                           << "a b c | 1 |  | songs | 1";
  }
  void toolbarDispatchesByCaption() {
    QFETCH(QString, key);
    QFETCH(QString, trace);
    Harness h;
    // A folder inside the temporary tree stands in for the real desktop, so the ToolDesktop row
    // can expect a fixed relative path.
    h.folders.desktop = h.dir.mkdir("Desktop");
    Main& main = h.startIn(h.songs);
    h.add(0);
    h.add(1);
    h.add(2);
    h.selectEntry(1);
    // Adding moves the file list on, and after the third add it stands on c. Without this reset
    // the ToolAdd row would append c where the table expects a.
    h.fileList()->selectIndex(0);
    // Forgets what was asked during the set-up, so the third field holds just what this one button
    // caused.
    h.desktop.clearRecords();

    h.tool(key.toUtf8().constData());

    // The temporary folder has another name on each run; with it cut off, the table can hold fixed
    // text.
    auto relative = [&](const std::string& path) {
      return FromUtf8(path).remove(FromUtf8(h.dir.path() + "/"));
    };
    QStringList names;
    for (int i = 0; i < main.playList().count(); ++i) {
      // Entries are full paths in the work folder; the folder and the extension go, so work/a.mp3
      // shows as a.
      names << FromUtf8(path::BaseNamePart(main.playList().path(i)));
    }
    QStringList asked;
    for (const auto& m : h.desktop.messages)
      asked << QStringLiteral("message ") + FromUtf8(m.title);
    for (const auto& d : h.desktop.dialogs) {
      // Indexed by the numeric value of d.kind, so the order of the words has to match that enum.
      // A kind added there needs a word here as well, or the index runs past the end.
      const char* kinds[] = {"open ", "save ", "folder "};
      asked << QString::fromUtf8(kinds[d.kind]) + relative(d.initial);
    }
    const QString got = names.join(QLatin1Char(' ')) + QStringLiteral(" | ") +
                        QString::number(main.playList().selected()) + QStringLiteral(" | ") +
                        asked.join(QStringLiteral(", ")) + QStringLiteral(" | ") +
                        relative(h.dirList()->path()) + QStringLiteral(" | ") +
                        QString::number(h.aboutShown);
    QCOMPARE(got, trace);
  }

  void outputDeviceMenuStoresTheChoice() {
    Harness h;
    // The stored work folder exists, so the start has no need to ask for one, and the device and
    // rate are read from the same file.
    h.writeSettings("TempFolder = " + h.work +
                    "\r\nAudioDevice = pulse/usb\r\nOutputRate = 48000\r\n");
    Main& main = h.start();
    auto* item = h.child<QAction>("MenuOutputDevice");
    QCOMPARE(item->text(), QStringLiteral("出力デバイス..."));
    QCOMPARE(item->parent()->objectName(), QStringLiteral("MenuOption"));
    QCOMPARE(FromUtf8(main.outputChoice().device), QStringLiteral("pulse/usb"));

    h.menu("MenuOutputDevice");  // cancelled: nothing changes
    // The dialog is handed the stored choice to begin with; the harness keeps one record for each
    // time it is shown.
    QCOMPARE(h.outputShown.size(), std::size_t{1});
    QCOMPARE(FromUtf8(h.outputShown[0].device), QStringLiteral("pulse/usb"));
    QCOMPARE(h.outputShown[0].rate, 48000);
    QCOMPARE(main.outputChoice().rate, 48000);

    // From here on the dialog returns a choice, and the window takes over device and rate
    // together.
    h.outputAnswer = playback::OutputChoice{"auto", 44100};
    h.menu("MenuOutputDevice");
    QCOMPARE(FromUtf8(main.outputChoice().device), QStringLiteral("auto"));
    QCOMPARE(main.outputChoice().rate, 44100);
    h.close();
    // The new values appear in the file after the close, each in its old line, and TempFolder is
    // left as it was.
    QCOMPARE(
        FromUtf8(h.savedSettings()),
        FromUtf8("TempFolder = " + h.work + "\r\nAudioDevice = auto\r\nOutputRate = 44100\r\n"));
  }

  void aboutMenuShowsTheAboutBox() {
    Harness h;
    h.start();
    h.menu("MenuAbout");
    QCOMPARE(h.aboutShown, 1);
  }
  // Prints twice: first a list put together by hand, which has no file name, then one loaded from
  // a file. Title and folder of the print job depend on which of the two it is.
  void printMenuHandsOverTheListAndItsFileName() {
    Harness h;
    Main& main = h.startIn(h.songs);
    h.add(1);
    h.add(2);
    h.menu("MenuPrint");
    QCOMPARE(h.printed.size(), 1u);
    // The work copies carry the songs' names; they have no tags.
    QCOMPARE(h.printed[0].songs.size(), 2u);
    QCOMPARE(FromUtf8(h.printed[0].songs[0].title), QStringLiteral("b"));
    QCOMPARE(FromUtf8(h.printed[0].songs[1].title), QStringLiteral("c"));
    // Numbers on the card count from 1, so the song at index 1 carries 2.
    QCOMPARE(h.printed[0].songs[1].number, 2);
    QCOMPARE(FromUtf8(h.printed[0].title), QString());
    // With no list file to go by, the folder handed over is the one the window was started in.
    QCOMPARE(h.printed[0].folder, h.songs);

    const std::string list = h.dir.write("lists/夏の MD.m3u", h.work + "/b.mp3\r\n");
    h.desktop.messageAnswers.push_back(MsgResult::Ok);
    main.openPlayList(list);
    h.menu("MenuPrint");
    QCOMPARE(h.printed.size(), 2u);
    // The title is the list's file name without folder and extension; the space and the Japanese
    // text come through unchanged.
    QCOMPARE(FromUtf8(h.printed[1].title), QStringLiteral("夏の MD"));
    QCOMPARE(h.printed[1].folder, h.dir / "lists");
    // Opening a list replaces the entries: one song is left where adding to the old ones would
    // give three.
    QCOMPARE(h.printed[1].songs.size(), 1u);
  }

  void printedTapeListHasTheLengthsAndTheSidesOfTheRun() {
    Harness h;
    h.startIn(h.songs);
    for (int i = 0; i < 3; ++i) h.add(i);
    // C60: 30 minutes a side; the second song no longer fits side A.
    h.lengths.presetMs(h.work + "/a.mp3", std::int64_t{20} * 60'000);
    // 20 + 12 = 32 minutes, more than the 30 of side A, so b moves to side B as a whole and is not
    // split.
    h.lengths.presetMs(h.work + "/b.mp3", std::int64_t{12} * 60'000);
    h.menu("MenuMedia_c60");
    h.menu("MenuPrint");
    QCOMPARE(h.printed.size(), 1u);
    const auto& songs = h.printed[0].songs;
    QCOMPARE(songs.size(), 3u);
    QCOMPARE(songs[0].lengthMs, std::optional<std::int64_t>(20 * 60'000));
    QVERIFY(!songs[2].lengthMs);  // not read yet: its column stays empty
    using print::Side;
    QCOMPARE(songs[0].side, Side::A);
    QCOMPARE(songs[1].side, Side::B);
    // The length of c is unknown, so it cannot be measured against the side; it stays on the one
    // the song before it is on.
    QCOMPARE(songs[2].side, Side::B);

    QCOMPARE(h.printed[0].layout, print::Layout::Cassette);

    // The same three songs are printed again on another medium. Sides and layout are worked out at
    // each print, so the list need not be built anew.
    h.menu("MenuMedia_md74");
    h.menu("MenuPrint");
    // A MiniDisc has no sides to turn, so the song that was on side B of the tape now has none.
    QCOMPARE(h.printed[1].songs[1].side, Side::None);
    QCOMPARE(h.printed[1].layout, print::Layout::MiniDisc);
    h.menu("MenuMedia_cdr80");
    h.menu("MenuPrint");
    QCOMPARE(h.printed[2].layout, print::Layout::CompactDisc);
  }

  // A second a.mp3 is copied as "a (2).mp3"; the card names the song.
  void printedWorkCopyIsTitledFromItsSong() {
    Harness h;
    // A second folder holding a different file of the same name forces a numbered copy.
    const std::string more = h.dir.mkdir("more");
    h.dir.write("more/a.mp3", "another a");
    h.startIn(h.songs);
    h.add(0);
    // The add takes its song from the folder shown, so the folder list has to move before the
    // second add.
    QVERIFY(h.dirList()->setPath(more));
    h.add(0);
    QVERIFY(h.exists(h.work + "/a (2).mp3"));
    h.menu("MenuPrint");
    QCOMPARE(h.printed.size(), 1u);
    QCOMPARE(FromUtf8(h.printed[0].songs[0].title), QStringLiteral("a"));
    // The title comes from the song's name and not from the copy's, or the card would read "a
    // (2)".
    QCOMPARE(FromUtf8(h.printed[0].songs[1].title), QStringLiteral("a"));
  }

  // ---- the medium and the run's length ------------------------------------

  void mediaMenuOffersEveryMediumAndKeepsTheChoice() {
    Harness h;
    Main& main = h.start();
    auto* media = h.child<QMenu>("MenuMedia");
    QCOMPARE(media->title(), QStringLiteral("録音メディア"));
    // A submenu sits in its parent as an action, so it is searched for by its menuAction().
    QVERIFY(h.child<QMenu>("MenuOption")->actions().contains(media->menuAction()));
    QStringList items;
    for (QAction* item : media->actions()) {
      QVERIFY(item->isCheckable());
      items << item->text();
    }
    QCOMPARE(
        items,
        QStringList(
            {QStringLiteral("指定しない"), QStringLiteral("MD 60分"), QStringLiteral("MD 74分"),
             QStringLiteral("MD 80分"), QStringLiteral("カセット C46 (片面23分)"),
             QStringLiteral("カセット C60 (片面30分)"), QStringLiteral("カセット C90 (片面45分)"),
             QStringLiteral("DAT 60分"), QStringLiteral("DAT 90分"), QStringLiteral("DAT 120分"),
             QStringLiteral("CD-R 74分"), QStringLiteral("CD-R 80分")}));
    QVERIFY(h.child<QAction>("MenuMedia_none")->isChecked());
    // An empty list has a total of 0:00, while the time left stays blank as long as no medium is
    // chosen: there is nothing to subtract from.
    QCOMPARE(h.statusBar()->totalText(), QStringLiteral("合計 0:00"));
    QCOMPARE(h.statusBar()->remainingText(), QString());

    h.menu("MenuMedia_md74");
    QVERIFY(h.child<QAction>("MenuMedia_md74")->isChecked());
    // The choice is exclusive: checking one medium takes the mark off the other.
    QVERIFY(!h.child<QAction>("MenuMedia_none")->isChecked());
    // 74 minutes is written as 1:14:00; hours get a field of their own from 60 minutes on.
    QCOMPARE(h.statusBar()->remainingText(), QStringLiteral("残り 1:14:00"));
    // Choosing a medium does not write the settings yet. The file may not exist at this point, so
    // it is read only when it does.
    QVERIFY(!h.exists(h.settings) ||
            !FromUtf8(h.savedSettings()).contains(QStringLiteral("Media")));
    h.close();
    QCOMPARE(FromUtf8(h.savedSettings()),
             FromUtf8("TempFolder = " + h.work + "\r\nMedia = md74\r\n"));
    Q_UNUSED(main);
  }

  void storedMediumIsShown_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("checked");
    QTest::addColumn<QString>("remaining");
    QTest::newRow("no key") << QString() << "MenuMedia_none" << QString();
    // A C60 holds 60 minutes on two sides, so each side is counted by itself with 30:00.
    QTest::newRow("a tape") << "Media = c60\r\n"
                            << "MenuMedia_c60"
                            << "A面 残り 30:00 / B面 残り 30:00";
    QTest::newRow("a CD-R") << "Media = cdr80\r\n"
                            << "MenuMedia_cdr80"
                            << "残り 1:20:00";
    // A value that matches no known medium must neither stop the start nor check a wrong item.
    QTest::newRow("an unknown value is none") << "Media = md99\r\n"
                                              << "MenuMedia_none" << QString();
  }
  void storedMediumIsShown() {
    QFETCH(QString, line);
    QFETCH(QString, checked);
    QFETCH(QString, remaining);
    Harness h;
    // The work folder is given in each row, so the stored medium is the one thing that differs.
    h.writeSettings("TempFolder = " + h.work + "\r\n" + line.toStdString());
    h.start();
    QVERIFY(h.child<QAction>(checked.toUtf8().constData())->isChecked());
    QCOMPARE(h.statusBar()->remainingText(), remaining);
  }

  void aRunLongerThanTheMediumIsRedAndAskedAbout() {
    Harness h;
    h.writeSettings("TempFolder = " + h.work + "\r\nMedia = md60\r\n");
    Main& main = h.startIn(h.songs);
    main.show();
    // Set before the add, so the length of a is known at once and the total carries no "or more".
    h.lengths.presetMs(h.work + "/a.mp3", std::int64_t{30} * 60'000);
    h.add(0);
    QCOMPARE(h.statusBar()->totalText(), QStringLiteral("合計 30:00"));
    h.add(1);  // b.mp3 is still being read
    // Five seconds of gap lie between two songs. The unread b counts as zero: 30:00 + 0:05 =
    // 30:05, a lower bound, which the added 以上 says.
    QCOMPARE(h.statusBar()->totalText(), QStringLiteral("合計 30:05 以上"));
    QVERIFY(!h.statusBar()->remainingIsRed());
    // 30:00 + 0:05 + 29:56 = 1:00:01, one second over the 60 minutes. The gap alone tips it, as
    // the songs come to 59:56.
    h.lengths.finish(h.work + "/b.mp3", SongLength::Of(29 * 60'000 + 56'000));
    QCOMPARE(h.statusBar()->totalText(), QStringLiteral("合計 1:00:01"));
    QCOMPARE(h.statusBar()->remainingText(), QStringLiteral("0:01 超過"));
    QVERIFY(h.statusBar()->remainingIsRed());

    h.desktop.messageAnswers = {MsgResult::No};
    h.click("btnPlay");
    QCOMPARE(h.desktop.messages.size(), std::size_t(1));
    const auto& asked = h.desktop.lastMessage();
    QCOMPARE(FromUtf8(asked.text), QStringLiteral("録音時間がメディアの長さを 0:01 超えています。"
                                                  "このまま録音しますか？"));
    QCOMPARE(FromUtf8(asked.title), QStringLiteral("Sorvel"));
    QVERIFY(asked.icon == MsgIcon::Question && asked.buttons == MsgButtons::YesNo);
    // After No nothing is opened and the main window stays, so the list can still be changed.
    QCOMPARE(h.launcher.opens, 0);
    QVERIFY(main.isVisible());

    h.desktop.messageAnswers = {MsgResult::Yes};
    h.click("btnPlay");
    QCOMPARE(h.launcher.opens, 1);
    // The recording window gets the songs as known and the medium.
    const dubbing::RecordingRun run = h.launcher.opened->recordingRun();
    QCOMPARE(run.songs.size(), std::size_t(2));
    QCOMPARE(run.songs[1].lengthMs, std::optional<std::int64_t>(29 * 60'000 + 56'000));
    QCOMPARE(FromUtf8(run.songs[1].name), QStringLiteral("b"));
    // Compared by address: the run points at the very entry MediumByKey returns.
    QVERIFY(run.medium == &medium::MediumByKey("md60"));
    // Play has hidden the window; it is shown again for the next round.
    main.show();

    // Shorter again: no question.
    h.selectEntry(1);
    h.click("btnDEL");
    // With one song left there is no gap to count: 60:00 - 30:00 = 30:00.
    QCOMPARE(h.statusBar()->remainingText(), QStringLiteral("残り 30:00"));
    QVERIFY(!h.statusBar()->remainingIsRed());
    h.click("btnPlay");
    // Records are not cleared in between, so an unchanged 2 means the third click asked nothing.
    QCOMPARE(h.desktop.messages.size(), std::size_t(2));
    QCOMPARE(h.launcher.opens, 2);
  }

  // Work copies deleted since the list was made (a list saved, then
  // やり直す, then loaded again): each missing song would be a hole in the
  // recording, so they are named before the run, and the lengths are asked
  // for again as the files are now.
  void songsThatCannotBePlayedAreAskedAboutBeforeTheRun() {
    Harness h;
    Main& main = h.startIn(h.songs);
    main.show();
    h.add(0);
    h.add(1);
    h.add(2);
    // Deleted behind the window's back: the entries stay in the list and nothing tells it that the
    // files are gone.
    std::filesystem::remove(h.work + "/a.mp3");
    std::filesystem::remove(h.work + "/c.mp3");
    const std::size_t askedBefore = h.lengths.asked.size();

    h.desktop.messageAnswers = {MsgResult::No};
    h.click("btnPlay");
    QCOMPARE(h.desktop.messages.size(), std::size_t(1));
    const auto& asked = h.desktop.lastMessage();
    // The missing copies are named in list order, one to a line; b still exists and is left out.
    QCOMPARE(FromUtf8(asked.text),
             QStringLiteral("次の曲は再生できないため、録音に穴があきます:\r\n") +
                 FromUtf8(h.work + "/a.mp3\r\n" + h.work + "/c.mp3\r\n") +
                 QStringLiteral("このまま録音しますか？"));
    QCOMPARE(FromUtf8(asked.title), QStringLiteral("Sorvel"));
    QVERIFY(asked.icon == MsgIcon::Warning && asked.buttons == MsgButtons::YesNo);
    QCOMPARE(h.launcher.opens, 0);
    QVERIFY(main.isVisible());
    // One request for each of the three entries, b included, even though play was then answered
    // with No.
    QCOMPARE(h.lengths.asked.size(), askedBefore + 3);

    h.desktop.messageAnswers = {MsgResult::Yes};
    h.click("btnPlay");
    QCOMPARE(h.launcher.opens, 1);
    // Missing songs are not dropped from the run, so the numbers of the songs behind them do not
    // shift.
    QCOMPARE(h.launcher.opened->songCount(), 3);  // the run finds the holes where they are
    main.show();

    // All back: nothing to ask.
    h.dir.write("work/a.mp3", "a");
    h.dir.write("work/c.mp3", "c");
    h.click("btnPlay");
    QCOMPARE(h.desktop.messages.size(), std::size_t(2));
    QCOMPARE(h.launcher.opens, 2);
  }

  void playHidesTheWindowAndOpensTheRecordingWindow() {
    Harness h;
    Main& main = h.startIn(h.songs);
    main.show();
    h.click("btnPlay");  // an empty list: nothing happens
    QCOMPARE(h.launcher.opens, 0);
    QVERIFY(main.isVisible());

    h.add(0);
    h.add(1);
    h.click("btnPlay");
    QCOMPARE(h.launcher.opens, 1);
    // The order matters: the main window has to be hidden by the time the recording window opens.
    QVERIFY(!h.launcher.mainVisibleWhenOpened);
    QVERIFY(!main.isVisible());
    dubbing::MainWindowLink& link = *h.launcher.opened;
    QCOMPARE(link.songCount(), 2);
    // The link counts entries from 0, while the number in the text counts from 1: entry(1) reads
    // as number 2.
    QCOMPARE(FromUtf8(link.entry(1)), Entry(2, h.work + "/b.mp3"));
    // An index past the end gives an empty string, so a caller can walk the list until nothing
    // comes back.
    QCOMPARE(FromUtf8(link.entry(2)), QString());
    QVERIFY(!link.isMainVisible());
    QCOMPARE(h.entries().size(), 2);  // the run leaves the list alone

    link.showMain();
    QVERIFY(main.isVisible());
    QVERIFY(link.isMainVisible());

    // The recording window closing the main window runs the unload.
    main.hide();
    QSignalSpy unloaded(&main, &Main::unloaded);
    // The list still holds songs, so the close asks whether to clear them; Yes deletes the copies,
    // as the last check sees.
    h.desktop.messageAnswers = {MsgResult::Yes};
    link.closeMain();
    QCOMPARE(unloaded.count(), 1);
    QVERIFY(!h.exists(h.work + "/a.mp3"));
  }
};

// Makes the main() that runs the private slots, with each _data slot feeding the test of its name.
// The moc output is included below because the class is declared in a .cpp file.
QTEST_MAIN(TestMainRun)
#include "main_run_test.moc"
