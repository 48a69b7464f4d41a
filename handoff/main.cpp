// Sorvel3, the hand-off edition: the composition root. It makes the real
// services and hands them to the main window.
#include <QApplication>
#include <QDir>

#include "core/services/filesystem.h"
#include "core/services/systemfolder.h"
#include "desktop/commandline.h"
#include "desktop/qtdesktop.h"
#include "handoff/mainwindow.h"
#include "handoff/treefilesystem.h"

namespace {

sorvel::ui::CommandLine Read(const QStringList& arguments) {
  return sorvel::ui::ReadCommandLine(
      arguments, QStringLiteral("sorvel3"), QStringLiteral("3.0.0"),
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
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Sorvel3"));
  QApplication::setApplicationVersion(QStringLiteral("3.0.0"));
  const sorvel::ui::CommandLine line = Read(QCoreApplication::arguments());
  if (line.outcome == sorvel::ui::CommandLine::Outcome::Exit) {
    return sorvel::ui::ReportCommandLine(line);
  }
  sorvel::ui::InstallJapaneseQtTexts(app);

  sorvel::ui::QtDesktopServices desktop(sorvel::ui::MakeAppFacts(3, 0, 0));
  sorvel::clsSystemFolder folders;
  sorvel::handoff::RealTreeFileSystem treeFs;
  sorvel::handoff::Main window({desktop, folders, treeFs, sorvel::RealFileSystem(), {}});
  desktop.setOwner(&window);
  if (!line.playList.isEmpty()) window.playListFiles().LoadThePlayList(line.playList.toStdString());
  window.show();
  return app.exec();
}
