// Shows the print dialog and, for each layout, the print preview on the X
// server in $DISPLAY, and saves print-dialog.png, print-<layout>.png and
// print-<layout>.pdf into the folder given on the command line, in the
// language the programs would choose (SORVEL_LANG=en: English).
#include <cstdio>
#include <string>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QPrintPreviewDialog>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "core/gap.h"
#include "core/print/cardlayout.h"
#include "core/print/tracklist.h"
#include "core/services/filesystem.h"
#include "desktop/print/printdevices.h"
#include "desktop/print/printdialog.h"
#include "desktop/print/sheetpainter.h"
#include "desktop/qtdesktop.h"
#include "desktop/translations.h"

namespace {

using sorvel::print::Layout;
using sorvel::print::Side;
using sorvel::print::Song;

// Songs 1..count with made-up names, to show a long list.
std::vector<Song> Many(int count) {
  std::vector<Song> songs;
  // Numbers start at 1 and each song is 7 s longer than the one before: song 1 lasts 187 s, song
  // 45 lasts 495 s and song 99 lasts 873 s, so the times vary in width.
  for (int i = 1; i <= count; ++i) {
    songs.push_back({i,
                     "アーティスト " + std::to_string(i) + " - 曲名その " + std::to_string(i),
                     (180 + 7 * i) * 1000LL,
                     Side::None,
                     {},
                     false});
  }
  return songs;
}

// A short mixed list: Japanese and Latin titles, two sides, and one song without a length, so the
// layouts have to cope with each.
std::vector<Song> Songs() {
  const char* titles[] = {"森山直太朗 - さくら（独唱）",
                          "The Beatles - Let It Be",
                          "宇多田ヒカル - First Love",
                          "長渕剛 - 乾杯",
                          "Aimer - 蝶々結び",
                          "スピッツ - 空も飛べるはず",
                          "中島みゆき - 糸",
                          "Queen - Bohemian Rhapsody",
                          "サザンオールスターズ - TSUNAMI",
                          "Mr.Children - Tomorrow never knows",
                          "松任谷由実 - 春よ、来い",
                          "02 夕暮れ"};
  // In seconds, in the order of the titles. The 0 of the eleventh song means that its length is
  // not known: lengthMs then stays empty instead of becoming 0.
  const int seconds[] = {318, 243, 257, 402, 290, 261, 269, 355, 314, 401, 0, 198};
  std::vector<Song> songs;
  for (int i = 0; i < 12; ++i) {
    // Songs 1 to 6 go on side A and 7 to 12 on side B.
    Song song{i + 1, titles[i], {}, i < 6 ? Side::A : Side::B, {}, false};
    if (seconds[i] > 0) song.lengthMs = seconds[i] * 1000LL;
    songs.push_back(song);
  }
  return songs;
}

// With where each starts, and a live stretch: 04 to 06 joined, and 09 to 10.
std::vector<Song> Marked(std::vector<Song> songs) {
  sorvel::Transitions transitions;
  for (std::size_t i = 0; i < songs.size(); ++i) {
    // Entry i joins song i + 1 to the one after it, so 3 and 4 link songs 4, 5 and 6. The
    // remainder repeats the single pair in a long list: of 99 songs, 9, 29, 49, 69 and 89 run into
    // the next.
    transitions.joinedToNext.push_back(i == 3 || i == 4 || i % 20 == 8);
  }
  sorvel::print::SetStarts(songs, transitions);
  return songs;
}

// False when the window does not appear or the file cannot be saved.
bool Grab(QWidget& window, const QString& file) {
  if (!QTest::qWaitForWindowExposed(&window)) return false;
  QTest::qWait(400);  // let it paint fully on the X server
  // Takes the pixels from the screen, as the X server shows them. If that gives nothing, the
  // widget is rendered into a picture instead.
  QPixmap shot = window.screen()->grabWindow(window.winId());
  if (shot.isNull()) shot = window.grab();
  return shot.save(file);
}

// Runs `act` on the modal window once it is up, from inside its exec().
void WhenModal(const std::function<void(QWidget*)>& act) {
  // On the heap because it must outlive this function: the caller opens the modal window only
  // afterwards, and the timer looks for it every 50 ms from within that window's event loop.
  auto* timer = new QTimer;
  timer->setInterval(50);
  QObject::connect(timer, &QTimer::timeout, [timer, act] {
    if (QWidget* modal = QApplication::activeModalWidget()) {
      // Stopped before `act`, which waits in an event loop of its own: a timer still running would
      // fire there and start `act` again. The deletion is put off because the timer is still
      // sending the signal that runs this code.
      timer->stop();
      timer->deleteLater();
      act(modal);
    }
  });
  timer->start();
}

}  // namespace

