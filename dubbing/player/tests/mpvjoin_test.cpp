// Songs joined with no silence, played in real time to the null sink "rec" of
// a PulseAudio of the test's own (join_test.sh starts it) and recorded from
// its monitor: a recording cut into three files comes out as that recording,
// sample for sample where the files are lossless. mpv's pcm output cannot
// serve here: it runs far ahead of time, so a song would be decoded whole
// before the window's call that joins the next one to it.
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "dubbing/player/mpvplayer.h"
#include "tests/support/tempdir.h"
#include "tests/support/wavfile.h"

using sorvel::dubbing::MpvPlayer;
using sorvel::testing::TempDir;

namespace {

// A stereo 16-bit recording no stretch of which looks like another: a
// gliding tone and a little noise, each channel its own, never 0 together.
std::vector<std::int32_t> Recording(int frames) {
  std::vector<std::int32_t> out;
  std::uint32_t noise = 12345;
  for (int n = 0; n < frames; ++n) {
    for (int c = 0; c < 2; ++c) {
      noise = noise * 1664525u + 1013904223u;
      const double t = n / 44100.0;
      const double tone = 9000 * std::sin(2 * M_PI * (220 + 60 * c) * t * (1 + 0.3 * t));
      out.push_back(static_cast<std::int32_t>(tone) + static_cast<int>(noise >> 22) - 512 + 1500);
    }
  }
  return out;
}

std::vector<std::int32_t> Slice(const std::vector<std::int32_t>& all, int first, int frames) {
  return {all.begin() + std::ptrdiff_t{first} * 2,
          all.begin() + std::ptrdiff_t{first + frames} * 2};
}

// The recording, s16le stereo frames, from its first sounding frame on.
std::vector<std::int32_t> ReadRecording(const QByteArray& bytes) {
  std::vector<std::int16_t> samples(static_cast<std::size_t>(bytes.size()) / 4 * 2);
  std::memcpy(samples.data(), bytes.constData(), samples.size() * 2);
  std::size_t first = 0;
  while (first + 1 < samples.size() && samples[first] == 0 && samples[first + 1] == 0) first += 2;
  return {samples.begin() + static_cast<std::ptrdiff_t>(first), samples.end()};
}

// The frames from the first to the last sounding one.
std::size_t SoundingFrames(const std::vector<std::int32_t>& raw) {
  std::size_t last = raw.size() / 2;
  while (last > 0 && raw[2 * last - 2] == 0 && raw[2 * last - 1] == 0) --last;
  return last;
}

// The lag in [-range, range] at which `got` from `at` best matches `want`
// around `at` (normalised cross-correlation over `window` frames, left channel).
int BestLag(const std::vector<std::int32_t>& got, const std::vector<std::int32_t>& want, int at,
            int window, int range) {
  double best = -2;
  int bestLag = 0;
  for (int lag = -range; lag <= range; ++lag) {
    double xy = 0, xx = 0, yy = 0;
    for (int n = at - window / 2; n < at + window / 2; ++n) {
      const int m = n + lag;
      if (n < 0 || m < 0 || 2 * static_cast<std::size_t>(std::max(n, m)) >= want.size() ||
          2 * static_cast<std::size_t>(m) >= got.size()) {
        continue;
      }
      const double x = got[2 * static_cast<std::size_t>(m)],
                   y = want[2 * static_cast<std::size_t>(n)];
      xy += x * y;
      xx += x * x;
      yy += y * y;
    }
    const double r = xx > 0 && yy > 0 ? xy / std::sqrt(xx * yy) : -1;
    if (r > best) {
      best = r;
      bestLag = lag;
    }
  }
  return bestLag;
}

struct Piece {
  std::string path;
  int gapAfter = 0;
};

}  // namespace

class MpvJoinTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void cutRecordingComesOutWhole_data();
  void cutRecordingComesOutWhole();
  void joinAcrossRatesLeavesNoGap();
  void gapAfterAJoinIsExact();

 private:
  // Plays the pieces as the recording window does: a song joined to the next
  // has the next prepared at once; otherwise the next is prepared at the end
  // and set when the gap is over. Returns the recording from its first sound.
  std::vector<std::int32_t> render(const std::vector<Piece>& pieces);
  std::string encode(const std::string& wav, const std::string& format);

  TempDir m_dir;
};

