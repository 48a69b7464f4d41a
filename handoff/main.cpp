// Sorvel3, the hand-off edition: the application and its composition root
// (handoff/program.h).
#include <QApplication>
#include <QDir>

#include "desktop/commandline.h"
#include "desktop/fonts.h"
#include "desktop/qtdesktop.h"
#include "desktop/translations.h"
#include "handoff/program.h"
#include "handoff/version.h"

namespace {

sorvel::ui::CommandLine Read(const QStringList& arguments) {
  return sorvel::ui::ReadCommandLine(
      arguments, QStringLiteral("sorvel3"), QString::fromLatin1(sorvel::handoff::kVersion),
      QStringLiteral("Sorvel3: builds a play list and hands it, with a blank track after every "
                     "song, to the desktop's music player."),
      QDir::currentPath());
}

}  // namespace

int main(int argc, char* argv[]) {
  if (sorvel::ui::AsksHelpOrVersion(argc, argv)) {
    QCoreApplication reader(argc, argv);
    return sorvel::ui::ReportCommandLine(Read(QCoreApplication::arguments()));
  }
  // Before the QApplication, which without a display would abort.
  if (const sorvel::ui::CommandLine early = Read(sorvel::ui::ArgumentsWithoutQtOptions(argc, argv));
      early.outcome == sorvel::ui::CommandLine::Outcome::Exit) {
    return sorvel::ui::ReportCommandLine(early);
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Sorvel3"));
  QGuiApplication::setDesktopFileName(QStringLiteral("org.example.sorvel.Sorvel3"));
  QApplication::setApplicationVersion(QString::fromLatin1(sorvel::handoff::kVersion));
  const sorvel::ui::CommandLine line = Read(QCoreApplication::arguments());
  if (line.outcome == sorvel::ui::CommandLine::Outcome::Exit) {
    return sorvel::ui::ReportCommandLine(line);
  }
  // Japanese under ja_* and the C locale, English under any other (SORVEL_LANG=ja|en decides).
  sorvel::ui::InstallTranslations(app, QStringLiteral("handoff"));
  // Song names and tags are often Japanese: a Japanese face first spares the
  // fallback search for their glyphs in the default face at each menu, box and dialog.
  QApplication::setFont(sorvel::ui::GothicFont(QApplication::font().pointSizeF()));

  sorvel::handoff::Program program;
  if (!line.playList.isEmpty()) {
    program.window.playListFiles().LoadThePlayList(line.playList.toStdString());
  }
  program.window.show();
  return app.exec();
}
