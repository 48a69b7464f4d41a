/*
 * Plays short generated WAV files through MpvPlayer and checks which events it gives and in what
 * order. A test builds its own player, lets Events hook the callbacks, sets a file name and waits
 * in the event loop until the log has the expected length. The log is then compared as one string,
 * so a wrong, missing or misplaced event shows in the failure message. The sound files are shared:
 * initTestCase writes them once, before the tests run.
 */
#include <QCoreApplication>
#include <QTest>
#include <QTimer>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "dubbing/player/mpvplayer.h"
#include "tests/support/tempdir.h"

using sorvel::dubbing::MpvPlayer;
using sorvel::testing::TempDir;

namespace {

QString Q(const std::string& s) {
  return QString::fromStdString(s);
}

// Low byte first, as WAV requires, whatever the host's byte order: 8000 is 0x1f40 and is written
// as 40 1f.
void Put16(std::string& out, int v) {
  out += static_cast<char>(v & 0xff);
  out += static_cast<char>((v >> 8) & 0xff);
}
void Put32(std::string& out, std::uint32_t v) {
  Put16(out, static_cast<int>(v & 0xffff));
  Put16(out, static_cast<int>(v >> 16));
}

// A stereo 44.1 kHz 16-bit WAV of a tone.
std::string Wav(double seconds) {
  // Wav(3) gives 132300 frames, exactly three seconds, which the checks for a duration of 3.0 rely
  // on.
  const auto frames = static_cast<std::uint32_t>(seconds * 44100);
  std::string out = "RIFF";
  // The RIFF size counts what follows this field: 4 bytes of "WAVE", 24 of the fmt chunk, 8 of the
  // data chunk's header, then 4 per frame.
  Put32(out, 36 + frames * 4);
  out += "WAVEfmt ";
  // The fmt chunk's 16 bytes: PCM, channels, frame rate, bytes per second, bytes per frame, bits
  // per sample. They must agree with the two 16-bit samples written per frame below.
  Put32(out, 16);
  Put16(out, 1);
  Put16(out, 2);
  Put32(out, 44100);
  Put32(out, 44100 * 4);
  Put16(out, 4);
  Put16(out, 16);
  out += "data";
  Put32(out, frames * 4);
  for (std::uint32_t n = 0; n < frames; ++n) {
    const int v = static_cast<int>(8000 * std::sin(n * 0.05));
    Put16(out, v);
    Put16(out, v);
  }
  return out;
}

// Every event the player gives, in order, with the path it concerns.
struct Events {
  std::vector<std::string> log;
  // The callbacks keep this object's address, so it must not be copied or moved once built. The
  // end event carries no path; the name is read from the player, which still holds the ended
  // song's.
  explicit Events(MpvPlayer& player) {
    player.onEndOfStream = [this, &player] { log.push_back("end " + player.fileName()); };
    player.onCannotPlay = [this](const std::string& path) { log.push_back("cannot " + path); };
    player.onNoSoundOutput = [this] { log.push_back("no output"); };
  }
  QString text() const {
    QStringList out;
    for (const auto& e : log) out << Q(e);
    return out.join(QStringLiteral(" | "));
  }
};

// No sound server is needed: mpv's null output keeps time like a real one.
MpvPlayer::Options Quiet(int gapMilliseconds) {
  MpvPlayer::Options options;
  options.audioOutput = "null";
  options.gapMilliseconds = gapMilliseconds;
  return options;
}

}  // namespace

class MpvPlayerTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void oneEndPerSong();
  void cannotPlay_data();
  void cannotPlay();
  void stopOrReplaceGivesNoEnd_data();
  void stopOrReplaceGivesNoEnd();
  void preparedSongPlaysWhenAsked_data();
  void preparedSongPlaysWhenAsked();
  void preparedSongThatFailsIsReportedWhenAsked();
  void noSoundOutput();

 private:
  TempDir m_dir;
  // The 0.3 s songs are for tests that wait for an end, the 3 s one for those that must catch a
  // song midway.
  std::string m_a, m_b, m_long;
};

void MpvPlayerTest::initTestCase() {
  // libmpv needs the C numeric locale, and QCoreApplication may have set the user's on Unix, so
  // this comes after the application exists and before the first player.
  std::setlocale(LC_NUMERIC, "C");
  m_a = m_dir.write("a.wav", Wav(0.3));
  m_b = m_dir.write("b.wav", Wav(0.3));
  m_long = m_dir.write("long.wav", Wav(3));
}

