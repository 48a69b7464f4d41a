/*
 * Turns raw arguments into a decision: run, perhaps with a play list, or exit with a code and a
 * text to print. Parsing prints nothing itself; the text travels in the result until it is
 * reported. The two argv helpers need no application object, so they can run first: one detects a
 * question, the other drops Qt's own options so that the rest can be parsed.
 */
#include "desktop/commandline.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace sorvel::ui {

// The checks run in a fixed order and the first that applies decides: unknown options, help,
// version, then the play list. So `--help --bogus` is a usage error, while `--help a b` prints the
// help without counting the names.
CommandLine ReadCommandLine(const QStringList& arguments, const QString& programName,
                            const QString& version, const QString& description,
                            const QString& currentFolder) {
  QCommandLineParser parser;
  parser.setApplicationDescription(description);
  // Not addHelpOption(): its --help-all has no public text to print.
  const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help"), QStringLiteral("?")},
                                QStringLiteral("Displays help on commandline options."));
  parser.addOption(help);
  const QCommandLineOption versionOption = parser.addVersionOption();
  parser.addPositionalArgument(QStringLiteral("LIST.m3u"),
                               QStringLiteral("A play list to start with."),
                               QStringLiteral("[LIST.m3u]"));

  CommandLine line;
  // Clears playList because the file check fails only after the name has been stored; an Exit
  // result thus never carries a list.
  const auto usageError = [&](const QString& error) {
    line.playList.clear();
    line.outcome = CommandLine::Outcome::Exit;
    line.exitCode = 2;
    line.output = programName + QStringLiteral(": ") + error + QStringLiteral("\n") +
                  QStringLiteral("Try '") + programName + QStringLiteral(" --help'.\n");
    return line;
  };
  if (!parser.parse(arguments)) return usageError(parser.errorText());
  if (parser.isSet(help)) {
    line.outcome = CommandLine::Outcome::Exit;
    line.output = parser.helpText();
    return line;
  }
  if (parser.isSet(versionOption)) {
    line.outcome = CommandLine::Outcome::Exit;
    line.output = programName + QLatin1Char(' ') + version + QLatin1Char('\n');
    return line;
  }
  const QStringList lists = parser.positionalArguments();
  if (lists.size() > 1) return usageError(QStringLiteral("one play list at most"));
  if (!lists.isEmpty()) {
    // The window's current folder is not the shell's: the name must be whole.
    line.playList = QDir::cleanPath(QDir(currentFolder).absoluteFilePath(lists.first()));
    // Folders fail here as well as missing files. With the current folder /m/a, `../b.m3u` is
    // looked up, and named in the error, as /m/b.m3u.
    if (!QFileInfo(line.playList).isFile()) {
      return usageError(QStringLiteral("no play list file: ") + line.playList);
    }
  }
  return line;
}

// Compares whole arguments and skips the program's name. After "--" a word such as `-h` is a file
// name, so the search ends there.
bool AsksHelpOrVersion(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const QByteArray argument(argv[i]);
    if (argument == "--") break;
    for (const char* question : {"-h", "--help", "-?", "-v", "--version"}) {
      if (argument == question) return true;
    }
  }
  return false;
}

// For example, `prog -platform offscreen --style=fusion a.m3u` becomes `prog a.m3u`: the first
// option takes the next argument with it, the second carries its value after the equals sign.
QStringList ArgumentsWithoutQtOptions(int argc, char** argv) {
  // The options QGuiApplication, QApplication and the xcb platform take out of
  // argv, with and without their value.
  static const char* const kWithValue[] = {"platform",
                                           "platformpluginpath",
                                           "platformtheme",
                                           "plugin",
                                           "qwindowgeometry",
                                           "geometry",
                                           "qwindowtitle",
                                           "title",
                                           "qwindowicon",
                                           "icon",
                                           "session",
                                           "display",
                                           "name",
                                           "style",
                                           "stylesheet",
                                           "visual"};
  static const char* const kAlone[] = {"reverse", "widgetcount", "nograb",
                                       "dograb",  "testability", "sync"};
  QStringList out;
  for (int i = 0; i < argc; ++i) {
    const QByteArray argument(argv[i]);
    // Qt looks at every argument, past a "--" too.
    if (i == 0 || argument.size() < 2 || !argument.startsWith('-')) {
      out << QString::fromLocal8Bit(argument);
      continue;
    }
    // Qt takes "--platform" as "-platform", and "-style=NAME" as well.
    QByteArray bare = argument.mid(argument.startsWith("--") ? 2 : 1);
    const qsizetype equals = bare.indexOf('=');
    const bool joined = equals >= 0;
    if (joined) bare.truncate(equals);
    bool qt = false;
    for (const char* option : kWithValue) {
      if (bare == option) {
        qt = true;
        // Skips the separate value. As the last argument the option has none, and the loop simply
        // ends.
        if (!joined) ++i;
      }
    }
    // These take no value, so a form such as `-sync=1` is not matched and stays for the parser to
    // judge.
    for (const char* option : kAlone) qt = qt || (bare == option && !joined);
    if (!qt) out << QString::fromLocal8Bit(argument);
  }
  return out;
}

// Flushes so that the text is out before the caller acts on the code.
int ReportCommandLine(const CommandLine& line) {
  std::FILE* stream = line.exitCode == 0 ? stdout : stderr;
  std::fputs(line.output.toLocal8Bit().constData(), stream);
  std::fflush(stream);
  return line.exitCode;
}

}  // namespace sorvel::ui
