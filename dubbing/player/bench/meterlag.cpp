// How far the level meter's readings are from the sound: plays a song that
// starts and ends abruptly, records the null sink of a PulseAudio server of
// our own through parec at the same time, and prints when the recording and
// the meter each saw the song begin, step from quiet to loud halfway, and end. Prints figures,
// asserts nothing.
//
// usage: meterlag SONG [ROUNDS]    (run by meterlag.sh, which starts the server)
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTimer>
#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "dubbing/player/mpvplayer.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  if (argc < 2) return 2;
  const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
  QElapsedTimer clock;
  clock.start();

  // The recording: each chunk timed as it arrives (parec asks for 10 ms).
  QProcess parec;
  std::vector<double> soundOn, soundOff, soundLoud;
  bool sounding = false;
  long long silentRun = 0;
  parec.start(QStringLiteral("parec"),
              {QStringLiteral("-d"), QStringLiteral("rec.monitor"), QStringLiteral("--raw"),
               QStringLiteral("--format=s16le"), QStringLiteral("--rate=44100"),
               QStringLiteral("--channels=2"), QStringLiteral("--latency-msec=10")});
  QObject::connect(&parec, &QProcess::readyReadStandardOutput, [&] {
    const double now = clock.nsecsElapsed() / 1e6;
    const QByteArray data = parec.readAllStandardOutput();
    const long long frames = data.size() / 4;
    for (long long k = 0; k < frames; ++k) {
      const bool zero = std::memcmp(data.constData() + 4 * k, "\0\0\0\0", 4) == 0;
      std::int16_t sample[2];
      std::memcpy(sample, data.constData() + 4 * k, 4);
      const bool loud = std::max(std::abs(int(sample[0])), std::abs(int(sample[1]))) > 3277;
      const double at = now - (frames - k) * 1000.0 / 44100;
      if (!zero && !sounding) {
        sounding = true;
        soundOn.push_back(at);
      }
      if (sounding && loud && soundLoud.size() < soundOn.size()) soundLoud.push_back(at);
      silentRun = zero ? silentRun + 1 : 0;
      if (sounding && silentRun == 4410) {  // 100 ms of zeros: the song is over
        sounding = false;
        soundOff.push_back(at - 100);
      }
    }
  });

  sorvel::dubbing::MpvPlayer player;
  std::vector<double> meterOn, meterOff, meterLoud;
  bool lit = false;
  player.onLevels = [&](double left, double right) {
    const bool now = std::max(left, right) > -60;
    if (now && std::max(left, right) > -20 && meterLoud.size() < meterOn.size()) {
      meterLoud.push_back(clock.nsecsElapsed() / 1e6);
    }
    if (now != lit) (now ? meterOn : meterOff).push_back(clock.nsecsElapsed() / 1e6);
    lit = now;
  };
  int played = 0;
  player.onEndOfStream = [&] {
    QTimer::singleShot(1500, &app, [&] {
      if (++played < rounds) {
        player.setFileName(argv[1]);
      } else {
        app.quit();
      }
    });
  };
  // The idle null sink starts with a 2 s latency; play once it settled.
  QTimer::singleShot(3000, &app, [&] { player.setFileName(argv[1]); });
  QTimer::singleShot(60000, &app, &QCoreApplication::quit);
  app.exec();
  parec.kill();
  parec.waitForFinished();

  std::printf("meter - sound (ms)   start    loud     end\n");
  std::vector<double> starts, louds, ends;
  const std::size_t n = std::min({soundOn.size(), meterOn.size(), soundOff.size(), meterOff.size(),
                                  soundLoud.size(), meterLoud.size()});
  for (std::size_t i = 0; i < n; ++i) {
    starts.push_back(meterOn[i] - soundOn[i]);
    louds.push_back(meterLoud[i] - soundLoud[i]);
    ends.push_back(meterOff[i] - soundOff[i]);
    std::printf("round %2zu          %+7.1f %+7.1f %+7.1f\n", i + 1, starts.back(), louds.back(),
                ends.back());
  }
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? NAN : v[v.size() / 2];
  };
  std::printf("median start %+.1f ms, the quiet-to-loud step %+.1f ms, end %+.1f ms (%zu rounds)\n",
              median(starts), median(louds), median(ends), n);
  return 0;
}
