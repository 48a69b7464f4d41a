#include <QCoreApplication>
#include <QTest>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "dubbing/player/mpvplayer.h"
#include "tests/support/tempdir.h"
#include "tests/support/wavfile.h"

// The loop and the gain through the real mpv, written by mpv's pcm output to
// a file instead of a sound card: what the output got, sample for sample.
using sorvel::dubbing::MpvPlayer;
using sorvel::testing::TempDir;

namespace {

// Stereo 44.1 kHz 16-bit: frame k holds k and -k (mod 2^15), so every frame
// of the song is told apart from every other.
std::string Ramp(int frames, std::vector<std::int16_t>* samples) {
  std::vector<std::int32_t> values;
  for (int k = 0; k < frames; ++k) {
    const auto left = static_cast<std::int16_t>(k % 30000 + 1);
    const auto right = static_cast<std::int16_t>(-(k % 30000) - 1);
    values.push_back(left);
    values.push_back(right);
    samples->push_back(left);
    samples->push_back(right);
  }
  return sorvel::testing::WavBytes(44100, 2, 16, values);
}

// Plays with the pcm output into `out` (32-bit samples, no header) for
// `milliseconds`, then stops.
std::vector<std::int32_t> PlayInto(const std::string& out, int milliseconds,
                                   const std::function<void(MpvPlayer&)>& play) {
  MpvPlayer::Options options;
  options.audioOutput = "pcm";
  options.extra = {{"ao-pcm-file", out}, {"ao-pcm-waveheader", "no"}};
  {
    MpvPlayer player(options);
    if (!player.isStarted()) return {};
    play(player);
    QTest::qWait(milliseconds);
    player.setFileName({});
    QTest::qWait(100);
  }
  const std::string bytes = TempDir::read(out);
  std::vector<std::int32_t> samples(bytes.size() / 4);
  std::memcpy(samples.data(), bytes.data(), samples.size() * 4);
  return samples;
}

}  // namespace

class TestMpvLoop : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { std::setlocale(LC_NUMERIC, "C"); }

  void stretchRepeatsSampleForSampleWithNoGap() {
    TempDir dir;
    std::vector<std::int16_t> source;
    const std::string song = dir.write("ramp.wav", Ramp(3 * 44100, &source));
    // 0.5 s from 1.0 s: frames 44100 to 66149.
    const auto heard =
        PlayInto(dir / "out.pcm", 2500, [&](MpvPlayer& player) { player.setLoop(song, 1.0, 0.5); });
    std::size_t first = 0;
    while (first < heard.size() && heard[first] == 0) ++first;
    const std::size_t stretch = std::size_t{22050} * 2;
    QVERIFY2(heard.size() >= first + 3 * stretch, "fewer than three rounds of the stretch");
    for (std::size_t round = 0; round < 3; ++round) {
      for (std::size_t i = 0; i < stretch; ++i) {
        const std::int32_t got = heard[first + round * stretch + i];
        const std::int32_t want =
            static_cast<std::int32_t>(source[std::size_t{2} * 44100 + i]) * 65536;
        if (got != want) {
          QFAIL(qPrintable(QStringLiteral("round %1, sample %2: %3, expected %4")
                               .arg(round)
                               .arg(i)
                               .arg(got)
                               .arg(want)));
        }
      }
    }
  }

  void positionStaysInTheStretch() {
    TempDir dir;
    std::vector<std::int16_t> source;
    const std::string song = dir.write("ramp.wav", Ramp(3 * 44100, &source));
    MpvPlayer::Options options;
    options.audioOutput = "null";  // played in real time, unlike the pcm output
    MpvPlayer player(options);
    QVERIFY(player.isStarted());
    player.setLoop(song, 1.0, 0.5);
    std::vector<double> positions;
    for (int i = 0; i < 25; ++i) {
      QTest::qWait(100);
      if (player.duration() > 0) positions.push_back(player.position());
    }
    player.setFileName({});
    // The place in the song, from the stretch's start and back there at each
    // round: never a running time past the stretch.
    int wraps = 0;
    QString seen;
    for (std::size_t i = 0; i < positions.size(); ++i) {
      seen += QString::number(positions[i], 'f', 2) + QLatin1Char(' ');
      QVERIFY2(positions[i] >= 1.0 && positions[i] <= 1.5, qPrintable(seen));
      if (i > 0 && positions[i] < positions[i - 1]) ++wraps;
    }
    QVERIFY2(wraps >= 2, qPrintable(seen));
  }

  void gainScalesTheSongAndNothingElse() {
    TempDir dir;
    std::vector<std::int16_t> source;
    const std::string song = dir.write("ramp.wav", Ramp(44100 / 2, &source));
    const auto heard = PlayInto(dir / "out.pcm", 1500, [&](MpvPlayer& player) {
      player.setSongGain(song, -6.0206);  // one half
      player.setFileName(song);
    });
    std::size_t first = 0;
    while (first < heard.size() && heard[first] == 0) ++first;
    QVERIFY(heard.size() >= first + source.size());
    for (std::size_t i = 0; i < source.size(); i += 997) {
      const double want = source[i] * 65536.0 / 2;
      QVERIFY2(std::abs(heard[first + i] - want) <= 65536.0 * 0.01, qPrintable(QString::number(i)));
    }
  }
};

QTEST_GUILESS_MAIN(TestMpvLoop)
#include "mpvloop_test.moc"
