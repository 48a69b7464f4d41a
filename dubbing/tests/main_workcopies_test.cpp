// The dubbing main window. Work copies: adding copies a song into the work folder, removing deletes
// only our copies.
#include <fcntl.h>
#include <unistd.h>

#include "dubbing/tests/mainharness.h"

using namespace sorvel::dubbing::mainharness;

class TestMainWorkCopies : public QObject {
  Q_OBJECT

 private slots:
  void addCopiesIntoTheWorkFolder() {
    Harness h;
    Main& main = h.startIn(h.songs);
    h.add(0);
    QCOMPARE(h.entries(), QStringList{Entry(1, h.work + "/a.mp3")});
    QCOMPARE(FromUtf8(TempDir::read(h.work + "/a.mp3")), QStringLiteral("a.mp3"));
    QCOMPARE(h.fileList()->selectedIndex(), 1);  // repeated adds walk down the folder
    QCOMPARE(h.fileinfo(), QStringLiteral("b.mp3"));
    QCOMPARE(h.songCountPanel(), QStringLiteral("全1曲"));
    QCOMPARE(main.playList().selected(), -1);

    h.click("btnADD");
    h.click("btnADD");
    h.click("btnADD");  // the last file stays selected and is added again
    QCOMPARE(h.entries(), (QStringList{Entry(1, h.work + "/a.mp3"), Entry(2, h.work + "/b.mp3"),
                                       Entry(3, h.work + "/c.mp3"), Entry(4, h.work + "/c.mp3")}));
    QCOMPARE(h.fileList()->selectedIndex(), 2);
    QCOMPARE(h.songCountPanel(), QStringLiteral("全4曲"));
    QVERIFY(h.desktop.messages.empty());
  }

  // The copy runs through the runner the program hands in (on a worker
  // thread, with a progress dialog); the entry comes only once it has ended.
  void addCopiesThroughTheRunnerThenAddsTheEntry_data() {
    QTest::addColumn<bool>("stop");
    QTest::newRow("copied whole") << false;
    QTest::newRow("stopped by the user") << true;
  }
  void addCopiesThroughTheRunnerThenAddsTheEntry() {
    QFETCH(bool, stop);
    Harness h;
    QStringList names;
    QStringList entriesAfterCopy;
    h.runCopy = [&](const std::string& name,
                    const std::function<void(const FileSystem::CopyProgress&)>& copy) {
      names << FromUtf8(name);
      copy([stop](std::uint64_t, std::uint64_t) { return !stop; });
      entriesAfterCopy = h.entries();
    };
    h.startIn(h.songs);
    h.add(1);
    QCOMPARE(names, QStringList{QStringLiteral("b.mp3")});
    QCOMPARE(entriesAfterCopy, QStringList());  // not yet when the copy ends
    QCOMPARE(h.entries(), stop ? QStringList() : QStringList{Entry(1, h.work + "/b.mp3")});
    QCOMPARE(h.exists(h.work + "/b.mp3"), !stop);
    QVERIFY(h.desktop.messages.empty());  // a stop is the user's own: no error box
    QCOMPARE(h.songCountPanel(), stop ? QStringLiteral("全0曲") : QStringLiteral("全1曲"));
  }

  void addWithNothingSelectedSelectsTheFirstFile() {
    Harness h;
    h.startIn(h.songs);
    h.fileList()->selectIndex(-1);
    h.click("btnADD");
    QVERIFY(h.entries().isEmpty());
    QCOMPARE(h.fileList()->selectedIndex(), 0);
    QCOMPARE(h.songCountPanel(), QStringLiteral("全0曲"));
    QCOMPARE(h.fs.count(Op::CopyFile), 0);
  }

  void doubleClicksAddAndRemove() {
    Harness h;
    h.startIn(h.songs);
    h.main->show();
    QVERIFY(QTest::qWaitForWindowExposed(h.main.get()));
    QListView* files = h.fileList()->listView();
    DoubleClick(files->viewport(), files->visualRect(files->model()->index(1, 0)).center());
    QCOMPARE(h.entries(), QStringList{Entry(1, h.work + "/b.mp3")});

    QListView* list = h.child<ui::PlayListView>("PlayList")->listView();
    DoubleClick(list->viewport(), list->visualRect(list->model()->index(0, 0)).center());
    QVERIFY(h.entries().isEmpty());
    QVERIFY(!h.exists(h.work + "/b.mp3"));
  }

