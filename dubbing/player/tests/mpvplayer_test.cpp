#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "desktop/qtext.h"
#include "dubbing/player/mpvplayer.h"
#include "tests/support/tempdir.h"
#include "tests/support/wavfile.h"

using sorvel::dubbing::MpvPlayer;
using sorvel::testing::TempDir;

namespace {

using sorvel::ui::FromUtf8;

// A WAV of `frames` frames whose every sample differs from zero: a tone over
// an offset, each channel its own, `bits` 16 or 24.
struct Song {
  int rate = 44100;
  int channels = 2;
  int bits = 16;
  int frames = 4410;
  // The samples as 32-bit values (the source scaled up to 32 bits), interleaved.
  std::vector<std::int32_t> samples() const {
    std::vector<std::int32_t> out;
    for (int n = 0; n < frames; ++n) {
      for (int c = 0; c < channels; ++c) {
        const int v16 = static_cast<int>(2500 * std::sin(n * (0.03 + 0.02 * c))) + 3000 + 500 * c;
        // A 24-bit source carries detail below the 16 bits.
        const std::int32_t v = bits == 24 ? v16 * 256 + ((n * 37 + c) % 255) + 1 : v16;
        out.push_back(v << (32 - bits));
      }
    }
    return out;
  }
  std::string wav() const {
    std::vector<std::int32_t> values;
    for (const std::int32_t v : samples()) values.push_back(v >> (32 - bits));
    return sorvel::testing::WavBytes(rate, channels, bits, values);
  }
};

// A listening Unix socket at `path`, as a sound server leaves one.
bool Listen(const std::string& path) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (fd < 0 || path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const bool ok = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);  // the socket file stays
  return ok;
}

// What the pcm output wrote: stereo 32-bit frames.
std::vector<std::int32_t> ReadRaw(const std::string& path) {
  QFile file(QString::fromStdString(path));
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray bytes = file.readAll();
  std::vector<std::int32_t> out(static_cast<std::size_t>(bytes.size()) / 4);
  std::memcpy(out.data(), bytes.constData(), out.size() * 4);
  return out;
}

// The stretches of the rendering: runs of silent and of sounding frames.
struct Stretch {
  bool silent;
  std::size_t first, frames;  // in frames
};
std::vector<Stretch> Stretches(const std::vector<std::int32_t>& raw) {
  std::vector<Stretch> out;
  for (std::size_t f = 0; f + 1 < raw.size(); f += 2) {
    const bool silent = raw[f] == 0 && raw[f + 1] == 0;
    if (out.empty() || out.back().silent != silent) out.push_back({silent, f / 2, 0});
    ++out.back().frames;
  }
  return out;
}

// Every event the player gives, in order, with the path it concerns.
struct Events {
  std::vector<std::string> log;
  explicit Events(MpvPlayer& player) {
    player.onEndOfStream = [this, &player] { log.push_back("end " + player.fileName()); };
    player.onCannotPlay = [this](const std::string& path) { log.push_back("cannot " + path); };
    player.onNoSoundOutput = [this] { log.push_back("no output"); };
  }
  QString text() const {
    QStringList out;
    for (const auto& e : log) out << FromUtf8(e);
    return out.join(QStringLiteral(" | "));
  }
};

// No sound server is needed: mpv's null output keeps time like a real one.
MpvPlayer::Options Quiet(int gapMilliseconds) {
  MpvPlayer::Options options;
  options.audioOutput = "null";
  // 0: no silence, the gap by pausing.
  options.gapMilliseconds = gapMilliseconds;
  options.gapBySilence = gapMilliseconds > 0;
  return options;
}

}  // namespace

class MpvPlayerTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void oneEndPerSong();
  void aSongOfAnyNamePlays_data();
  void aSongOfAnyNamePlays();
  void cannotPlay_data();
  void cannotPlay();
  void pauseHoldsThePositionAndSeekMovesIt();
  void stopOrReplaceGivesNoEnd_data();
  void stopOrReplaceGivesNoEnd();
  void preparedSongPlaysWhenAsked_data();
  void preparedSongPlaysWhenAsked();
  void preparedSongThatFailsIsReportedWhenAsked();
  void noSoundOutput();
  void silenceIsExactToTheSample_data();
  void silenceIsExactToTheSample();
  void outputFormatIsFixed_data();
  void outputFormatIsFixed();
  void audioOutputForTheSoundServer();

 private:
  // Plays `first` then `second` through the pcm output at `rate` with a gap
  // of `gap` ms, as the window would, and returns what was written.
  std::vector<std::int32_t> render(int rate, int gap, const std::string& first,
                                   const std::string& second);
  TempDir m_dir;
  std::string m_a, m_b, m_long;
};

void MpvPlayerTest::initTestCase() {
  std::setlocale(LC_NUMERIC, "C");
  m_a = m_dir.write("a.wav", sorvel::testing::ToneWav(0.3));
  m_b = m_dir.write("b.wav", sorvel::testing::ToneWav(0.3));
  m_long = m_dir.write("long.wav", sorvel::testing::ToneWav(3));
}

void MpvPlayerTest::oneEndPerSong() {
  MpvPlayer player(Quiet(200));
  QVERIFY(player.isStarted());
  Events events(player);
  player.applySettings();
  player.setFileName(m_a);
  QTRY_COMPARE(events.log.size(), std::size_t{1});
  // The file stays set after its end; the position controls see nothing.
  QCOMPARE(FromUtf8(player.fileName()), FromUtf8(m_a));
  QCOMPARE(player.position(), 0.0);
  QCOMPARE(player.duration(), 0.0);
  player.setFileName(m_b);
  QTRY_COMPARE(events.log.size(), std::size_t{2});
  QCOMPARE(events.text(), FromUtf8("end " + m_a + " | end " + m_b));
}

// mpv is handed the name's own bytes, which need not be UTF-8.
void MpvPlayerTest::aSongOfAnyNamePlays_data() {
  QTest::addColumn<QByteArray>("name");
  QTest::newRow("Latin-1") << QByteArray("caf\xe9.wav");
  QTest::newRow("Shift-JIS") << QByteArray("\x8b\xc8.wav");
  QTest::newRow("neither") << QByteArray("bad\xff\xfename.wav");
}

void MpvPlayerTest::aSongOfAnyNamePlays() {
  QFETCH(QByteArray, name);
  const std::string path = m_dir.write(name.toStdString(), sorvel::testing::ToneWav(0.3));
  MpvPlayer player(Quiet(200));
  Events events(player);
  player.applySettings();
  player.setFileName(path);
  QTRY_COMPARE(events.log.size(), std::size_t{1});
  QVERIFY(events.log.front() == "end " + path);
}

void MpvPlayerTest::cannotPlay_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QByteArray>("bytes");  // null: no file
  QTest::newRow("missing file") << "gone.mp3" << QByteArray();
  QTest::newRow("not audio") << "notes.mp3" << QByteArray("just some words, no sound at all\n");
  QTest::newRow("empty file") << "empty.wav" << QByteArray("");
}

void MpvPlayerTest::cannotPlay() {
  QFETCH(QString, name);
  QFETCH(QByteArray, bytes);
  const std::string path = bytes.isNull() ? m_dir / name.toStdString()
                                          : m_dir.write(name.toStdString(), bytes.toStdString());
  MpvPlayer player(Quiet(200));
  Events events(player);
  player.setFileName(path);
  QTRY_COMPARE(events.log.size(), std::size_t{1});
  // A good song afterwards: its end is the only other event.
  player.setFileName(m_a);
  QTRY_COMPARE(events.log.size(), std::size_t{2});
  QCOMPARE(events.text(), FromUtf8("cannot " + path + " | end " + m_a));
}

