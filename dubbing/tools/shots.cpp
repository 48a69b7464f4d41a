// Shows the main window (a temporary work folder, a few songs added), the
// about box and the recording window (over a player that plays nothing) on
// the X server in $DISPLAY and saves main.png, about.png, recording.png and
// the recording window before and in Step 2 into the folder given.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include "core/services/filesystem.h"
#include "core/services/systemfolder.h"
#include "desktop/filelistbox.h"
#include "desktop/fonts.h"
#include "desktop/qtdesktop.h"
#include "desktop/translations.h"
#include "dubbing/about.h"
#include "dubbing/folderlist.h"
#include "dubbing/mainwindow.h"
#include "dubbing/recording/playform.h"
#include "dubbing/version.h"
#include "tests/support/fakedesktop.h"
#include "tests/support/fakeplayer.h"
#include "tests/support/fakesonginfo.h"
#include "tests/support/faketimer.h"

namespace {

class NoRecording final : public sorvel::dubbing::RecordingLauncher {
 public:
  void open(sorvel::dubbing::MainWindowLink& main) override { main.showMain(); }
};

// A song's bytes ending in an ID3v1 tag with its artist and title.
std::string Tagged(const std::string& artist, const std::string& title) {
  std::string tag(128, '\0');
  tag.replace(0, 3, "TAG");
  tag.replace(3, title.size(), title);
  tag.replace(33, artist.size(), artist);
  return "not really music" + tag;
}

bool Write(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
  return static_cast<bool>(out);
}

bool Save(QWidget& window, const QString& file) {
  window.show();
  window.raise();
  if (!QTest::qWaitForWindowExposed(&window)) return false;
  QTest::qWait(300);  // let the window paint itself fully on the X server
  QPixmap shot = window.screen()->grabWindow(window.winId());
  if (shot.isNull()) shot = window.grab();
  return shot.save(file);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // The language and face the program itself sets, so the pictures show what users see.
  sorvel::ui::InstallTranslations(app, QStringLiteral("dubbing"));
  QApplication::setFont(sorvel::ui::GothicFont(QApplication::font().pointSizeF()));
  if (argc < 2) {
    std::fprintf(stderr, "usage: sorvel2-shots OUTPUT-FOLDER\n");
    return 2;
  }
  const QString out = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(out);

  QTemporaryDir temp;
  if (!temp.isValid()) return 1;
  const std::string root = temp.path().toStdString();
  const std::string work = root + "/作業フォルダ";
  const std::string songs = root + "/音楽";
  std::filesystem::create_directories(work);
  std::filesystem::create_directories(songs + "/アルバム");
  // The tags in plain ASCII: ID3v1 text is read in the Japanese code page.
  const std::pair<const char*, const char*> songList[] = {{"01 朝の歌.mp3", "Asa no Uta"},
                                                          {"02 Blue Hour.mp3", "Blue Hour"},
                                                          {"03 夕暮れ.mp3", "Yuugure"},
                                                          {"04 Night Drive.mp3", "Night Drive"},
                                                          {"05 ふるさと.wav", "Furusato"}};
  for (const auto& [name, title] : songList) {
    if (!Write(songs + "/" + name, Tagged("Sakura Ensemble", title))) return 1;
  }
  const std::string settings = root + "/Sorvel2.ini";
  if (!Write(settings, "TempFolder = " + work + "\r\n")) return 1;

  sorvel::ui::QtDesktopServices desktop(sorvel::ui::MakeAppFacts(sorvel::dubbing::kVersionMajor,
                                                                 sorvel::dubbing::kVersionMinor,
                                                                 sorvel::dubbing::kVersionPatch));
  NoRecording launcher;
  sorvel::clsSystemFolder folders;
  // One root volume, so that the pictures do not depend on the machine's disks.
  auto volumes = [] { return std::vector<sorvel::Mount>{{"/dev/sda1", "/", "ext4"}}; };
  // Lengths as if read, so that the run's panels and the tape's sides show.
  sorvel::testing::FakeSongInfo lengths;
  const std::int64_t songMs[] = {754'000, 281'000, 402'000, 333'000};
  for (int i = 0; i < 4; ++i) lengths.presetMs(work + "/" + songList[i].first, songMs[i]);
  sorvel::dubbing::Main window({desktop,
                                launcher,
                                folders,
                                sorvel::RealFileSystem(),
                                settings,
                                volumes,
                                {},
                                &lengths,
                                {},
                                {}});
  desktop.setOwner(&window);
  window.Form_Load();

  window.findChild<sorvel::dubbing::FolderList*>(QStringLiteral("DirList"))->setPath(songs);
  auto* files = window.findChild<sorvel::ui::FileListBox*>(QStringLiteral("FileList"));
  auto* add = window.findChild<QAbstractButton*>(QStringLiteral("btnADD"));
  files->selectIndex(0);
  for (int i = 0; i < 4; ++i) add->click();
  window.findChild<QAction*>(QStringLiteral("MenuMedia_c46"))->trigger();

  bool ok = Save(window, out + QStringLiteral("/main.png"));
  sorvel::dubbing::frmAbout about(desktop, &window);
  ok = Save(about, out + QStringLiteral("/about.png")) && ok;

  // The recording window in its volume test, over a player that plays
  // nothing, with boxes that answer themselves.
  sorvel::testing::FakeDesktop boxes;
  sorvel::testing::FakePlayer player;
  sorvel::testing::FakeTimer timer;
  player.durationSeconds = 200;
  player.positionSeconds = 65;
  sorvel::dubbing::PlayForm recording(player, timer, boxes, sorvel::RealFileSystem(), window);
  recording.open();
  QTest::qWait(300);
  if (player.onStatusChanged) player.onStatusChanged();
  ok = Save(recording, out + QStringLiteral("/recording.png")) && ok;
  // Step 2 under way, with the run's progress.
  recording.findChild<QAbstractButton*>(QStringLiteral("btnTestEnd"))->click();
  ok = Save(recording, out + QStringLiteral("/recording-sides.png")) && ok;
  recording.findChild<QAbstractButton*>(QStringLiteral("btnPlay"))->click();
  QTest::qWait(300);
  ok = Save(recording, out + QStringLiteral("/recording-progress.png")) && ok;
  std::printf("%s\n", ok ? "saved main.png, about.png and the recording window"
                         : "could not save the pictures");
  // Leaving without closing the window: its unload would ask about the copies.
  return ok ? 0 : 1;
}