  void removeDeletesTheCopyOfTheSelectedEntry() {
    Harness h;
    Main& main = h.startIn(h.songs);
    h.add(0);
    h.add(1);
    h.add(2);
    h.selectEntry(1);
    h.click("btnDEL");
    QCOMPARE(h.entries(), (QStringList{Entry(1, h.work + "/a.mp3"), Entry(2, h.work + "/c.mp3")}));
    QVERIFY(!h.exists(h.work + "/b.mp3"));
    QVERIFY(h.exists(h.songs + "/b.mp3"));
    QCOMPARE(main.playList().selected(), 0);
    QCOMPARE(h.songCountPanel(), QStringLiteral("全2曲"));

    h.selectEntry(-1);
    h.click("btnDEL");  // nothing selected: only the panel is written
    QCOMPARE(h.entries().size(), 2);
  }

  void theSameSongTwiceSharesOneCopyUntilBothAreRemoved() {
    Harness h;
    h.startIn(h.songs);
    h.add(0);
    h.add(0);
    QCOMPARE(h.entries(), (QStringList{Entry(1, h.work + "/a.mp3"), Entry(2, h.work + "/a.mp3")}));
    h.selectEntry(0);
    h.click("btnDEL");
    QVERIFY(h.exists(h.work + "/a.mp3"));  // the other entry still names it
    h.selectEntry(0);
    h.click("btnDEL");
    QVERIFY(!h.exists(h.work + "/a.mp3"));
  }

  void songsOfOneNameFromTwoFoldersKeepTheirOwnCopies() {
    Harness h;
    h.dir.write("songs/x/曲.mp3", "song from x");
    h.dir.write("songs/y/曲.mp3", "song from y");
    h.startIn(h.songs + "/x");
    h.add(0);
    h.dirList()->setPath(h.songs + "/y");
    h.add(0);
    h.add(0);  // the same song again: its own copy once more
    QCOMPARE(h.entries(),
             (QStringList{Entry(1, h.work + "/曲.mp3"), Entry(2, h.work + "/曲 (2).mp3"),
                          Entry(3, h.work + "/曲 (2).mp3")}));
    QCOMPARE(FromUtf8(TempDir::read(h.work + "/曲.mp3")), QStringLiteral("song from x"));
    QCOMPARE(FromUtf8(TempDir::read(h.work + "/曲 (2).mp3")), QStringLiteral("song from y"));

    h.selectEntry(0);
    h.click("btnDEL");
    QVERIFY(!h.exists(h.work + "/曲.mp3"));
    QVERIFY(h.exists(h.work + "/曲 (2).mp3"));
  }

  void aSongThatLayInTheWorkFolderIsNeverDeleted() {
    Harness h;
    h.dir.write("work/mine.mp3", "the user's own");
    h.startIn(h.work);
    h.add(0);
    QCOMPARE(h.entries(), QStringList{Entry(1, h.work + "/mine.mp3")});
    QCOMPARE(h.fs.count(Op::CopyFile), 0);
    h.add(0);
    h.selectEntry(0);
    h.click("btnDEL");
    h.desktop.messageAnswers = {MsgResult::Yes};
    h.click("BtnCrear");
    QVERIFY(h.entries().isEmpty());
    QCOMPARE(FromUtf8(TempDir::read(h.work + "/mine.mp3")), QStringLiteral("the user's own"));
    QCOMPARE(h.fs.count(Op::RemoveFile), 0);
  }

  void aCopyPickedAgainFromTheWorkFolderIsStillDeleted() {
    Harness h;
    h.startIn(h.songs);
    h.add(0);
    h.dirList()->setPath(h.work);
    h.add(0);  // the copy itself, as the work folder lists it
    QCOMPARE(h.entries(), (QStringList{Entry(1, h.work + "/a.mp3"), Entry(2, h.work + "/a.mp3")}));
    h.desktop.messageAnswers = {MsgResult::Yes};
    h.click("BtnCrear");
    QVERIFY(!h.exists(h.work + "/a.mp3"));
    QVERIFY(h.exists(h.songs + "/a.mp3"));
  }

