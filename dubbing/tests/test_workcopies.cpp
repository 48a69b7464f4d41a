/*
 * Checks which path a song added to the list gets in the work folder, and whether removing an
 * entry deletes its file. WorkCopies keeps a record of copies with their sources and of the user's
 * own files. planAdd() weighs that record against the disk to give a target path and whether to
 * copy; deleteOnRemove() weighs it against the entry's place and whether another entry shares the
 * file. The tests fill the record first and then ask, so the order of calls is part of each case.
 */
#include <filesystem>

#include <QTest>

#include "core/services/filesystem.h"
#include "dubbing/workcopies.h"
#include "tests/support/tempdir.h"

using sorvel::RealFileSystem;
using sorvel::dubbing::WorkCopies;
using sorvel::testing::TempDir;

namespace {

// Turns "a|b" into two names. The text is read as UTF-8, which the Japanese file names need.
QStringList Split(const char* list) {
  return QString::fromUtf8(list).split(QLatin1Char('|'), Qt::SkipEmptyParts);
}
std::string Std(const QString& text) {
  return text.toStdString();
}

}  // namespace

class TestWorkCopies : public QObject {
  Q_OBJECT

 private slots:
  // Every row: files already lying in the work folder, copies already made
  // ("copy name=source"), the song added, and where its entry must point.
  void planAdd_data() {
    QTest::addColumn<QStringList>("onDisk");
    QTest::addColumn<QStringList>("copies");
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("target");  // "work/..." or "songs/..."
    QTest::addColumn<bool>("copy");

    QTest::newRow("first copy takes the song's own name")
        << QStringList() << QStringList() << "songs/a/曲.mp3"
        << "work/曲.mp3" << true;
    // The name is taken by the copy of songs/a/曲.mp3, and songs/b/曲.mp3 is another source, so the
    // number goes in before the extension.
    QTest::newRow("same name from another folder gets a numbered copy")
        << Split("曲.mp3") << Split("曲.mp3=songs/a/曲.mp3") << "songs/b/曲.mp3"
        << "work/曲 (2).mp3" << true;
    // Both "s.mp3" and "s (2).mp3" are taken, so counting goes on to 3. The number is added to the
    // song's own name, not to the last copy's, which would give "s (2) (2).mp3".
    QTest::newRow("the next clash takes the next number")
        << Split("s.mp3|s (2).mp3") << Split("s.mp3=songs/a/s.mp3|s (2).mp3=songs/b/s.mp3")
        << "songs/c/s.mp3"
        << "work/s (3).mp3" << true;
    // The recorded source decides, not the name: songs/b/s.mp3 was copied to "s (2).mp3", so that
    // path comes back and no "s (3).mp3" appears. The plan still asks for a copy, which goes over
    // the existing one.
    QTest::newRow("adding the same song again reuses its copy")
        << Split("s.mp3|s (2).mp3") << Split("s.mp3=songs/a/s.mp3|s (2).mp3=songs/b/s.mp3")
        << "songs/b/s.mp3"
        << "work/s (2).mp3" << true;
    // Nothing is recorded for the "s.mp3" on disk, so it cannot be taken for an earlier copy of
    // this song and its name counts as used.
    QTest::newRow("a file we did not make is never overwritten")
        << Split("s.mp3") << QStringList() << "songs/a/s.mp3"
        << "work/s (2).mp3" << true;
    QTest::newRow("a name without extension is numbered at its end")
        << Split("README") << QStringList() << "songs/a/README"
        << "work/README (2)" << true;
    QTest::newRow("a song in the work folder itself is not copied")
        << Split("own.mp3") << QStringList() << "work/own.mp3"
        << "work/own.mp3" << false;
    // The link is followed to see that the song is in the work folder, but the target keeps the
    // path as it was given: "link/own.mp3", not "work/own.mp3".
    QTest::newRow("a song reached through a link to the work folder is not copied")
        << Split("own.mp3") << QStringList() << "link/own.mp3"
        << "link/own.mp3" << false;
  }
  void planAdd() {
    QFETCH(QStringList, onDisk);
    QFETCH(QStringList, copies);
    QFETCH(QString, source);
    QFETCH(QString, target);
    QFETCH(bool, copy);

    TempDir dir;
    const std::string work = dir.mkdir("work");
    std::filesystem::create_directory_symlink(work, dir / "link");
    for (const char* song : {"songs/a/曲.mp3", "songs/b/曲.mp3", "songs/a/s.mp3", "songs/b/s.mp3",
                             "songs/c/s.mp3", "songs/a/README"}) {
      dir.write(song, song);
    }
    // These files must be on disk before planAdd() runs, because it looks there for names already
    // in use.
    for (const QString& name : onDisk) dir.write("work/" + Std(name), "already there");

    WorkCopies workCopies;
    for (const QString& record : copies) {
      // "s.mp3=songs/a/s.mp3" splits into the copy's name in the work folder and the path of its
      // source, so neither part may contain "=".
      const QStringList parts = record.split(QLatin1Char('='));
      workCopies.recordCopy(dir / ("work/" + Std(parts[0])), dir / Std(parts[1]));
    }

    const WorkCopies::Plan plan = workCopies.planAdd(dir / Std(source), work, RealFileSystem());
    QCOMPARE(QString::fromStdString(plan.target), QString::fromStdString(dir / Std(target)));
    QCOMPARE(plan.copy, copy);
  }