void MpvJoinTest::initTestCase() {
  std::setlocale(LC_NUMERIC, "C");
}

std::string MpvJoinTest::encode(const std::string& wav, const std::string& format) {
  std::string out = wav.substr(0, wav.size() - 3) + format;
  QProcess tool;
  if (format == "mp3") {
    // lame writes the LAME header that gives its delay and padding.
    tool.start(QStringLiteral("lame"),
               {QStringLiteral("--quiet"), QStringLiteral("-b"), QStringLiteral("256"),
                QStringLiteral("--cbr"), QString::fromStdString(wav), QString::fromStdString(out)});
  } else {
    tool.start(QStringLiteral("ffmpeg"),
               {QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-y"),
                QStringLiteral("-i"), QString::fromStdString(wav), QString::fromStdString(out)});
  }
  if (!tool.waitForFinished(30000) || tool.exitCode() != 0) return {};
  return out;
}

std::vector<std::int32_t> MpvJoinTest::render(const std::vector<Piece>& pieces) {
  QProcess recorder;
  recorder.start(QStringLiteral("parec"),
                 {QStringLiteral("-d"), QStringLiteral("rec.monitor"), QStringLiteral("--raw"),
                  QStringLiteral("--format=s16le"), QStringLiteral("--rate=44100"),
                  QStringLiteral("--channels=2"), QStringLiteral("--latency-msec=10")});
  if (!recorder.waitForStarted(5000)) return {};
  // The idle null sink starts with a long latency; play once it has settled.
  QTest::qWait(3000);
  {
    MpvPlayer::Options options;
    options.audioOutput = "pulse";
    MpvPlayer player(options);
    std::size_t current = 0;
    std::size_t ends = 0;
    const auto play = [&](std::size_t i) {
      current = i;
      player.setGapAfter(pieces[i].gapAfter);
      player.setFileName(pieces[i].path);
      if (pieces[i].gapAfter == 0 && i + 1 < pieces.size()) {
        player.setGapAfter(pieces[i + 1].gapAfter);
        player.prepare(pieces[i + 1].path);
      }
    };
    player.onEndOfStream = [&] {
      ++ends;
      if (current + 1 >= pieces.size()) return;
      const int gap = pieces[current].gapAfter;
      if (gap == 0) {
        play(current + 1);
        return;
      }
      player.setGapAfter(pieces[current + 1].gapAfter);
      player.prepare(pieces[current + 1].path);
      QTimer::singleShot(gap, Qt::PreciseTimer, &player, [&, next = current + 1] { play(next); });
    };
    play(0);
    if (!QTest::qWaitFor([&] { return ends >= pieces.size(); }, 60000)) return {};
    player.setFileName({});
  }
  QTest::qWait(300);
  recorder.terminate();
  recorder.waitForFinished(5000);
  return ReadRecording(recorder.readAllStandardOutput());
}

void MpvJoinTest::cutRecordingComesOutWhole_data() {
  QTest::addColumn<QString>("format");
  QTest::addColumn<bool>("exact");
  QTest::newRow("wav") << QStringLiteral("wav") << true;
  QTest::newRow("flac") << QStringLiteral("flac") << true;
  QTest::newRow("mp3 with its LAME header") << QStringLiteral("mp3") << false;
}