  void entriesLoadedFromAFileDeleteOnlyOurCopies() {
    Harness h;
    // Left in the work folder by an older version, which kept no record.
    const std::string inWork = h.dir.write("work/old copy.mp3", "left from before");
    const std::string elsewhere = h.songs + "/a.mp3";
    // A folder of its own whose name differs from the work folder's in case only.
    const std::string likeWork = h.dir.write("Work/a.mp3", "the user's song");
    const std::string list =
        h.dir.write("lists/old.m3u", inWork + "\r\n" + elsewhere + "\r\n" + likeWork + "\r\n");
    h.startIn(h.songs);
    h.desktop.dialogAnswers = {list};
    h.tool("ToolOpen");
    QCOMPARE(h.entries(), (QStringList{Entry(1, inWork), Entry(2, elsewhere), Entry(3, likeWork)}));
    QCOMPARE(h.fs.count(Op::CopyFile), 0);  // loading copies nothing
    QCOMPARE(h.songCountPanel(), QStringLiteral("全3曲"));

    h.desktop.messageAnswers = {MsgResult::Yes};
    h.click("BtnCrear");
    QVERIFY(h.entries().isEmpty());
    QVERIFY(h.exists(inWork));
    QVERIFY(h.exists(elsewhere));
    QVERIFY(h.exists(likeWork));
  }

  // The user's mine.mp3 lies in the work folder; it is added beside a copy,
  // the list saved, the program ended and started again, the list loaded.
  void afterARestartOnlyOurCopiesAreDeleted() {
    Harness h;
    const std::string mine = h.dir.write("work/mine.mp3", "the user's own");
    const std::string list = h.dir / "lists/kept.m3u";
    h.dir.mkdir("lists");
    h.startIn(h.work);
    h.add(0);
    h.dirList()->setPath(h.songs);
    h.add(0);
    QCOMPARE(h.entries(), (QStringList{Entry(1, mine), Entry(2, h.work + "/a.mp3")}));
    h.desktop.dialogAnswers = {list};
    h.tool("ToolSave");
    h.desktop.messageAnswers = {MsgResult::No};  // keep the working data
    h.close();

    h.create();
    h.desktop.dialogAnswers = {list};
    h.tool("ToolOpen");
    QCOMPARE(h.entries(), (QStringList{Entry(1, mine), Entry(2, h.work + "/a.mp3")}));
    h.selectEntry(0);
    h.click("btnDEL");
    QCOMPARE(FromUtf8(TempDir::read(mine)), QStringLiteral("the user's own"));
    h.selectEntry(0);
    h.click("btnDEL");
    QVERIFY(!h.exists(h.work + "/a.mp3"));
  }

  void twoEntriesNamingOneCopyThroughALinkKeepIt() {
    Harness h;
    std::filesystem::create_directory_symlink(h.work, h.dir / "sp");
    h.startIn(h.songs);
    h.add(0);
    h.dirList()->setPath(h.dir / "sp");
    h.add(0);  // the copy again, reached through the link
    QCOMPARE(h.entries(), (QStringList{Entry(1, h.work + "/a.mp3"), Entry(2, h.dir / "sp/a.mp3")}));
    h.selectEntry(0);
    h.click("btnDEL");
    QVERIFY(h.exists(h.work + "/a.mp3"));  // the other entry still names it
    h.selectEntry(0);
    h.click("btnDEL");
    QVERIFY(!h.exists(h.work + "/a.mp3"));
  }

  // Another user plants links under every name an add of a.mp3 could take.
  void noFreeNameAddsNothingAndWritesNoLink() {
    Harness h;
    const std::string victim = h.dir.write("other/diary.txt", "the other user's");
    std::filesystem::create_symlink(victim, h.work + "/a.mp3");
    for (int n = 2; n <= WorkCopies::kMaxNumber; ++n) {
      std::filesystem::create_symlink(victim, h.work + "/a (" + std::to_string(n) + ").mp3");
    }
    h.startIn(h.songs);
    h.add(0);
    QVERIFY(h.entries().isEmpty());
    QCOMPARE(h.desktop.messages.size(), std::size_t(1));
    QCOMPARE(FromUtf8(h.desktop.lastMessage().text), QString::fromUtf8(kCopyError));
    QCOMPARE(FromUtf8(TempDir::read(victim)), QStringLiteral("the other user's"));
  }

  // The play list named on the command line: loaded as the open button loads.
  void aPlayListFromTheCommandLineIsLoaded() {
    Harness h;
    const std::string song = h.songs + "/b.mp3";
    const std::string list = h.dir.write("lists/start.m3u", song + "\r\n");
    Main& main = h.start();
    main.openPlayList(list);
    QCOMPARE(h.entries(), QStringList{Entry(1, song)});
    QCOMPARE(h.songCountPanel(), QStringLiteral("全1曲"));
    QCOMPARE(h.desktop.dialogs.size(), std::size_t{0});
  }