void MpvPlayerTest::oneEndPerSong() {
  MpvPlayer player(Quiet(200));
  QVERIFY(player.isStarted());
  Events events(player);
  player.applySettings();
  player.setFileName(m_a);
  QTRY_COMPARE(events.log.size(), std::size_t{1});
  // The file stays set after its end; the position controls see nothing.
  QCOMPARE(Q(player.fileName()), Q(m_a));
  QCOMPARE(player.position(), 0.0);
  QCOMPARE(player.duration(), 0.0);
  player.setFileName(m_b);
  QTRY_COMPARE(events.log.size(), std::size_t{2});
  QCOMPARE(events.text(), Q("end " + m_a + " | end " + m_b));
}

void MpvPlayerTest::cannotPlay_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QByteArray>("bytes");  // null: no file
  QTest::newRow("missing file") << "gone.mp3" << QByteArray();
  QTest::newRow("not audio") << "notes.mp3" << QByteArray("just some words, no sound at all\n");
  // An empty array is not a null one: this row writes a file of no bytes, while the first row
  // writes none.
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
  QCOMPARE(events.text(), Q("cannot " + path + " | end " + m_a));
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
  // Waits until the song is really sounding, so that the stop or replacement interrupts playback
  // and not just loading.
  QTRY_VERIFY(player.position() > 0.1);
  QCOMPARE(player.duration(), 3.0);
  if (stopFirst) {
    player.setFileName({});
    QCOMPARE(Q(player.fileName()), QString());
  }
  player.setFileName(m_b);
  QTRY_COMPARE(events.log.size(), std::size_t{1});
  // An end wrongly given for the long song would stand in the log beside or instead of this one.
  QCOMPARE(events.text(), Q("end " + m_b));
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
  // The end handler overwrites this. Its value is checked only after the tick, which that handler
  // starts, so the initial true cannot pass for a result.
  bool preparedWasHidden = true;
  bool ticked = false;
  QTimer tick;
  tick.setSingleShot(true);
  // Stands in for the caller's gap timer: the prepared song is asked for 300 ms after the first
  // one's end.
  connect(&tick, &QTimer::timeout, [&] {
    player.setFileName(m_long);
    ticked = true;
  });
  // Replaces the callback Events installed, so it has to log the end itself. The early return
  // keeps the long song's own end from preparing it again.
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
  // The song lasts 3 s, which fits in the 5 s that QTRY_COMPARE waits by default.
  QTRY_COMPARE(events.log.size(), std::size_t{2});
  QCOMPARE(events.text(), Q("end " + m_a + " | end " + m_long));
  QVERIFY(preparedWasHidden);
}

void MpvPlayerTest::preparedSongThatFailsIsReportedWhenAsked() {
  MpvPlayer player(Quiet(300));
  Events events(player);
  const std::string gone = m_dir / "gone.wav";
  player.onEndOfStream = [&] {
    events.log.push_back("end " + player.fileName());
    player.prepare(gone);
    // The 400 ms leave mpv time to fail on the missing file before it is asked for. With the
    // player as context, the call is dropped if the player is destroyed first.
    QTimer::singleShot(400, &player, [&] { player.setFileName(gone); });
  };
  player.setFileName(m_a);
  QTRY_COMPARE(events.log.size(), std::size_t{2});
  QCOMPARE(events.text(), Q("end " + m_a + " | cannot " + gone));
}

void MpvPlayerTest::noSoundOutput() {
  MpvPlayer::Options options;
  options.audioOutput = "pulse";
  // Nothing creates this socket, so the connection fails even on a machine with a running
  // PulseAudio server.
  options.extra = {{"pulse-host", "unix:" + (m_dir / "no-server")}};
  MpvPlayer player(options);
  Events events(player);
  // The file itself is good, so the event has to blame the output and not the song.
  player.setFileName(m_a);
  QTRY_COMPARE(events.log.size(), std::size_t{1});
  QCOMPARE(events.text(), QStringLiteral("no output"));
  // Said once per song.
  player.setFileName(m_b);
  QTRY_COMPARE(events.log.size(), std::size_t{2});
  QCOMPARE(events.text(), QStringLiteral("no output | no output"));
}

// Sets up a QCoreApplication, so the event loop runs without a display.
QTEST_GUILESS_MAIN(MpvPlayerTest)
#include "tst_mpvplayer.moc"