// What the recording window's position controls do: a pause holds the
// position while real time goes on, a seek moves it, playing goes on from
// there, and none of it is taken for the song's end.
void MpvPlayerTest::pauseHoldsThePositionAndSeekMovesIt() {
  MpvPlayer player(Quiet(200));
  Events events(player);
  player.setFileName(m_long);
  QTRY_VERIFY(player.position() > 0.1);
  QVERIFY(!player.isPaused());

  player.setPaused(true);
  QTRY_VERIFY(player.isPaused());
  // Once the pause has reached the output, time passing moves nothing.
  double held = -1;
  QTRY_VERIFY([&] {
    const double before = player.position();
    QTest::qWait(100);
    held = player.position();
    return held == before;
  }());
  QTest::qWait(300);
  QVERIFY(std::abs(player.position() - held) < 0.001);

  player.seek(2.0);
  QTRY_VERIFY(std::abs(player.position() - 2.0) < 0.05);
  QVERIFY(player.isPaused());
  player.setPaused(false);
  QTRY_VERIFY(player.position() > 2.1);
  QVERIFY(!player.isPaused());
  QTRY_COMPARE(events.log.size(), std::size_t{1});
  QCOMPARE(events.text(), FromUtf8("end " + m_long));
}

void MpvPlayerTest::stopOrReplaceGivesNoEnd_data() {
  QTest::addColumn<bool>("stopFirst");
  QTest::newRow("stopped") << true;
  QTest::newRow("replaced") << false;
}

void MpvPlayerTest::stopOrReplaceGivesNoEnd() {
  QFETCH(bool, stopFirst);
  MpvPlayer player(Quiet(200));
  Events events(player);
  player.setFileName(m_long);
  QTRY_VERIFY(player.position() > 0.1);
  QCOMPARE(player.duration(), 3.0);
  if (stopFirst) {
    player.setFileName({});
    QCOMPARE(FromUtf8(player.fileName()), QString());
  }
  player.setFileName(m_b);
  QTRY_COMPARE(events.log.size(), std::size_t{1});
  QCOMPARE(events.text(), FromUtf8("end " + m_b));
}

void MpvPlayerTest::preparedSongPlaysWhenAsked_data() {
  QTest::addColumn<int>("gap");
  QTest::newRow("gap of generated silence") << 300;
  QTest::newRow("gap by pausing") << 0;
}

void MpvPlayerTest::preparedSongPlaysWhenAsked() {
  QFETCH(int, gap);
  MpvPlayer player(Quiet(gap));
  Events events(player);
  bool preparedWasHidden = true;
  bool ticked = false;
  QTimer tick;
  tick.setSingleShot(true);
  connect(&tick, &QTimer::timeout, [&] {
    player.setFileName(m_long);
    ticked = true;
  });
  player.onEndOfStream = [&] {
    events.log.push_back("end " + player.fileName());
    if (player.fileName() != m_a) return;
    player.applySettings();
    player.prepare(m_long);
    // While prepared, the song is nobody's business but the player's.
    preparedWasHidden = player.position() == 0 && !player.isPaused() && player.duration() == 0;
    tick.start(300);
  };
  player.setFileName(m_a);
  QTRY_VERIFY(ticked);
  // Once it is the current file, the position controls see it, although mpv
  // had opened it before.
  QTRY_COMPARE(player.duration(), 3.0);
  QTRY_VERIFY(player.position() > 0.1);
  QTRY_COMPARE(events.log.size(), std::size_t{2});
  QCOMPARE(events.text(), FromUtf8("end " + m_a + " | end " + m_long));
  QVERIFY(preparedWasHidden);
}

void MpvPlayerTest::preparedSongThatFailsIsReportedWhenAsked() {
  MpvPlayer player(Quiet(300));
  Events events(player);
  const std::string gone = m_dir / "gone.wav";
  player.onEndOfStream = [&] {
    events.log.push_back("end " + player.fileName());
    player.prepare(gone);
    QTimer::singleShot(400, &player, [&] { player.setFileName(gone); });
  };
  player.setFileName(m_a);
  QTRY_COMPARE(events.log.size(), std::size_t{2});
  QCOMPARE(events.text(), FromUtf8("end " + m_a + " | cannot " + gone));
}

