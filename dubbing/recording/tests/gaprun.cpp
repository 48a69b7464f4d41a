// Runs a whole dubbing run through the recording window with the real player
// and gap timer, pressing the buttons as a user would: waits for the volume
// test's song to end, ends Step 1, starts Step 2 and lets the run finish.
// Prints "gaprun: step 2" when Step 2 starts and "gaprun: back to the list"
// when the run has ended, and the process's CPU time and peak memory at the
// end. For the sound test and the gap benchmark, which record the sound
// output meanwhile.
//
// usage: gaprun [--ao NAME] [--gap-by pause|silence] [--rate 44100|48000]
//               [--device NAME] [--coarse-timer] SONG...
//   --ao NAME        mpv's audio output; default: the session's sound server's
//   --rate R         the output rate of the run
//   --device NAME    mpv's audio device
//   --list-devices   prints the devices the output dialog offers, and ends
//   --real-boxes     the desktop's real message boxes (to look at them)
//   --gap-by pause   make the gap by pausing the next song instead of with
//                    generated silence (the player's fallback)
//   --coarse-timer   a plain QTimer as the gap timer
//   --normalize      measures the songs first (the real scanner, no cache)
//                    and evens them out
//   --loudest S      Step 1 loops the loudest stretch (measured first, as
//                    above) and is ended after S seconds of it
//   --gap MS         the list's gap (default 5000)
//   --join N         song N (counted from 1) is joined to the next; repeatable
#include <sys/resource.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/loudness/measure.h"
#include "core/loudness/pooledscanner.h"
#include "desktop/qtdesktop.h"
#include "dubbing/player/mpvdevices.h"
#include "dubbing/player/mpvplayer.h"
#include "dubbing/player/precisetimer.h"
#include "dubbing/recording/playform.h"
#include "dubbing/recording/tests/fakemain.h"
#include "tests/support/fakedesktop.h"

using namespace sorvel;

namespace {

class CoarseTimer : public Timer {
 public:
  CoarseTimer() {
    QObject::connect(&m_timer, &QTimer::timeout, [this] { onTimeout(); });
  }
  void start(int ms) override { m_timer.start(ms); }
  void stop() override { m_timer.stop(); }
  bool isActive() const override { return m_timer.isActive(); }

 private:
  QTimer m_timer;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");

