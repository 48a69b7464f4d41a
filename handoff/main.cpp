// Sorvel3, the hand-off edition: the composition root. It makes the real
// services and hands them to the main window.
#include <QApplication>

#include "core/services/filesystem.h"
#include "core/services/systemfolder.h"
#include "desktop/qtdesktop.h"
#include "handoff/mainwindow.h"
#include "handoff/treefilesystem.h"

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Sorvel3"));
  QApplication::setApplicationVersion(QStringLiteral("3.0.0"));
  sorvel::ui::InstallJapaneseQtTexts(app);

  sorvel::ui::QtDesktopServices desktop(sorvel::ui::MakeAppFacts(3, 0, 0));
  sorvel::clsSystemFolder folders;
  sorvel::handoff::RealTreeFileSystem treeFs;
  sorvel::handoff::Main window({desktop, folders, treeFs, sorvel::RealFileSystem(), {}});
  desktop.setOwner(&window);
  window.show();
  return app.exec();
}