void MpvPlayerTest::noSoundOutput() {
  MpvPlayer::Options options;
  options.audioOutput = "pulse";
  options.extra = {{"pulse-host", "unix:" + (m_dir / "no-server")}};
  MpvPlayer player(options);
  Events events(player);
  player.setFileName(m_a);
  QTRY_COMPARE(events.log.size(), std::size_t{1});
  QCOMPARE(events.text(), QStringLiteral("no output"));
  // Said once per song.
  player.setFileName(m_b);
  QTRY_COMPARE(events.log.size(), std::size_t{2});
  QCOMPARE(events.text(), QStringLiteral("no output | no output"));
}

std::vector<std::int32_t> MpvPlayerTest::render(int rate, int gap, const std::string& first,
                                                const std::string& second) {
  const std::string out = m_dir / ("render-" + std::to_string(rate) + "-" + std::to_string(gap));
  std::filesystem::remove(out);
  {
    MpvPlayer::Options options;
    options.audioOutput = "pcm";
    options.outputRate = rate;
    options.gapMilliseconds = gap;
    // Appended: where the output is opened again, nothing already written is lost.
    options.extra = {{"ao-pcm-file", out}, {"ao-pcm-waveheader", "no"}, {"ao-pcm-append", "yes"}};
    MpvPlayer player(options);
    Events events(player);
    player.onEndOfStream = [&] {
      events.log.push_back("end " + player.fileName());
      if (player.fileName() == first) player.setFileName(second);
    };
    player.setFileName(first);
    // The pcm output runs far faster than time: the second song is queued
    // at once, so both are one stream, as in a run.
    player.prepare(second);
    if (!QTest::qWaitFor([&] { return events.log.size() >= 2; }, 20000)) return {};
    player.setFileName({});
  }
  return ReadRaw(out);
}

void MpvPlayerTest::silenceIsExactToTheSample_data() {
  QTest::addColumn<int>("rate");
  QTest::addColumn<int>("gap");
  for (int rate : {44100, 48000}) {
    for (int gap : {1, 7, 999, 5000}) {
      QTest::addRow("%d ms at %d Hz", gap, rate) << rate << gap;
    }
  }
}

void MpvPlayerTest::silenceIsExactToTheSample() {
  QFETCH(int, rate);
  QFETCH(int, gap);
  QCOMPARE(MpvPlayer::SilenceSamples(7, 44100), std::int64_t{309});  // 308.7
  Song song{rate, 2, 16, rate / 10};
  const std::string a = m_dir.write("a-" + std::to_string(rate) + ".wav", song.wav());
  song.frames += 7;
  const std::string b = m_dir.write("b-" + std::to_string(rate) + ".wav", song.wav());
  const auto stretches = Stretches(render(rate, gap, a, b));
  QVERIFY2(stretches.size() >= 4, "the start's silence, two songs and a gap");
  QCOMPARE(stretches[0].silent, true);
  QCOMPARE(static_cast<std::int64_t>(stretches[0].frames),
           MpvPlayer::SilenceSamples(MpvPlayer::kStartSilenceMilliseconds, rate));
  QCOMPARE(stretches[1].silent, false);
  QCOMPARE(stretches[1].frames, std::size_t(rate / 10));
  QCOMPARE(stretches[2].silent, true);
  QCOMPARE(static_cast<std::int64_t>(stretches[2].frames), MpvPlayer::SilenceSamples(gap, rate));
  QCOMPARE(stretches[3].frames, std::size_t(rate / 10 + 7));
}