  void aCopyThatFailsAddsNothing_data() {
    QTest::addColumn<bool>("diskFull");
    QTest::newRow("the work folder is full") << true;
    QTest::newRow("the song vanished after it was listed") << false;
  }
  void aCopyThatFailsAddsNothing() {
    QFETCH(bool, diskFull);
    Harness h;
    h.startIn(h.songs);
    h.add(0);
    h.desktop.clearRecords();
    if (diskFull) {
      h.fs.failNext(Op::CopyFile);
    } else {
      std::filesystem::remove(h.songs + "/b.mp3");
    }
    h.click("btnADD");  // b.mp3 is selected
    QCOMPARE(h.desktop.messages.size(), std::size_t(1));
    QCOMPARE(FromUtf8(h.desktop.lastMessage().text), QString::fromUtf8(kCopyError));
    QCOMPARE(FromUtf8(h.desktop.lastMessage().title), QStringLiteral("エラートラップルーチン"));
    QCOMPARE(h.entries(), QStringList{Entry(1, h.work + "/a.mp3")});
    QCOMPARE(h.songCountPanel(), QStringLiteral("全1曲"));
    QCOMPARE(h.fileList()->selectedIndex(), 2);  // the selection still moves on
    QVERIFY(!h.exists(h.work + "/b.mp3"));
    QVERIFY(h.exists(h.work + "/a.mp3"));

    h.click("btnADD");  // and the next one goes through
    QCOMPARE(h.entries().size(), 2);
  }

  // The song copies, but the record that makes the copy ours cannot be
  // written: the box names the record, and the copy goes again.
  void aRecordThatCannotBeWrittenIsNamed_data() {
    QTest::addColumn<bool>("folderInTheWay");
    QTest::newRow("the write fails") << false;
    QTest::newRow("a folder has the record's name") << true;
  }
  void aRecordThatCannotBeWrittenIsNamed() {
    QFETCH(bool, folderInTheWay);
    Harness h;
    const std::string record = h.work + "/" + WorkCopies::RecordName();
    if (folderInTheWay) std::filesystem::create_directory(record);
    h.startIn(h.songs);
    if (!folderInTheWay) h.fs.failAlways(Op::WriteFileAtomic);
    h.add(0);
    QCOMPARE(h.desktop.messages.size(), std::size_t(1));
    QCOMPARE(FromUtf8(h.desktop.lastMessage().text),
             FromUtf8("一時保存フォルダの記録「" + record +
                      "」を書き込めないため、曲を追加できません。"));
    QVERIFY(h.entries().isEmpty());
    QVERIFY(!h.exists(h.work + "/a.mp3"));
  }

  // Names from old archives: a Shift-JIS folder holding a Latin-1 song.
  // Shown decoded, copied, listed and saved by their own bytes.
  void aSongNamedInAnotherEncodingIsCopiedAndSavedByItsBytes() {
    Harness h;
    const std::string folder = h.dir.mkdir("songs/\x89\xb9\x8a\x79");  // 音楽
    const std::string song = h.dir.write("songs/\x89\xb9\x8a\x79/caf\xe9.mp3", "the song");
    h.startIn(folder);
    h.fileList()->setPattern("*.mp3");
    QCOMPARE(h.fileList()->fileCount(), 1);
    h.add(0);
    QCOMPARE(h.fileinfo(), QStringLiteral("caf\uFFFD.mp3"));
    const std::string copy = h.work + "/caf\xe9.mp3";
    QCOMPARE(h.main->playList().path(0), copy);
    QCOMPARE(FromUtf8(TempDir::read(copy)), QStringLiteral("the song"));
    QCOMPARE(h.child<ui::PlayListView>("PlayList")->listView()->model()->index(0, 0).data(),
             QVariant(FromUtf8("01: " + h.work + "/caf\uFFFD.mp3")));

    const std::string list = h.dir / "list.m3u";
    h.desktop.dialogAnswers = {list};
    h.tool("ToolSave");
    QVERIFY2(TempDir::read(list).find(copy) != std::string::npos, TempDir::read(list).c_str());
    h.selectEntry(0);
    h.click("btnDEL");  // still known as a copy of ours under its own name
    QVERIFY(!h.exists(copy));
    QVERIFY(h.exists(song));
  }