  // Reuse of a copy is tied to the work folder it lies in. The song has a copy in "old", but the
  // plan for "new" asks for a fresh one, under the plain name because nothing there uses it.
  void copyOfTheSameSongGoesIntoANewWorkFolder() {
    TempDir dir;
    const std::string oldWork = dir.mkdir("old");
    const std::string newWork = dir.mkdir("new");
    const std::string song = dir.write("songs/s.mp3", "song");
    WorkCopies workCopies;
    workCopies.recordCopy(dir / "old/s.mp3", song);

    const WorkCopies::Plan plan = workCopies.planAdd(song, newWork, RealFileSystem());
    QCOMPARE(QString::fromStdString(plan.target), QString::fromStdString(dir / "new/s.mp3"));
    QVERIFY(plan.copy);
  }

  void deleteOnRemove_data() {
    QTest::addColumn<QString>("record");  // "copy", "own" or "" (an entry loaded from a file)
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("workFolder");
    QTest::addColumn<bool>("shared");
    QTest::addColumn<bool>("deletes");

    // Taken together, the rows delete a file when it lies in the work folder, no other entry names
    // it and it is not recorded as the user's own.
    QTest::newRow("our copy, named once") << "copy"
                                          << "/w/a.mp3"
                                          << "/w" << false << true;
    QTest::newRow("our copy still named by another entry") << "copy"
                                                           << "/w/a.mp3"
                                                           << "/w" << true << false;
    QTest::newRow("the user's own file in the work folder") << "own"
                                                            << "/w/a.mp3"
                                                            << "/w" << false << false;
    // With no record to go by, the place decides: "/w/a.mp3" in work folder "/w" is deleted, while
    // "/x/a.mp3" further down is kept.
    QTest::newRow("loaded entry in the work folder") << ""
                                                     << "/w/a.mp3"
                                                     << "/w" << false << true;
    QTest::newRow("loaded entry named twice") << ""
                                              << "/w/a.mp3"
                                              << "/w" << true << false;
    QTest::newRow("loaded entry elsewhere") << ""
                                            << "/x/a.mp3"
                                            << "/w" << false << false;
    // The folder part of "/w/a.mp3" is "/w", which is not the same text as "/w/", so even a
    // recorded copy is kept. Callers have to pass the work folder without its trailing separator.
    QTest::newRow("work folder kept with a trailing separator matches nothing")
        << "copy"
        << "/w/a.mp3"
        << "/w/" << false << false;
    // The root is the exception, since its separator is the whole path: the folder part of
    // "/a.mp3" is "/" and matches.
    QTest::newRow("a copy in a root work folder") << "copy"
                                                  << "/a.mp3"
                                                  << "/" << false << true;
    // Being recorded as a copy is not enough. Once the work folder has moved from "/old" to
    // "/new", copies left behind are no longer deleted.
    QTest::newRow("a copy left in the old work folder") << "copy"
                                                        << "/old/a.mp3"
                                                        << "/new" << false << false;
  }
  void deleteOnRemove() {
    QFETCH(QString, record);
    QFETCH(QString, path);
    QFETCH(QString, workFolder);
    QFETCH(bool, shared);
    QFETCH(bool, deletes);

    WorkCopies workCopies;
    // An empty record makes neither call, which leaves WorkCopies knowing nothing about the path.
    // The test creates none of these files, so the answer has to come without them.
    if (record == QLatin1String("copy")) workCopies.recordCopy(Std(path), "/songs/a.mp3");
    if (record == QLatin1String("own")) workCopies.recordOwnFile(Std(path));
    QCOMPARE(workCopies.deleteOnRemove(Std(path), Std(workFolder), shared), deletes);
  }

