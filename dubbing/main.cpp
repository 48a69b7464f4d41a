#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <thread>

#include <QApplication>
#include <QDir>
#include <QLockFile>

#include "core/loudness/cache.h"
#include "core/loudness/pooledscanner.h"
#include "core/paths.h"
#include "core/services/filesystem.h"
#include "core/services/systemfolder.h"
#include "core/volumes.h"
#include "desktop/commandline.h"
#include "desktop/copyprogress.h"
#include "desktop/fonts.h"
#include "desktop/nametext.h"
#include "desktop/qtdesktop.h"
#include "desktop/songlengths.h"
#include "desktop/songtags.h"
#include "desktop/translations.h"
#include "dubbing/handover.h"
#include "dubbing/loudnessmodule.h"
#include "dubbing/mainwindow.h"
#include "dubbing/recording/moduleloader.h"
#include "dubbing/settingsfile.h"
#include "dubbing/version.h"

namespace {

sorvel::ui::CommandLine Read(const QStringList& arguments) {
  return sorvel::ui::ReadCommandLine(
      arguments, QStringLiteral("sorvel2"), QString::fromLatin1(sorvel::dubbing::kVersion),
      QStringLiteral("Sorvel2: plays a play list to the sound output with 5 seconds of silence "
                     "between songs, for dubbing to a recorder."),
      QDir::currentPath());
}

}  // namespace

// The composition root of Sorvel2: the real services, handed to the main window.
int main(int argc, char** argv) {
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
  // The window's class and the lock's holder name, whatever name the program
  // was started by (the menu's sorvel2 is a link to Sorvel2).
  QApplication::setApplicationName(QStringLiteral("Sorvel2"));
  QGuiApplication::setDesktopFileName(QStringLiteral("org.example.sorvel.Sorvel2"));
  const sorvel::ui::CommandLine line = Read(QCoreApplication::arguments());
  if (line.outcome == sorvel::ui::CommandLine::Outcome::Exit) {
    return sorvel::ui::ReportCommandLine(line);
  }
  // The one place the program sets its locale: mpv refuses to start unless
  // numbers are formatted the C way, whatever the user's locale.
  std::setlocale(LC_NUMERIC, "C");
  // Japanese under ja_* and the C locale, English under any other (SORVEL_LANG=ja|en decides).
  sorvel::ui::InstallTranslations(app, QStringLiteral("dubbing"));
  // Song names and tags are often Japanese: a Japanese face first spares the
  // fallback search for their glyphs in the default face at each menu, box and dialog.
  QApplication::setFont(sorvel::ui::GothicFont(QApplication::font().pointSizeF()));

  sorvel::ui::QtDesktopServices desktop(sorvel::ui::MakeAppFacts(sorvel::dubbing::kVersionMajor,
                                                                 sorvel::dubbing::kVersionMinor,
                                                                 sorvel::dubbing::kVersionPatch));
  const std::string settingsPath = sorvel::dubbing::SettingsFilePath(desktop.app());
  std::unique_ptr<QLockFile> alone;
  if (!sorvel::dubbing::StartAlone(settingsPath, desktop, alone)) return 0;
  std::unique_ptr<sorvel::dubbing::RecordingLauncher> launcher =
      sorvel::dubbing::MakeModuleRecordingLauncher(
          desktop, sorvel::RealFileSystem(),
          sorvel::path::JoinPath(desktop.app().programFolder,
                                 sorvel::dubbing::kRecordingModuleName));
  sorvel::clsSystemFolder folders;
  const char* home = std::getenv("HOME");
  auto volumes = [home = std::string(home ? home : "")] {
    return sorvel::UserVolumes(sorvel::ReadMountTable(sorvel::RealFileSystem()), home);
  };

  // Four songs at once at most: the scan runs beside the user's work.
  sorvel::loudness::PooledScanner::Options scanning;
  scanning.threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
  scanning.measure = sorvel::dubbing::ModuleMeasure(
      sorvel::path::JoinPath(desktop.app().programFolder, sorvel::dubbing::kLoudnessModuleName));
  scanning.post = [&app](std::function<void()> task) {
    QMetaObject::invokeMethod(&app, std::move(task), Qt::QueuedConnection);
  };
  scanning.cachePath = sorvel::loudness::DefaultCachePath();
  scanning.fs = &sorvel::RealFileSystem();
  sorvel::loudness::PooledScanner scanner(scanning);

  sorvel::ui::TagLibSongInfo songLengths;
  sorvel::ui::TagLibSongTags songTags;
  sorvel::ui::FolderReaders folderReaders;
  sorvel::dubbing::Main main({
      .desktop = desktop,
      .launcher = *launcher,
      .folders = folders,
      .fs = sorvel::RealFileSystem(),
      .settingsPath = settingsPath,
      .volumes = volumes,
      .songLengths = &songLengths,
      .loudness = &scanner,
      .runCopy =
          [](const std::string& name, const sorvel::ui::CopyWork& copy) {
            sorvel::ui::CopyWithProgress(QApplication::activeWindow(), sorvel::ui::NameText(name),
                                         copy);
          },
      .readFolders = folderReaders.run(),
      .songTags = &songTags,
  });
  desktop.setOwner(&main);
  QObject::connect(&main, &sorvel::dubbing::Main::unloaded, &app, &QCoreApplication::quit,
                   Qt::QueuedConnection);
  main.Form_Load();
  if (!line.playList.isEmpty()) main.openPlayList(line.playList.toStdString());
  main.show();
  return app.exec();
}
