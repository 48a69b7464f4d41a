/*
 * Checks two steps of reading the command line: taking Qt's own window-system options out of argv,
 * and turning the remaining arguments into either a play list to open or a text and exit code to
 * leave with. Both tests are table-driven and write argument lists as one string split at "|". The
 * reading test builds a temporary folder for every row and puts its path in place of "@" in the
 * arguments, the expected output and the expected play list.
 */
#include <QTest>

#include <vector>

#include "desktop/commandline.h"
#include "tests/support/tempdir.h"

using sorvel::testing::TempDir;
using sorvel::ui::ArgumentsWithoutQtOptions;
using sorvel::ui::CommandLine;
using sorvel::ui::ReadCommandLine;

class CommandLineTest : public QObject {
  Q_OBJECT

 private slots:
  // Arguments after the program's name, separated by "|"; "@" stands for the
  // temporary folder, where list.m3u exists and the current folder is "@/cwd".
  void read_data() {
    QTest::addColumn<QString>("arguments");
    QTest::addColumn<bool>("exits");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output");  // a part of the output
    QTest::addColumn<QString>("playList");

    QTest::newRow("nothing: start empty") << "" << false << 0 << ""
                                          << "";
    QTest::newRow("--help") << "--help" << true << 0 << "Usage: "
                            << "";
    QTest::newRow("-h names the play list") << "-h" << true << 0 << "[LIST.m3u]"
                                            << "";
    QTest::newRow("--version") << "--version" << true << 0 << "sorvel9 9.1.2\n"
                               << "";
    // Help ends the run with code 0 and no play list, although the list named before it exists.
    QTest::newRow("the help wins over a list") << "@/list.m3u|--help" << true << 0 << "Usage: "
                                               << "";
    QTest::newRow("a whole name") << "@/list.m3u" << false << 0 << ""
                                  << "@/list.m3u";
    QTest::newRow("relative to the current folder") << "../list.m3u" << false << 0 << ""
                                                    << "@/list.m3u";
    // After "--" a leading dash no longer makes an option, so the name is taken as a file and
    // resolved against the current folder.
    QTest::newRow("a name that looks like an option, after --") << "--|-odd.m3u" << false << 0 << ""
                                                                << "@/cwd/-odd.m3u";
    QTest::newRow("a missing list")
        << "@/gone.m3u" << true << 2 << "sorvel9: no play list file: @/gone.m3u"
        << "";
    // The path exists, but only a regular file will do, so it is refused with code 2 like a
    // missing one.
    QTest::newRow("a folder is no list") << "@/cwd" << true << 2 << "no play list file"
                                         << "";
    // Arguments are counted, not distinct files: the same list given twice is still one too many.
    QTest::newRow("two lists") << "@/list.m3u|@/list.m3u" << true << 2 << "one play list at most"
                               << "";
    QTest::newRow("an unknown option") << "--bogus" << true << 2 << "Try 'sorvel9 --help'."
                                       << "";
    // Qt's own help has no public text: not offered, so refused.
    QTest::newRow("--help-all") << "--help-all" << true << 2 << "Unknown option 'help-all'"
                                << "";
  }
  void read() {
    QFETCH(QString, arguments);
    QFETCH(bool, exits);
    QFETCH(int, exitCode);
    QFETCH(QString, output);
    QFETCH(QString, playList);

    TempDir dir;
    dir.write("list.m3u", "song.mp3\r\n");
    dir.write("cwd/-odd.m3u", "song.mp3\r\n");
    const QString root = QString::fromStdString(dir.path());
    // Takes its text by value because QString::replace changes the string in place.
    const auto expand = [&](QString text) { return text.replace(QLatin1Char('@'), root); };
    QStringList argv{QStringLiteral("sorvel9")};
    // Splitting an empty string yields one empty argument, not none, so the row without arguments
    // must skip this step.
    if (!arguments.isEmpty()) argv += expand(arguments).split(QLatin1Char('|'));

    // The current folder is handed in as a value, so relative names can be tested without changing
    // the process's own.
    const CommandLine line =
        ReadCommandLine(argv, QStringLiteral("sorvel9"), QStringLiteral("9.1.2"),
                        QStringLiteral("Test."), root + QStringLiteral("/cwd"));
    QCOMPARE(line.outcome == CommandLine::Outcome::Exit, exits);
    QCOMPARE(line.exitCode, exitCode);
    // Every string contains the empty one, so this proves nothing for rows that expect no output;
    // the next check covers those that do not exit.
    QVERIFY2(line.output.contains(expand(output)), qPrintable(line.output));
    if (!exits) QVERIFY(line.output.isEmpty());
    QCOMPARE(line.playList, expand(playList));
  }

  // argv as given, "|"-separated after the program's name, and what is left
  // of it once Qt's window-system options are out.
  void qtOptionsLeftOut_data() {
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("left");
    QTest::newRow("with a value") << "-platform|offscreen|a.m3u"
                                  << "a.m3u";
    // "--style" takes the argument after it as its value, so two go; "-stylesheet=x.qss" carries
    // its value with it, so just one goes.
    QTest::newRow("two dashes, and joined by =") << "--style|fusion|-stylesheet=x.qss|a.m3u"
                                                 << "a.m3u";
    QTest::newRow("without a value") << "-reverse|a.m3u|-nograb"
                                     << "a.m3u";
    QTest::newRow("ours and unknown ones stay") << "--bogus|-x|a.m3u|b.m3u|--version"
                                                << "--bogus|-x|a.m3u|b.m3u|--version";
    // "a.m3u" is the value of "-name" here and goes with it, leaving only the program's name.
    QTest::newRow("a value that looks like a list") << "-display|:0|-name|a.m3u"
                                                    << "";
    QTest::newRow("a lone dash is a name") << "-"
                                           << "-";
  }
  void qtOptionsLeftOut() {
    QFETCH(QString, given);
    QFETCH(QString, left);
    // Owns the writable characters that argv points into, so it must outlive the call. It is
    // filled completely before any pointer is taken.
    std::vector<QByteArray> bytes{"sorvel9"};
    for (const QString& part : given.split(QLatin1Char('|'))) bytes.push_back(part.toLocal8Bit());
    std::vector<char*> argv;
    argv.reserve(bytes.size());
    for (QByteArray& part : bytes) argv.push_back(part.data());
    QStringList expected{QStringLiteral("sorvel9")};
    // As above, an empty string would split into one empty argument, so it is left out to expect
    // the program's name alone.
    if (!left.isEmpty()) expected += left.split(QLatin1Char('|'));
    QCOMPARE(ArgumentsWithoutQtOptions(static_cast<int>(argv.size()), argv.data()), expected);
  }
};

// Runs with a QCoreApplication only, so these tests need no display.
QTEST_GUILESS_MAIN(CommandLineTest)
#include "commandline_test.moc"
