// Shows the hand-off edition's windows in a real X server and saves a PNG of
// each: main.png (a folder chosen, a few songs in the play list) and
// splash.png. Usage: sorvel3-shots <output folder>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <QWindow>
#include <cstdio>

#include "core/services/filesystem.h"
#include "core/services/systemfolder.h"
#include "desktop/filelistbox.h"
#include "desktop/fonts.h"
#include "desktop/qtdesktop.h"
#include "desktop/translations.h"
#include "handoff/imltreeview.h"
#include "handoff/mainwindow.h"
#include "handoff/splashform.h"
#include "handoff/treefilesystem.h"
#include "handoff/version.h"

namespace {

// Lets the window be mapped and painted.
bool Settle(QWidget& widget) {
  QElapsedTimer clock;
  clock.start();
  while (!(widget.windowHandle() && widget.windowHandle()->isExposed())) {
    if (clock.elapsed() > 5000) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 50);
  }
  while (clock.elapsed() < 800) QApplication::processEvents(QEventLoop::AllEvents, 50);
  return true;
}

bool Save(QWidget& widget, const QString& file) {
  if (!Settle(widget)) {
    std::fprintf(stderr, "sorvel3-shots: %s was never shown\n", qPrintable(file));
    return false;
  }
  // From the screen, so the window's outline shows as it is on the desktop.
  const QRect frame = widget.frameGeometry();
  const QPixmap shot =
      widget.screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
  if (shot.isNull() || !shot.save(file)) {
    std::fprintf(stderr, "sorvel3-shots: cannot save %s\n", qPrintable(file));
    return false;
  }
  std::printf("%s\n", qPrintable(file));
  return true;
}

bool Touch(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly);
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  // The language and face the program itself sets, so the pictures show what users see.
  sorvel::ui::InstallTranslations(app, QStringLiteral("handoff"));
  QApplication::setFont(sorvel::ui::GothicFont(QApplication::font().pointSizeF()));
  if (argc != 2) {
    std::fprintf(stderr, "usage: sorvel3-shots <output folder>\n");
    return 2;
  }
  const QDir out(QString::fromLocal8Bit(argv[1]));
  if (!QDir().mkpath(out.absolutePath())) {
    std::fprintf(stderr, "sorvel3-shots: cannot make %s\n", argv[1]);
    return 1;
  }

  // A music folder of a few songs, Japanese names among them.
  QTemporaryDir music;
  const QString folder = music.path() + QStringLiteral("/ミュージック");
  const QStringList songs = {QStringLiteral("01 朝の歌.mp3"), QStringLiteral("02 Blue Hour.mp3"),
                             QStringLiteral("03 夜想曲.mp3"), QStringLiteral("04 海辺.wav"),
                             QStringLiteral("ベスト.m3u")};
  if (!music.isValid() || !QDir().mkpath(folder + QStringLiteral("/ライブ"))) return 1;
  for (const QString& song : songs) {
    if (!Touch(folder + u'/' + song)) return 1;
  }

  sorvel::ui::QtDesktopServices desktop(sorvel::ui::MakeAppFacts(sorvel::handoff::kVersionMajor,
                                                                 sorvel::handoff::kVersionMinor,
                                                                 sorvel::handoff::kVersionPatch));
  sorvel::clsSystemFolder folders;
  sorvel::handoff::RealTreeFileSystem treeFs;
  sorvel::handoff::Main window({desktop, folders, treeFs, sorvel::RealFileSystem(), {}});
  desktop.setOwner(&window);
  window.move(10, 10);
  window.show();

  window.dirList()->setPath(folder.toStdString());
  for (int i = 0; i < 3; ++i) {
    window.playList().AppendEntry((folder + u'/' + songs[i]).toStdString());
  }
  window.btnADD_Click();  // selects the first file, adds nothing
  window.btnADD_Click();  // adds it, selects the next
  window.playList().select(1);

  bool ok = Save(window, out.filePath(QStringLiteral("main.png")));

  sorvel::handoff::SplashForm splash(desktop, &window);
  splash.show();
  ok = Save(splash, out.filePath(QStringLiteral("splash.png"))) && ok;
  return ok ? 0 : 1;
}