// Whatever the first song, the output keeps the run's format: the second
// song is compared with its source.
void MpvPlayerTest::outputFormatIsFixed_data() {
  QTest::addColumn<int>("rate");
  QTest::addColumn<int>("firstRate");
  QTest::addColumn<int>("firstChannels");
  QTest::addColumn<int>("songRate");
  QTest::addColumn<int>("songChannels");
  QTest::addColumn<int>("bits");
  QTest::newRow("after a 22.05 kHz mono song, 44.1 kHz stereo is bit for bit")
      << 44100 << 22050 << 1 << 44100 << 2 << 16;
  QTest::newRow("after a 48 kHz song, 44.1 kHz is bit for bit at 44100")
      << 44100 << 48000 << 2 << 44100 << 2 << 16;
  QTest::newRow("48 kHz song at 48000 is bit for bit") << 48000 << 44100 << 2 << 48000 << 2 << 16;
  QTest::newRow("24-bit carried whole") << 44100 << 22050 << 1 << 44100 << 2 << 24;
  QTest::newRow("mono: both channels its samples") << 44100 << 48000 << 2 << 44100 << 1 << 16;
  QTest::newRow("mono 24-bit at 48000") << 48000 << 44100 << 1 << 48000 << 1 << 24;
}

void MpvPlayerTest::outputFormatIsFixed() {
  QFETCH(int, rate);
  QFETCH(int, firstRate);
  QFETCH(int, firstChannels);
  QFETCH(int, songRate);
  QFETCH(int, songChannels);
  QFETCH(int, bits);
  const std::string tag = QTest::currentDataTag();
  const std::string first =
      m_dir.write("first.wav", Song{firstRate, firstChannels, 16, firstRate / 5}.wav());
  const Song song{songRate, songChannels, bits, 9000};
  const std::string second = m_dir.write("second.wav", song.wav());
  const auto raw = render(rate, 200, first, second);
  const auto stretches = Stretches(raw);
  QVERIFY2(stretches.size() >= 4, "the start's silence, two songs and a gap");
  const Stretch& heard = stretches[3];
  QCOMPARE(heard.frames, std::size_t(song.frames));
  const auto source = song.samples();
  for (std::size_t n = 0; n < heard.frames; ++n) {
    for (std::size_t c = 0; c < 2; ++c) {
      const std::int32_t want = source[n * songChannels + (songChannels == 2 ? c : 0)];
      const std::int32_t got = raw[(heard.first + n) * 2 + c];
      if (got != want) {
        QFAIL(qPrintable(
            QStringLiteral("frame %1 channel %2: %3, source %4").arg(n).arg(c).arg(got).arg(want)));
      }
    }
  }
}

void MpvPlayerTest::audioOutputForTheSoundServer() {
  TempDir dir;
  QCOMPARE(FromUtf8(MpvPlayer::ChooseAudioOutput(dir.path(), "", "")), QStringLiteral("alsa"));
  QCOMPARE(FromUtf8(MpvPlayer::ChooseAudioOutput(dir.path(), "", "unix:/run/pulse")),
           QStringLiteral("pulse"));
  // A plain file where the socket would be is no server.
  dir.write("pipewire-0", "x");
  QCOMPARE(FromUtf8(MpvPlayer::ChooseAudioOutput(dir.path(), "", "")), QStringLiteral("alsa"));
  QVERIFY(Listen(dir / "pw-elsewhere"));
  QCOMPARE(FromUtf8(MpvPlayer::ChooseAudioOutput(dir.path(), "pw-elsewhere", "")),
           QStringLiteral("pipewire"));
  QVERIFY(Listen(dir / "pipewire-1"));
  QCOMPARE(FromUtf8(MpvPlayer::ChooseAudioOutput("", dir / "pipewire-1", "")),
           QStringLiteral("pipewire"));
  // PulseAudio alone, and PipeWire with its PulseAudio layer beside it.
  QVERIFY(Listen(dir / "pulse/native"));
  QCOMPARE(FromUtf8(MpvPlayer::ChooseAudioOutput(dir.path(), "", "")), QStringLiteral("pulse"));
  QCOMPARE(FromUtf8(MpvPlayer::ChooseAudioOutput(dir.path(), "pw-elsewhere", "")),
           QStringLiteral("pipewire"));
}

QTEST_GUILESS_MAIN(MpvPlayerTest)
#include "mpvplayer_test.moc"