// Returns 2 without an output folder, 1 when any picture or PDF could not be saved, and 0
// otherwise.
int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // The language the programs choose (SORVEL_LANG, the locale); both print alike.
  sorvel::ui::InstallTranslations(app, QStringLiteral("handoff"));
  if (argc < 2) {
    std::fprintf(stderr, "usage: sorvel-print-shots OUTPUT-FOLDER\n");
    return 2;
  }
  const QString out = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(out);
  bool ok = true;

  sorvel::ui::QtDesktopServices desktop(sorvel::ui::MakeAppFacts(3, 0, 0));
  sorvel::ui::QtPrintDevices devices;
  sorvel::ui::PrintDialog dialog({desktop, devices, sorvel::RealFileSystem()},
                                 {Songs(), "夏のドライブ", QDir::homePath().toStdString()});
  dialog.show();
  // Grab stands before `ok`, so an earlier failure does not skip this picture and is not forgotten
  // either. The lines below keep the same order.
  ok = Grab(dialog, out + QStringLiteral("/print-dialog.png")) && ok;

  struct Shot {
    Layout layout;
    const char* name;
    std::vector<Song> songs;
  };
  // The name becomes part of the file names, so it must differ for each row, also where two rows
  // share a layout.
  const Shot shots[] = {{Layout::Cassette, "cassette", Songs()},
                        {Layout::MiniDisc, "md", Songs()},
                        {Layout::CompactDisc, "cd", Songs()},
                        {Layout::CompactDisc, "cd-long", Many(45)},
                        {Layout::TrackMarks, "marks", Marked(Songs())},
                        {Layout::TrackMarks, "marks-long", Marked(Many(99))}};
  for (const Shot& shot : shots) {
    const auto sheet =
        sorvel::print::LayOut(shot.songs, shot.layout, "夏のドライブ", sorvel::ui::PrintMeasure());
    const QString base = out + QStringLiteral("/print-") + QString::fromLatin1(shot.name);
    QFile pdf(base + QStringLiteral(".pdf"));
    // A PDF of no bytes counts as a failure, like a file that cannot be opened.
    ok = pdf.open(QIODevice::WriteOnly) &&
         pdf.write(sorvel::ui::SheetPdf(sheet, QStringLiteral("夏のドライブ"))) > 0 && ok;
    pdf.close();
    // Set up before preview(), which does not return until the window is closed. That is also why
    // `ok` can be captured by reference.
    WhenModal([&ok, base](QWidget* preview) {
      preview->resize(860, 820);
      ok = Grab(*preview, base + QStringLiteral(".png")) && ok;
      // Ends the preview's event loop, so that the program goes on to the next layout.
      preview->close();
    });
    devices.preview(sheet, &dialog);
    // The message about the fit is just printed; it does not change the exit code.
    const std::string message = sorvel::print::FitMessage(sheet);
    if (!message.empty()) std::printf("%s: %s\n", shot.name, message.c_str());
  }
  std::printf("%s\n", ok ? "saved the print pictures" : "could not save the pictures");
  return ok ? 0 : 1;
}
