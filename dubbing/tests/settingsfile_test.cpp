/*
 * Tests where the settings file is placed, how the gap and album values are read from it, and that
 * one settings file serves one running program at a time. The lock tests need a second real
 * process: main() run with --hold takes the lock through StartAlone(), prints a line and waits for
 * its input to close, while OtherInstance starts and ends that process from the test's side.
 * Environment variables are shared by the whole process, so a test that sets one unsets it after
 * its last use.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <memory>

#include <QLockFile>
#include <QProcess>
#include <QSysInfo>
#include <QTest>

#include "dubbing/settingsfile.h"
#include "tests/support/fakedesktop.h"
#include "tests/support/tempdir.h"

using sorvel::dubbing::CanCreateFileIn;
using sorvel::dubbing::ChooseSettingsFile;
using sorvel::dubbing::FallbackLockPath;
using sorvel::dubbing::IsInstalledProgramFolder;
using sorvel::dubbing::ReadGapMs;
using sorvel::dubbing::ReadJoinAlbums;
using sorvel::dubbing::SettingsFilePath;
using sorvel::dubbing::StartAlone;
using sorvel::testing::FakeDesktop;
using sorvel::testing::TempDir;

namespace {

// Another running Sorvel2: this test program started again with
// "--hold <settings file>", holding the lock until its input closes.
class OtherInstance {
 public:
  // The first output is enough to go on, because HoldLock() prints only once it has the lock. When
  // the constructor returns, the lock is therefore held. A child that ends without printing, or
  // stays silent for ten seconds, makes it throw.
  explicit OtherInstance(const std::string& settings) {
    m_process.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--hold"), QString::fromStdString(settings)});
    if (!m_process.waitForReadyRead(10000)) throw std::runtime_error("the other one did not start");
  }
  // Covers a test that left early on a failed check. After end() or kill() the process is normally
  // gone and nothing is left to do.
  ~OtherInstance() {
    if (m_process.state() != QProcess::NotRunning) kill();
  }
  // The orderly end: closing the pipe gives the child end of input, HoldLock() returns and its
  // QLockFile releases the lock.
  void end() {
    m_process.closeWriteChannel();
    m_process.waitForFinished(10000);
  }
  // The hard end: the child gets no chance to run destructors, so its lock file stays behind.
  void kill() {
    m_process.kill();
    m_process.waitForFinished(10000);
  }

 private:
  QProcess m_process;
};

// Both results are checked because a start without a lock would hold nothing. In that case it
// exits with 1 and prints nothing, which the waiting OtherInstance reports by throwing.
int HoldLock(const std::string& settings) {
  FakeDesktop desktop;
  std::unique_ptr<QLockFile> held;
  if (!StartAlone(settings, desktop, held) || !held) return 1;
  // std::endl also flushes. Output to a pipe is buffered, and without the flush the parent would
  // wait in vain for the line.
  std::cout << "holding" << std::endl;
  std::string line;
  // Lines are dropped; only the end of input matters, and it ends the loop.
  while (std::getline(std::cin, line)) {
  }
  return 0;
}

}  // namespace

class TestSettingsFile : public QObject {
  Q_OBJECT

 private slots:
  // Paths are relative to a temporary folder; "-" means the empty text.
  void choose_data() {
    QTest::addColumn<QString>("programFolder");
    QTest::addColumn<QString>("configHome");
    QTest::addColumn<QString>("expected");

    QTest::newRow("writable program folder: beside the program") << "bin"
                                                                 << "config"
                                                                 << "bin/Sorvel2.ini";
    // choose() creates bin and home but not gone/bin, so no file can be made there, whichever user
    // runs the test.
    QTest::newRow("program folder cannot take a file: XDG_CONFIG_HOME")
        << "gone/bin"
        << "config"
        << "config/Sorvel/Sorvel2.ini";
    QTest::newRow("no XDG_CONFIG_HOME: ~/.config") << "gone/bin"
                                                   << "-"
                                                   << "home/.config/Sorvel/Sorvel2.ini";
    QTest::newRow("a relative XDG_CONFIG_HOME is ignored") << "gone/bin"
                                                           << "relative"
                                                           << "home/.config/Sorvel/Sorvel2.ini";
  }
  void choose() {
    QFETCH(QString, programFolder);
    QFETCH(QString, configHome);
    QFETCH(QString, expected);

    TempDir dir;
    dir.mkdir("bin");
    dir.mkdir("home");
    std::string config;
    // This value is passed on without the temporary folder in front, so it stays relative. "-"
    // leaves config empty, and other values become absolute paths.
    if (configHome == QLatin1String("relative")) {
      config = "relative/config";
    } else if (configHome != QLatin1String("-")) {
      config = dir / configHome.toStdString();
    }

    // Of the possible targets only bin exists at this point. For the rows that end below config or
    // home/.config, the folder checked afterwards has to come from this call.
    const std::string chosen =
        ChooseSettingsFile(dir / programFolder.toStdString(), "Sorvel2", config, dir / "home");
    QCOMPARE(QString::fromStdString(chosen), QString::fromStdString(dir / expected.toStdString()));
    // The folder is there, so the save at the end can write the file.
    QVERIFY(std::filesystem::is_directory(std::filesystem::path(chosen).parent_path()));
  }

  // The rows pin one rule: the path ends in lib/sorvel, under any prefix and with or without a
  // trailing separator. A longer last name, one more level below or an empty path does not count.
  void installedProgramFolder_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("installed");
    QTest::newRow("the package's folder") << "/usr/lib/sorvel" << true;
    QTest::newRow("another prefix") << "/opt/sorvel/lib/sorvel" << true;
    QTest::newRow("a trailing separator") << "/usr/local/lib/sorvel/" << true;
    QTest::newRow("a build folder") << "/home/u/sorvel/build/release/dubbing" << false;
    QTest::newRow("a portable copy") << "/home/u/Sorvel" << false;
    QTest::newRow("a look-alike name") << "/usr/lib/sorvel2" << false;
    QTest::newRow("a folder inside it") << "/usr/lib/sorvel/old" << false;
    QTest::newRow("no folder known") << "" << false;
  }
  void installedProgramFolder() {
    QFETCH(QString, folder);
    QFETCH(bool, installed);
    QCOMPARE(IsInstalledProgramFolder(folder.toStdString()), installed);
  }

  // "-" is a file without the key.
  void gapMs_data() {
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("gapMs");
    // 500 to 30000 is accepted, both ends included. Everything else gives the default and is not
    // clamped: 499 becomes 5000, not 500. Text that is not a number to its last character counts
    // as invalid too, so "2000ms" does not pass as 2000.
    QTest::newRow("missing") << "-" << 5000;
    QTest::newRow("two seconds") << "2000" << 2000;
    QTest::newRow("the shortest") << "500" << 500;
    QTest::newRow("the longest") << "30000" << 30000;
    QTest::newRow("below the shortest") << "499" << 5000;
    QTest::newRow("above the longest") << "30001" << 5000;
    QTest::newRow("none at all") << "0" << 5000;
    QTest::newRow("negative") << "-2000" << 5000;
    QTest::newRow("seconds with a fraction") << "2.5" << 5000;
    QTest::newRow("a unit") << "2000ms" << 5000;
    QTest::newRow("a space after") << "2000 " << 5000;
    QTest::newRow("empty") << "" << 5000;
    QTest::newRow("beyond int") << "99999999999999999999" << 5000;
  }
  void gapMs() {
    QFETCH(QString, stored);
    QFETCH(int, gapMs);
    sorvel::iniMente settings{sorvel::RealFileSystem()};
    // The row without the key loads another key instead, while the empty row loads "GapMs=" with
    // nothing after it. This keeps a missing value and an empty one apart.
    settings.loadText(stored == QLatin1String("-") ? "Media=md74\n"
                                                   : "GapMs=" + stored.toStdString() + "\n");
    QCOMPARE(ReadGapMs(settings), gapMs);
  }

  // Only the exact text "on" switches it on. A missing key, an empty value, "1" and "On" with a
  // capital all read as off.
  void joinAlbumsOnlyWhenOn() {
    sorvel::iniMente settings{sorvel::RealFileSystem()};
    QVERIFY(!ReadJoinAlbums(settings));
    for (const char* text : {"on", "off", "On", "1", ""}) {
      settings.SetiniValue("JoinAlbums", text);
      QCOMPARE(ReadJoinAlbums(settings), std::string(text) == "on");
    }
    sorvel::dubbing::WriteJoinAlbums(settings, true);
    QCOMPARE(QString::fromStdString(settings.GetiniValue("JoinAlbums")), QStringLiteral("on"));
    // 2500 lies inside the accepted range, so it comes back unchanged and not as the default.
    sorvel::dubbing::WriteGapMs(settings, 2500);
    QCOMPARE(ReadGapMs(settings), 2500);
  }

  // Installed where the program could write (root): the settings still go to
  // the configuration folder.
  void installedProgramWritesNoSettingsBesideItself() {
    TempDir dir;
    // Both folders exist and can be written, so the choice below cannot come from a failed write.
    dir.mkdir("prefix/lib/sorvel");
    dir.mkdir("config");
    // SettingsFilePath() is given only the program's facts, so the configuration folder has to
    // reach it through the environment.
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(dir / "config"));
    sorvel::AppFacts app;
    app.programFolder = dir / "prefix/lib/sorvel";
    app.programFileName = "Sorvel2";
    QCOMPARE(QString::fromStdString(SettingsFilePath(app)),
             QString::fromStdString(dir / "config/Sorvel/Sorvel2.ini"));
    // The same program in a folder that does not end in lib/sorvel gets its settings beside
    // itself, although XDG_CONFIG_HOME is still set.
    app.programFolder = dir / "prefix";
    QCOMPARE(QString::fromStdString(SettingsFilePath(app)),
             QString::fromStdString(dir / "prefix/Sorvel2.ini"));
    qunsetenv("XDG_CONFIG_HOME");
  }

  void probeLeavesNothingBehind() {
    TempDir dir;
    QVERIFY(CanCreateFileIn(dir.path()));
    // An empty listing shows that the probe removed whatever it created.
    QCOMPARE(QString::fromStdString(dir.listing()), QString());
    QVERIFY(!CanCreateFileIn(dir / "missing"));
    // A plain file in the place of the folder is refused as well.
    QVERIFY(!CanCreateFileIn(dir.write("file", "x")));
  }

  void aSecondSorvel2OnTheSameSettingsEnds() {
    TempDir dir;
    const std::string settings = dir / "Sorvel2.ini";
    FakeDesktop desktop;
    std::unique_ptr<QLockFile> held;
    {
      OtherInstance other(settings);
      // The lock belongs to another process here. A refused start leaves held empty and tells the
      // user with exactly one message.
      QVERIFY(!StartAlone(settings, desktop, held));
      QVERIFY(!held);
      QCOMPARE(desktop.messages.size(), std::size_t(1));
      QCOMPARE(QString::fromStdString(desktop.lastMessage().text),
               QStringLiteral("Sorvel2 は既に起動しています。"));
      other.end();
    }
    // Drops the message from the refused start, so the check for no messages below covers only the
    // second try.
    desktop.clearRecords();
    QVERIFY(StartAlone(settings, desktop, held));  // the first one has ended
    QVERIFY(held);
    QVERIFY(desktop.messages.empty());
    // Another settings file is another Sorvel2's own.
    std::unique_ptr<QLockFile> elsewhere;
    // The lock on the first settings file is still held at this point, so the two do not block
    // each other.
    QVERIFY(StartAlone(dir / "other.ini", desktop, elsewhere));
  }

  void aLockLeftByAKilledSorvel2IsTakenOver() {
    TempDir dir;
    const std::string settings = dir / "Sorvel2.ini";
    // The temporary lives only for this statement: it starts, takes the lock and is killed.
    OtherInstance(settings).kill();
    // Makes sure the file was really left behind; otherwise the start below would meet no old lock
    // and prove nothing.
    QVERIFY(std::filesystem::exists(settings + ".lock"));
    FakeDesktop desktop;
    std::unique_ptr<QLockFile> held;
    QVERIFY(StartAlone(settings, desktop, held));
    QVERIFY(desktop.messages.empty());
  }

  // What another program left as "Sorvel2.ini.lock": "{pid}" is a live
  // process (this test), "{dead}" one that has ended, "{app}" this program's
  // name, "{host}" and "{id}" this machine's name and id.
  void aLockThatNamesNoLiveSorvel2IsTakenOver_data() {
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<bool>("unreadable");
    QTest::addColumn<bool>("flocked");  // kept open and locked by a live QLockFile
    // True when StartAlone() should start and hold the lock, false when it should refuse with a
    // message.
    QTest::addColumn<bool>("taken");

    QTest::newRow("empty, after a power cut") << QByteArray() << false << false << true;
    QTest::newRow("garbage") << QByteArray("\x7f\x01\xff\n\n") << false << false << true;
    // The process id is live, but without a program name and host the file does not say whose it
    // is.
    QTest::newRow("cut short after the pid") << QByteArray("{pid}\n") << false << false << true;
    // Root reads it all the same, and finds it ended.
    QTest::newRow("unreadable") << QByteArray("{dead}\n{app}\n{host}\n{id}\n") << true << false
                                << true;
    QTest::newRow("another host, ended")
        << QByteArray("{dead}\n{app}\nelsewhere\n\n") << false << false << true;
    QTest::newRow("another host's process id that is live here")
        << QByteArray("{pid}\n{app}\nelsewhere\n\n") << false << false << true;
    QTest::newRow("this machine's name, another machine's id")
        << QByteArray("{pid}\n{app}\n{host}\n0123456789abcdef\n") << false << false << true;
    QTest::newRow("ended") << QByteArray("{dead}\n{app}\n{host}\n{id}\n") << false << false << true;
    QTest::newRow("its process id now another program's")
        << QByteArray("{pid}\nsomething-else\n{host}\n{id}\n") << false << false << true;
    QTest::newRow("a live Sorvel2 of this machine")
        << QByteArray("{pid}\n{app}\n{host}\n{id}\n") << false << false << false;
    // Process id, name and host are enough to refuse; the id in the fourth line counts only when
    // it is there.
    QTest::newRow("a live Sorvel2 of an older Qt (no id)")
        << QByteArray("{pid}\n{app}\n{host}\n") << false << false << false;
    // Same empty contents as the first row. Only the flock differs, so that alone makes the start
    // refuse.
    QTest::newRow("still being written by a live one") << QByteArray() << false << true << false;
  }
  void aLockThatNamesNoLiveSorvel2IsTakenOver() {
    QFETCH(QByteArray, contents);
    QFETCH(bool, unreadable);
    QFETCH(bool, flocked);
    QFETCH(bool, taken);

    QProcess ended;
    ended.start(QStringLiteral("true"), {});
    QVERIFY(ended.waitForFinished());
    // Filled in here because the values are known only at run time. {pid} and {app} are this
    // test's own, so a file with all of them filled in reads like the lock of a running copy.
    contents.replace("{pid}", QByteArray::number(QCoreApplication::applicationPid()))
        .replace("{dead}", QByteArray::number(ended.processId()))
        .replace("{app}", QCoreApplication::applicationName().toUtf8())
        .replace("{host}", QSysInfo::machineHostName().toUtf8())
        .replace("{id}", QSysInfo::machineUniqueId());
    TempDir dir;
    const std::string settings = dir / "Sorvel2.ini";
    dir.write("Sorvel2.ini.lock", contents.toStdString());
    if (unreadable) ::chmod((settings + ".lock").c_str(), 0);
    // A flock belongs to the open file, not to the process, so this one also stands against
    // StartAlone() opening the file again in the same process. Read access is enough to take it.
    const int holder = flocked ? ::open((settings + ".lock").c_str(), O_RDONLY) : -1;
    if (flocked) QCOMPARE(::flock(holder, LOCK_EX | LOCK_NB), 0);
    // Where the folder cannot hold it, the lock would go here.
    const TempDir runtime;
    // Points the fallback at an empty folder of the test's own, so a lock placed there would show
    // in its listing.
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(runtime.path()));

    FakeDesktop desktop;
    std::unique_ptr<QLockFile> held;
    const bool started = StartAlone(settings, desktop, held);
    // The descriptor and the variable are cleaned up before the checks, because a failed QCOMPARE
    // returns from the test at once. That is why the result is kept in started.
    if (holder >= 0) ::close(holder);
    qunsetenv("XDG_RUNTIME_DIR");
    QCOMPARE(started, taken);
    QCOMPARE(bool(held), taken);
    QCOMPARE(desktop.messages.size(), std::size_t(taken ? 0 : 1));
    // A refused start holds no lock, so there is nothing more to look at.
    if (!taken) return;
    // Taken in the settings folder, and now ours.
    QCOMPARE(QString::fromStdString(runtime.listing()), QString());
    QFile lock(QString::fromStdString(settings + ".lock"));
    QVERIFY(lock.open(QIODevice::ReadOnly));
    // The newline is part of the comparison, so process id 123 does not match a first line of
    // 1234.
    QVERIFY(
        lock.readAll().startsWith(QByteArray::number(QCoreApplication::applicationPid()) + '\n'));
  }

  // A folder that cannot hold a lock (a folder stands where the lock file
  // would, and cannot be removed; or the folder is not there): the lock is
  // the runtime folder's, so a second one is still refused.
  void aSettingsFolderWithoutRoomLocksInTheRuntimeFolder_data() {
    QTest::addColumn<QString>("settings");  // relative to a temporary folder
    QTest::newRow("the lock's name taken by a folder") << QStringLiteral("Sorvel2.ini");
    QTest::newRow("no such folder") << QStringLiteral("missing/Sorvel2.ini");
  }
  void aSettingsFolderWithoutRoomLocksInTheRuntimeFolder() {
    QFETCH(QString, settings);
    TempDir dir;
    // The inner folder keeps the outer one from being empty, and a folder with contents cannot be
    // removed by a plain delete. The row with the missing folder does not meet it.
    dir.mkdir("Sorvel2.ini.lock/inside");
    const std::string path = dir / settings.toStdString();
    const TempDir runtime;
    // Set before OtherInstance starts, since the child inherits the environment. Both processes
    // then work out the same fallback path.
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(runtime.path()));
    const std::string fallback = FallbackLockPath(path, runtime.path());
    QVERIFY(
        QString::fromStdString(fallback).startsWith(QString::fromStdString(runtime / "Sorvel2-")));
    // Each settings file has its own.
    QVERIFY(FallbackLockPath(path + "x", runtime.path()) != fallback);
    FakeDesktop desktop;
    std::unique_ptr<QLockFile> held;
    {
      OtherInstance other(path);
      // Shows that the other one locked in the runtime folder, so the refusal that follows comes
      // from the fallback lock.
      QVERIFY(std::filesystem::exists(fallback));
      QVERIFY(!StartAlone(path, desktop, held));
      QCOMPARE(QString::fromStdString(desktop.lastMessage().text),
               QStringLiteral("Sorvel2 は既に起動しています。"));
      other.end();
    }
    QVERIFY(StartAlone(path, desktop, held));
    QVERIFY(held);
    // Comes after the last StartAlone(), which still needs the variable to find the same fallback.
    qunsetenv("XDG_RUNTIME_DIR");
    // The folder standing in the way is left as it was.
    QVERIFY(std::filesystem::exists(dir / "Sorvel2.ini.lock/inside"));
  }

  void aFolderWithoutRoomForALockStillStarts() {
    FakeDesktop desktop;
    std::unique_ptr<QLockFile> held;
    // The folder does not exist, so no lock can go beside the settings. The start has to go ahead
    // without a message; whether held was filled is not checked.
    QVERIFY(StartAlone("/nonexistent-folder/Sorvel2.ini", desktop, held));
    QVERIFY(desktop.messages.empty());
  }
};

// Written out instead of using QTEST_MAIN, because the --hold run has to branch off before any
// test starts. The application object comes first, so both kinds of run have the same application
// name, which QLockFile writes into the lock. Other arguments go on to qExec() as usual.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc == 3 && std::string(argv[1]) == "--hold") return HoldLock(argv[2]);
  TestSettingsFile test;
  return QTest::qExec(&test, argc, argv);
}
#include "settingsfile_test.moc"
