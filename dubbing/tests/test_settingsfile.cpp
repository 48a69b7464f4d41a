/*
 * Checks where the settings file goes: beside the program when that folder can take a file,
 * otherwise in Sorvel under the configuration folder. The table-driven tests pass folders in as
 * plain text, while one test goes through SettingsFilePath and the process environment. Tests that
 * need real folders build them in a TempDir of their own, so no row depends on what another left
 * on disk.
 */
#include <filesystem>

#include <QTest>

#include "dubbing/settingsfile.h"
#include "tests/support/tempdir.h"

using sorvel::dubbing::CanCreateFileIn;
using sorvel::dubbing::ChooseSettingsFile;
using sorvel::dubbing::IsInstalledProgramFolder;
using sorvel::dubbing::SettingsFilePath;
using sorvel::testing::TempDir;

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
    // Only bin and home are made. The missing gone/bin forces the fallback, and config is missing
    // too, so the choice itself has to create config/Sorvel.
    dir.mkdir("bin");
    dir.mkdir("home");
    std::string config;
    if (configHome == QLatin1String("relative")) {
      // Passed bare, not joined to dir: joining would make it absolute and the row would no longer
      // test a relative value.
      config = "relative/config";
    } else if (configHome != QLatin1String("-")) {
      config = dir / configHome.toStdString();
    }

    const std::string chosen =
        ChooseSettingsFile(dir / programFolder.toStdString(), "Sorvel2", config, dir / "home");
    QCOMPARE(QString::fromStdString(chosen), QString::fromStdString(dir / expected.toStdString()));
    // The folder is there, so the save at the end can write the file.
    QVERIFY(std::filesystem::is_directory(std::filesystem::path(chosen).parent_path()));
  }

  void installedProgramFolder_data() {
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("installed");
    QTest::newRow("the package's folder") << "/usr/lib/sorvel" << true;
    QTest::newRow("another prefix") << "/opt/sorvel/lib/sorvel" << true;
    QTest::newRow("a trailing separator") << "/usr/local/lib/sorvel/" << true;
    QTest::newRow("a build folder") << "/home/u/sorvel/build/release/dubbing" << false;
    QTest::newRow("a portable copy") << "/home/u/Sorvel" << false;
    // This path and the next both begin with /usr/lib/sorvel, so a plain prefix comparison would
    // wrongly accept them.
    QTest::newRow("a look-alike name") << "/usr/lib/sorvel2" << false;
    QTest::newRow("a folder inside it") << "/usr/lib/sorvel/old" << false;
    QTest::newRow("no folder known") << "" << false;
  }
  void installedProgramFolder() {
    QFETCH(QString, folder);
    QFETCH(bool, installed);
    QCOMPARE(IsInstalledProgramFolder(folder.toStdString()), installed);
  }

  // Installed where the program could write (root): the settings still go to
  // the configuration folder.
  void installedProgramWritesNoSettingsBesideItself() {
    TempDir dir;
    dir.mkdir("prefix/lib/sorvel");
    dir.mkdir("config");
    // SettingsFilePath takes no configuration folder as an argument, so the test supplies it
    // through the environment.
    qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(dir / "config"));
    sorvel::AppFacts app;
    app.programFolder = dir / "prefix/lib/sorvel";
    app.programFileName = "Sorvel2";
    QCOMPARE(QString::fromStdString(SettingsFilePath(app)),
             QString::fromStdString(dir / "config/Sorvel/Sorvel2.ini"));
    // Just as writable, but not an installed folder: the settings land beside the program again,
    // so the folder's place, not its permissions, decided the case above.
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
    // A path that exists but is a regular file must be refused as well.
    QVERIFY(!CanCreateFileIn(dir.write("file", "x")));
  }
};

// Runs on QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestSettingsFile)
#include "test_settingsfile.moc"