  // "work" is the work folder; "Work" is a folder of its own on this file
  // system, "WORK" a link to "work", as "work" spelt in capitals reaches it
  // where the file system ignores letter case.
  void letterCaseIsIgnoredOnlyForTheSameFolder_data() {
    QTest::addColumn<QString>("entryFolder");
    QTest::addColumn<QString>("workFolder");
    QTest::addColumn<bool>("deletes");
    QTest::newRow("same spelling") << "work"
                                   << "work" << true;
    QTest::newRow("capitals reaching the work folder") << "WORK"
                                                       << "work" << true;
    QTest::newRow("work folder stored in capitals") << "work"
                                                    << "WORK" << true;
    // The two names are equal when letter case is ignored, yet they are separate directories, so
    // comparing the text alone would delete a file outside the work folder.
    QTest::newRow("another folder that differs in case only") << "Work"
                                                              << "work" << false;
  }
  void letterCaseIsIgnoredOnlyForTheSameFolder() {
    QFETCH(QString, entryFolder);
    QFETCH(QString, workFolder);
    QFETCH(bool, deletes);
    TempDir dir;
    dir.mkdir("work");
    dir.mkdir("Work");
    // "work", "Work" and "WORK" have to be three separate names here, so the temporary folder must
    // be on a file system that tells letter case apart.
    std::filesystem::create_directory_symlink(dir / "work", dir / "WORK");
    const std::string entry = dir.write(Std(entryFolder) + "/a.mp3", "song");
    const std::string work = dir / Std(workFolder);
    QCOMPARE(sorvel::dubbing::LiesInWorkFolder(entry, work), deletes);
    // Nothing is recorded and the entry is not shared, so the folder comparison alone settles the
    // answer, and it must agree with LiesInWorkFolder().
    QCOMPARE(WorkCopies().deleteOnRemove(entry, work, false), deletes);
  }

  void forgottenCopyNameIsFreeAgain() {
    TempDir dir;
    const std::string work = dir.mkdir("work");
    const std::string a = dir.write("a/s.mp3", "a");
    const std::string b = dir.write("b/s.mp3", "b");
    WorkCopies workCopies;
    workCopies.recordCopy(dir / "work/s.mp3", a);  // its file was deleted since
    // No "s.mp3" is on disk, but the record for song a still reserves the name, so song b is sent
    // to "s (2).mp3".
    QCOMPARE(workCopies.planAdd(b, work, RealFileSystem()).target, dir / "work/s (2).mp3");
    workCopies.forget(dir / "work/s.mp3");
    // The same question now gives the plain name. It also shows that planAdd() does not record its
    // own answer: otherwise b would be sent back to "s (2).mp3" as its existing copy.
    QCOMPARE(workCopies.planAdd(b, work, RealFileSystem()).target, dir / "work/s.mp3");
  }
};

QTEST_GUILESS_MAIN(TestWorkCopies)
#include "test_workcopies.moc"
