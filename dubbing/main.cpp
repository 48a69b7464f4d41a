#include <clocale>

#include <QApplication>

#include "core/services/filesystem.h"
#include "core/services/systemfolder.h"
#include "desktop/qtdesktop.h"
#include "dubbing/handover.h"
#include "dubbing/mainwindow.h"
#include "dubbing/settingsfile.h"

// The composition root of Sorvel2: the real services, handed to the main window.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // The player needs C number formatting whatever the user's locale.
  std::setlocale(LC_NUMERIC, "C");
  sorvel::ui::InstallJapaneseQtTexts(app);

  sorvel::ui::QtDesktopServices desktop(sorvel::ui::MakeAppFacts(2, 0, 0));
  std::unique_ptr<sorvel::dubbing::RecordingLauncher> launcher =
      sorvel::dubbing::MakeRecordingLauncher(desktop);
  sorvel::clsSystemFolder folders;

  sorvel::dubbing::Main main({desktop,
                              *launcher,
                              folders,
                              sorvel::RealFileSystem(),
                              sorvel::dubbing::SettingsFilePath(desktop.app()),
                              {},
                              {}});
  desktop.setOwner(&main);
  QObject::connect(&main, &sorvel::dubbing::Main::unloaded, &app, &QCoreApplication::quit,
                   Qt::QueuedConnection);
  main.load();
  main.show();
  return app.exec();
}