  // A song listed in a deep folder whose own path is longer than the system
  // opens: the add names it.
  void aSongWhosePathIsTooLongIsNamed() {
    Harness h;
    std::string folder = h.songs;
    while (folder.size() < 3900) {
      folder += "/" + std::string(100, 'd');
      QVERIFY(std::filesystem::create_directory(folder));
    }
    const std::string name = std::string(250, 's') + ".mp3";
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    QVERIFY(fd >= 0);
    const int song = ::openat(fd, name.c_str(), O_WRONLY | O_CREAT, 0644);
    QVERIFY(song >= 0);
    ::close(song);
    h.startIn(folder);
    QCOMPARE(h.fileList()->fileCount(), 1);
    h.add(0);
    QVERIFY(h.entries().isEmpty());
    QCOMPARE(h.desktop.messages.size(), std::size_t(1));
    QCOMPARE(FromUtf8(h.desktop.lastMessage().text),
             FromUtf8("「" + folder + "/" + name + "」はパスが長すぎるため、曲を追加できません。"));
    ::unlinkat(fd, name.c_str(), 0);  // beyond what the clean-up can reach
    ::close(fd);
  }

  void aFolderTheSystemRefusesIsNamed() {
    Harness h;
    const std::string locked = h.dir.mkdir("songs/locked");
    h.startIn(h.songs);
    std::filesystem::remove(locked);  // gone after it was listed
    dubbing::FolderList* folders = h.dirList();
    QListWidgetItem* item = nullptr;
    for (int i = 0; i < folders->count(); ++i) {
      if (dubbing::FolderList::itemPath(folders->item(i)) == locked) item = folders->item(i);
    }
    QVERIFY(item);
    emit folders->itemActivated(item);
    QCOMPARE(h.desktop.messages.size(), std::size_t(1));
    QCOMPARE(FromUtf8(h.desktop.lastMessage().text),
             FromUtf8("フォルダ「" + locked + "」を開けません。"));
    QCOMPARE(h.dirList()->path(), h.songs);
  }

  void aSongWithALineBreakIsRefused_data() {
    QTest::addColumn<QString>("folder");  // under the tree
    QTest::addColumn<QString>("name");
    QTest::newRow("LF in the file name") << "songs"
                                         << "two\nlines.mp3";
    QTest::newRow("CR in the file name") << "songs"
                                         << "a\r.mp3";
    QTest::newRow("LF in the folder's name") << "new\nsongs"
                                             << "d.mp3";
  }
  // A play list line could not name it: nothing is copied or added.
  void aSongWithALineBreakIsRefused() {
    QFETCH(QString, folder);
    QFETCH(QString, name);
    Harness h;
    const std::string song = h.dir.write((folder + u'/' + name).toStdString(), "x");
    h.startIn(h.dir / folder.toStdString());
    h.fileList()->selectIndex(static_cast<int>(
        std::find(h.fileList()->names().begin(), h.fileList()->names().end(), name.toStdString()) -
        h.fileList()->names().begin()));
    h.click("btnADD");
    QCOMPARE(h.desktop.messages.size(), std::size_t(1));
    QCOMPARE(FromUtf8(h.desktop.lastMessage().text),
             QStringLiteral("ファイル名に改行を含む曲は、プレイリストに追加できません。\r\n") +
                 FromUtf8(song)
                     .replace(QLatin1Char('\r'), QStringLiteral("↵"))
                     .replace(QLatin1Char('\n'), QStringLiteral("↵")));
    QVERIFY(h.desktop.lastMessage().icon == MsgIcon::Error);
    QVERIFY(h.entries().isEmpty());
    QCOMPARE(h.fs.count(Op::CopyFile), 0);
    QVERIFY(std::filesystem::is_empty(h.work));
  }

  void theHundredthSongIsRefused() {
    Harness h;
    std::string lines;
    for (int i = 0; i < 99; ++i) lines += h.songs + "/a.mp3\r\n";
    const std::string list = h.dir.write("full.m3u", lines);
    h.startIn(h.songs);
    h.desktop.dialogAnswers = {list};
    h.tool("ToolOpen");
    QCOMPARE(h.entries().size(), 99);
    h.fileList()->selectIndex(1);
    h.desktop.clearRecords();
    h.fs.calls.clear();

    h.click("btnADD");
    QCOMPARE(h.desktop.messages.size(), std::size_t(1));
    QCOMPARE(FromUtf8(h.desktop.lastMessage().text),
             QStringLiteral("どあほ。そんなにはいるわけねぇだろ"));
    QCOMPARE(FromUtf8(h.desktop.lastMessage().title), QStringLiteral("えらーだっつーの"));
    QVERIFY(h.desktop.lastMessage().icon == MsgIcon::Error);
    QCOMPARE(h.entries().size(), 99);
    QCOMPARE(h.fileList()->selectedIndex(), 1);
    QVERIFY(h.fs.calls.empty());
    QVERIFY(std::filesystem::is_empty(h.work));
  }
};

QTEST_MAIN(TestMainWorkCopies)
#include "main_workcopies_test.moc"
