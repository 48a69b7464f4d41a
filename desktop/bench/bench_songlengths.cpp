// Song lengths of 99 MP3 files: the TagLib path against ffprobe of the same
// files, in the same run; and the longest stall of the event loop while 99
// songs are added to a play list whose run-length panel follows every add.
// Prints medians and ratios; asserts nothing.
#include <QApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/playlist/playlist.h"
#include "desktop/runlengthpanels.h"
#include "desktop/songlengths.h"
#include "desktop/statusbar.h"

namespace {

bool Run(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// 99 four-minute songs: a third CBR, a third VBR with the LAME header, a
// third VBR without any header (counted frame by frame).
QStringList MakeSongs(const QString& dir) {
  const QString wav = dir + QStringLiteral("/src.wav");
  if (!Run(QStringLiteral("sox"),
           {QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("44100"),
            QStringLiteral("-c"), QStringLiteral("2"), wav, QStringLiteral("synth"),
            QStringLiteral("240"), QStringLiteral("pinknoise"), QStringLiteral("vol"),
            QStringLiteral("0.3")})) {
    return {};
  }
  const QStringList kinds[] = {
      {QStringLiteral("--cbr"), QStringLiteral("-b"), QStringLiteral("192")},
      {QStringLiteral("-V"), QStringLiteral("2")},
      {QStringLiteral("-t"), QStringLiteral("-V"), QStringLiteral("2")},
  };
  QStringList encoded;
  for (int k = 0; k < 3; ++k) {
    const QString mp3 = dir + QStringLiteral("/kind%1.mp3").arg(k);
    if (!Run(QStringLiteral("lame"),
             QStringList{QStringLiteral("--quiet")} + kinds[k] + QStringList{wav, mp3})) {
      return {};
    }
    encoded << mp3;
  }
  QStringList songs;
  for (int i = 0; i < 99; ++i) {
    const QString song = dir + QStringLiteral("/song%1.mp3").arg(i, 2, 10, QLatin1Char('0'));
    if (!QFile::copy(encoded[i % 3], song)) return {};
    songs << song;
  }
  return songs;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QTemporaryDir dir;
  const QStringList songs = MakeSongs(dir.path());
  if (songs.size() != 99) {
    std::fprintf(stderr, "could not make the songs (sox and lame are needed)\n");
    return 1;
  }

  // Warm the page cache for both sides alike.
  for (const QString& song : songs) sorvel::ui::ReadSongLengthMs(song);

  std::vector<double> taglib, ffprobe;
  for (int round = 0; round < 5; ++round) {
    QElapsedTimer t;
    t.start();
    int known = 0;
    for (const QString& song : songs) known += sorvel::ui::ReadSongLengthMs(song) ? 1 : 0;
    taglib.push_back(t.nsecsElapsed() / 1e6);
    if (known != 99) std::fprintf(stderr, "only %d of 99 lengths read\n", known);
  }
  for (int round = 0; round < 3; ++round) {
    QElapsedTimer t;
    t.start();
    for (const QString& song : songs) {
      Run(QStringLiteral("ffprobe"),
          {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
           QStringLiteral("format=duration"), QStringLiteral("-of"), QStringLiteral("csv=p=0"),
           song});
    }
    ffprobe.push_back(t.nsecsElapsed() / 1e6);
  }
  const double ours = Median(taglib), theirs = Median(ffprobe);
  std::printf("lengths of 99 MP3 files (4 min; CBR, VBR with header, VBR without)\n");
  std::printf("  TagLib path  median %8.1f ms  (%d rounds)\n", ours, int(taglib.size()));
  std::printf("  ffprobe      median %8.1f ms  (%d rounds)\n", theirs, int(ffprobe.size()));
  std::printf("  ratio        %.1fx faster\n", theirs / ours);

  // Adding 99 songs, one per turn of the event loop, with the lengths read in
  // the background; a 1 ms probe timer measures how late the loop gets to it.
  std::vector<double> stalls;
  for (int round = 0; round < 5; ++round) {
    sorvel::ui::TagLibSongInfo info;  // a fresh cache: every length is read
    sorvel::ui::SongCountStatusBar bar;
    sorvel::ui::RunLengthPanels panels(bar, info, [] { return sorvel::medium::Gaps{}; });
    sorvel::PlayList list;
    QElapsedTimer clock;
    clock.start();
    qint64 last = clock.nsecsElapsed();
    double worst = 0;
    QTimer probe;
    probe.setInterval(1);
    QObject::connect(&probe, &QTimer::timeout, [&] {
      const qint64 now = clock.nsecsElapsed();
      worst = std::max(worst, (now - last) / 1e6);
      last = now;
    });
    probe.start();
    int added = 0;
    QTimer adder;
    adder.setInterval(0);
    QObject::connect(&adder, &QTimer::timeout, [&] {
      if (added == 99) {
        adder.stop();
        return;
      }
      list.AppendEntry(songs[added++].toStdString());
      bar.setSongCount(list.count());
      panels.setPlayList(list);
    });
    adder.start();
    QElapsedTimer all;
    all.start();
    while (added < 99 || panels.plan().unknownSongs > 0) {
      app.processEvents(QEventLoop::AllEvents, 5);
      if (all.elapsed() > 60000) break;
    }
    probe.stop();
    stalls.push_back(worst);
    if (round == 0) {
      std::printf("adding 99 songs: all lengths known after %lld ms, panel \"%s\"\n",
                  static_cast<long long>(all.elapsed()), bar.totalText().toUtf8().constData());
    }
  }
  std::printf("  longest event-loop stall  median %.1f ms, worst %.1f ms (%d rounds; probe 1 ms)\n",
              Median(stalls), *std::max_element(stalls.begin(), stalls.end()), int(stalls.size()));
  return 0;
}
