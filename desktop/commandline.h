#pragma once

#include <QString>
#include <QStringList>

// The programs' command line: `--help`, `--version` and one optional play
// list to start with. Read before any window is made, so the two questions
// are answered on the terminal alone.
namespace sorvel::ui {

struct CommandLine {
  enum class Outcome { Run, Exit };
  Outcome outcome = Outcome::Run;
  int exitCode = 0;
  QString output;    // for stdout (help, version) or stderr (a usage error)
  QString playList;  // Run: the play list to load, made absolute; empty: none
};

// `arguments` as QCoreApplication::arguments() gives them, the program's name
// first. Relative play list names are taken against `currentFolder`. Needs a
// QCoreApplication for the help text's usage line, and for nothing else.
CommandLine ReadCommandLine(const QStringList& arguments, const QString& programName,
                            const QString& version, const QString& description,
                            const QString& currentFolder);

// Whether argv asks for the help or the version. Those are answered with a
// QCoreApplication, before the QApplication that would need a display.
bool AsksHelpOrVersion(int argc, char** argv);

// argv without the options Qt's window system takes (-platform NAME,
// -style=NAME, ...), for reading the rest before a QApplication exists: a
// usage error is told even where no display can be opened. The run itself
// reads the QApplication's arguments, which Qt has already freed of its own.
QStringList ArgumentsWithoutQtOptions(int argc, char** argv);

// Prints the output of an Exit, to stdout on success, else to stderr, and
// returns the exit code.
int ReportCommandLine(const CommandLine& line);

}  // namespace sorvel::ui