  dubbing::MpvPlayer::Options options;
  bool coarse = false;
  bool normalize = false;
  double loudestSeconds = 0;
  bool listDevices = false;
  bool realBoxesWanted = false;
  std::vector<std::string> songs;
  Transitions transitions;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--gap-by") == 0 && i + 1 < argc) {
      if (std::strcmp(argv[++i], "pause") == 0) options.gapBySilence = false;
    } else if (std::strcmp(argv[i], "--ao") == 0 && i + 1 < argc) {
      options.audioOutput = argv[++i];
    } else if (std::strcmp(argv[i], "--rate") == 0 && i + 1 < argc) {
      options.outputRate = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--device") == 0 && i + 1 < argc) {
      options.audioDevice = argv[++i];
    } else if (std::strcmp(argv[i], "--real-boxes") == 0) {
      realBoxesWanted = true;
    } else if (std::strcmp(argv[i], "--list-devices") == 0) {
      listDevices = true;
    } else if (std::strcmp(argv[i], "--coarse-timer") == 0) {
      coarse = true;
    } else if (std::strcmp(argv[i], "--normalize") == 0) {
      normalize = true;
    } else if (std::strcmp(argv[i], "--loudest") == 0 && i + 1 < argc) {
      loudestSeconds = std::atof(argv[++i]);
    } else if (std::strcmp(argv[i], "--gap") == 0 && i + 1 < argc) {
      transitions.gapMilliseconds = std::atoi(argv[++i]);
    } else if (std::strcmp(argv[i], "--join") == 0 && i + 1 < argc) {
      const int song = std::atoi(argv[++i]);
      if (song >= 1 && song <= 99) {
        transitions.joinedToNext.resize(
            std::max<std::size_t>(transitions.joinedToNext.size(), song));
        transitions.joinedToNext[song - 1] = true;
      }
    } else {
      songs.push_back(argv[i]);
    }
  }
  if (listDevices) {
    for (const auto& device : dubbing::ListAudioDevices()) {
      std::printf("%s\t%s\n", device.name.c_str(), device.description.c_str());
    }
    return 0;
  }
  if (songs.empty()) {
    std::fprintf(
        stderr,
        "usage: gaprun [--ao NAME] [--gap-by pause|silence] [--rate 44100|48000] [--device NAME]\n"
        "       [--coarse-timer] SONG...\n");
    return 2;
  }

  testing::FakeDesktop desktop;
  testing::FakeMain main;
  main.setSongs(songs);
  main.links = transitions;
  options.gapMilliseconds = transitions.gapMilliseconds;
  loudness::PooledScanner::Options scanning;
  scanning.measure = [](const std::string& path, const std::atomic<bool>& stop) {
    return loudness::MeasureSong(path, stop);
  };
  scanning.post = [&app](std::function<void()> task) {
    QMetaObject::invokeMethod(&app, std::move(task), Qt::QueuedConnection);
  };
  loudness::PooledScanner scanner(scanning);
  if (normalize || loudestSeconds > 0) {
    main.options = {loudestSeconds > 0 ? loudness::LevelTest::Loudest : loudness::LevelTest::First,
                    normalize, &scanner};
  }
  dubbing::MpvPlayer player(options);
  dubbing::PreciseTimer precise;
  CoarseTimer plain;
  Timer& timer = coarse ? static_cast<Timer&>(plain) : precise;
  // The real boxes, to look at them under a window manager.
  ui::QtDesktopServices realBoxes(ui::MakeAppFacts(2, 0, 0));
  DesktopServices& boxes = realBoxesWanted ? static_cast<DesktopServices&>(realBoxes) : desktop;
  QPointer<dubbing::PlayForm> form =
      new dubbing::PlayForm(player, timer, boxes, RealFileSystem(), main);
  realBoxes.setOwner(form);

  int result = 0;
  // When the run ended, for a caller that times it: seen by the poll, or at
  // the latest when closing the window has ended the event loop.
  bool back = false;
  const auto backToTheList = [&back] {
    if (back) return;
    back = true;
    std::printf("gaprun: back to the list\n");
    std::fflush(stdout);
  };
  enum { WaitStep1Song, WaitStep1End, Step2, Done } phase = WaitStep1Song;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (!form) return;
    auto* message = form->findChild<QLineEdit*>(QStringLiteral("MessageArea"));
    if (main.showCount > 0 && phase != Step2 && phase != Done) {
      // Back to the play list before the run: the box says why.
      std::fprintf(stderr, "gaprun: %s\n", desktop.lastMessage().text.c_str());
      result = 5;
      phase = Done;
      app.quit();
      return;
    }
    switch (phase) {
      case WaitStep1Song:
        // The song's description, once the scan (when there is one) is done.
        if (!message->text().isEmpty() && !message->text().startsWith(QStringLiteral("測定中"))) {
          phase = WaitStep1End;
        }
        break;
      case WaitStep1End: {
        // A looped stretch never ends by itself.
        static QElapsedTimer looped;
        if (!looped.isValid()) looped.start();
        const bool over = loudestSeconds > 0 ? looped.elapsed() >= loudestSeconds * 1000
                                             : message->text().isEmpty();
        if (over) {
          form->findChild<QPushButton*>(QStringLiteral("btnTestEnd"))->click();
          phase = Step2;
          QTimer::singleShot(500, form, [&] {
            form->findChild<QPushButton*>(QStringLiteral("btnPlay"))->click();
            std::printf("gaprun: step 2\n");
            std::fflush(stdout);
          });
        }
        break;
      }
      case Step2:
        if (main.showCount > 0) {
          backToTheList();
          phase = Done;
          QTimer::singleShot(300, &app, &QCoreApplication::quit);
        }
        break;
      case Done:
        break;
    }
  });
  // Often enough for the user's pace; more would be the benchmark's own cost.
  poll.start(100);
  form->open();
  // A run that cannot finish must not hold the caller for ever.
  const int limitMs = static_cast<int>(songs.size()) * 30000 + 30000;
  QTimer::singleShot(limitMs, &app, [&] {
    std::fprintf(stderr, "gaprun: the run did not finish\n");
    result = 3;
    app.quit();
  });
  app.exec();
  if (phase == Step2 && main.showCount > 0) backToTheList();
  if (desktop.messages.size() > 1) {
    std::fprintf(stderr, "gaprun: %s\n", desktop.lastMessage().text.c_str());
    result = 4;
  }
  delete form.data();

  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const double cpu = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
                     usage.ru_stime.tv_usec / 1e6;
  std::printf("cpu %.2f s, peak memory %.1f MB\n", cpu, usage.ru_maxrss / 1024.0);
  return result;
}