void MpvJoinTest::cutRecordingComesOutWhole() {
  QFETCH(QString, format);
  QFETCH(bool, exact);
  // Cuts at no frame boundary of any codec.
  const int cuts[] = {0, 97001, 171234, 264600};
  const auto whole = Recording(cuts[3]);
  std::vector<Piece> pieces;
  for (int i = 0; i < 3; ++i) {
    const std::string wav = m_dir.write(
        format.toStdString() + "-part" + std::to_string(i) + ".wav",
        sorvel::testing::WavBytes(44100, 2, 16, Slice(whole, cuts[i], cuts[i + 1] - cuts[i])));
    const std::string path =
        format == QStringLiteral("wav") ? wav : encode(wav, format.toStdString());
    QVERIFY2(!path.empty(), "the encoder failed");
    pieces.push_back({path, i < 2 ? 0 : 1000});
  }
  const auto heard = render(pieces);
  QVERIFY(heard.size() >= whole.size());
  if (exact) {
    // No sample inserted, none lost.
    QCOMPARE(SoundingFrames(heard), whole.size() / 2);
    for (std::size_t n = 0; n < whole.size(); ++n) {
      if (heard[n] != whole[n]) {
        QFAIL(qPrintable(QStringLiteral("frame %1 channel %2: %3, recording %4")
                             .arg(n / 2)
                             .arg(n % 2)
                             .arg(heard[n])
                             .arg(whole[n])));
      }
    }
    return;
  }
  // Lossy: every stretch lines up with the recording at lag 0, on both
  // sides of each cut, so nothing is missing or doubled there.
  // The decoder's first samples may be near 0: the start is found by lag.
  const int start = -BestLag(heard, whole, 3000, 4096, 400);
  QVERIFY2(start >= 0 && start < 400, qPrintable(QString::number(start)));
  const std::vector<std::int32_t> aligned(heard.begin() + std::ptrdiff_t{start} * 2, heard.end());
  for (const int at : {cuts[1] - 3000, cuts[1] + 3000, cuts[2] - 3000, cuts[2] + 3000}) {
    QCOMPARE(BestLag(aligned, whole, at, 4096, 200), 0);
  }
  const auto sounding = static_cast<std::int64_t>(SoundingFrames(aligned));
  QVERIFY2(std::abs(sounding - cuts[3]) <= 64, qPrintable(QString::number(sounding)));
}

void MpvJoinTest::joinAcrossRatesLeavesNoGap() {
  // A 44.1 kHz song joined to a 48 kHz one: the second is resampled to the
  // run's rate and follows the first with no silent frame between.
  const auto first = Recording(44100);
  std::vector<std::int32_t> second;
  for (int n = 0; n < 48000; ++n) {
    for (int c = 0; c < 2; ++c) second.push_back(4000 + 1000 * c + (n % 97) * 20);
  }
  const std::string a = m_dir.write("rate-a.wav", sorvel::testing::WavBytes(44100, 2, 16, first));
  const std::string b = m_dir.write("rate-b.wav", sorvel::testing::WavBytes(48000, 2, 16, second));
  const auto raw = render({{a, 0}, {b, 500}});
  const auto frames = static_cast<std::int64_t>(SoundingFrames(raw));
  // The resampler's length is the rates' ratio within a few frames.
  QVERIFY2(std::abs(frames - std::int64_t{2} * 44100) <= 4, qPrintable(QString::number(frames)));
  int silentRun = 0, longest = 0;
  for (std::int64_t f = 0; f < frames; ++f) {
    silentRun = raw[f * 2] == 0 && raw[f * 2 + 1] == 0 ? silentRun + 1 : 0;
    longest = std::max(longest, silentRun);
  }
  QCOMPARE(longest, 0);
  for (std::size_t n = 0; n < first.size(); ++n) QCOMPARE(raw[n], first[n]);
}

void MpvJoinTest::gapAfterAJoinIsExact() {
  // a joined to b, then 2000 ms, then c: 88200 frames of silence at 44.1 kHz.
  const auto whole = Recording(3 * 22050);
  std::vector<Piece> pieces;
  pieces.reserve(3);
  for (int i = 0; i < 3; ++i) {
    pieces.push_back(
        {m_dir.write("gap-" + std::to_string(i) + ".wav",
                     sorvel::testing::WavBytes(44100, 2, 16, Slice(whole, i * 22050, 22050))),
         i == 0 ? 0 : 2000});
  }
  const auto raw = render(pieces);
  QCOMPARE(MpvPlayer::SilenceSamples(2000, 44100), std::int64_t{88200});
  QCOMPARE(SoundingFrames(raw), std::size_t{44100 + 88200 + 22050});
  constexpr std::size_t kJoined = 44100, kGap = 88200, kLast = 22050;  // frames
  for (std::size_t n = 0; n < kJoined * 2; ++n) QCOMPARE(raw[n], whole[n]);
  for (std::size_t n = 0; n < kGap * 2; ++n) QCOMPARE(raw[kJoined * 2 + n], 0);
  for (std::size_t n = 0; n < kLast * 2; ++n)
    QCOMPARE(raw[(kJoined + kGap) * 2 + n], whole[kJoined * 2 + n]);
}

QTEST_GUILESS_MAIN(MpvJoinTest)
#include "mpvjoin_test.moc"
