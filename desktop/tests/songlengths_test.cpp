/*
 * Compares the lengths read from song files with the lengths a decoder finds, and checks how
 * TagLibSongInfo answers while a file is being read, afterwards, and once it has changed.
 * initTestCase makes the songs once with sox, lame and ffmpeg in a folder that all the tests
 * share, so those tools must be installed. The asynchronous tests pass in their own reader, which
 * counts its runs. They wait with the QTRY macros, which keep the event loop turning until the
 * answer is there.
 */
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <cmath>
#include <mutex>

#include "desktop/songlengths.h"

using sorvel::SongInfo;
using sorvel::SongLength;
using sorvel::ui::ReadSongLengthMs;
using sorvel::ui::TagLibSongInfo;

namespace {

// waitForFinished is false for a program that could not be started as well as for one still
// running after 60 seconds. The tool's error output is logged, since the QVERIFY around the call
// would not tell why it failed.
bool Run(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
    qWarning() << program << args << p.readAllStandardError();
    return false;
  }
  return true;
}

// What a decoder makes of the file: its samples at 8 kHz mono, counted.
std::optional<double> DecodedMs(const QString& path) {
  // Leaves the length to ffmpeg's decoder rather than to any header, so a wrong header cannot make
  // both sides of the comparison wrong in the same way.
  QProcess p;
  p.start(
      QStringLiteral("ffmpeg"),
      {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), path,
       QStringLiteral("-ac"), QStringLiteral("1"), QStringLiteral("-ar"), QStringLiteral("8000"),
       QStringLiteral("-f"), QStringLiteral("s16le"), QStringLiteral("-")});
  if (!p.waitForFinished(60000) || p.exitCode() != 0) return std::nullopt;
  const auto samples = p.readAllStandardOutput().size() / 2;  // whole 16-bit samples
  // 8000 samples a second are 8 a millisecond: a song of 7.3 s gives 116800 bytes, 58400 samples,
  // 7300 ms.
  return samples / 8.0;
}

// The count is a plain int, so the tests rely on being notified on the thread that runs them.
struct Listener : SongInfo::Listener {
  int calls = 0;
  void songLengthsChanged() override { ++calls; }
};

}  // namespace

class SongLengthsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void lengthIsTheDecodedLength_data();
  void lengthIsTheDecodedLength();
  void unreadableFilesHaveNoLength();
  void answersArriveLaterAndAreKeptUntilTheFileChanges();
  void oneReadForAPathAskedAgainWhilePending();

 private:
  // The folder lives as long as the test object, so files made by one test are still there for the
  // next; new files need names of their own.
  QString path(const char* name) const { return m_dir.filePath(QString::fromUtf8(name)); }
  QTemporaryDir m_dir;
};

void SongLengthsTest::initTestCase() {
  QVERIFY(m_dir.isValid());
  // 2 s of silence, then 5.3 s of noise: a variable bit rate encoder spends
  // few bits on the first part and many on the rest, so the first frame's
  // bit rate alone would make the song far longer than it is.
  const QString quiet = path("quiet.wav"), loud = path("loud.wav"), src = path("song.wav");
  QVERIFY(Run(QStringLiteral("sox"),
              {QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("44100"),
               QStringLiteral("-c"), QStringLiteral("2"), quiet, QStringLiteral("trim"),
               QStringLiteral("0"), QStringLiteral("2")}));
  QVERIFY(Run(
      QStringLiteral("sox"),
      {QStringLiteral("-n"), QStringLiteral("-r"), QStringLiteral("44100"), QStringLiteral("-c"),
       QStringLiteral("2"), loud, QStringLiteral("synth"), QStringLiteral("5.3"),
       QStringLiteral("whitenoise"), QStringLiteral("vol"), QStringLiteral("0.5")}));
  // Given several inputs, sox joins them in order: 2 s and 5.3 s make the 7.3 s that later checks
  // expect.
  QVERIFY(Run(QStringLiteral("sox"), {quiet, loud, src}));

  const QString lame = QStringLiteral("lame");
  const QString q = QStringLiteral("--quiet");
  QVERIFY(Run(QStringLiteral("sox"), {src, path("song.flac")}));
  QVERIFY(Run(QStringLiteral("sox"), {src, path("song.ogg")}));
  QVERIFY(Run(QStringLiteral("ffmpeg"),
              {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"), src,
               QStringLiteral("-c:a"), QStringLiteral("aac"), QStringLiteral("-b:a"),
               QStringLiteral("128k"), path("song.m4a")}));
  QVERIFY(Run(lame, {q, QStringLiteral("--cbr"), QStringLiteral("-b"), QStringLiteral("128"), src,
                     path("cbr.mp3")}));
  // With -t lame leaves out its Info or Xing header, so a reader has to work the length out from
  // the audio frames.
  QVERIFY(Run(lame, {q, QStringLiteral("-t"), QStringLiteral("--cbr"), QStringLiteral("-b"),
                     QStringLiteral("128"), src, path("cbr-noheader.mp3")}));
  QVERIFY(Run(lame, {q, QStringLiteral("-V"), QStringLiteral("2"), src, path("vbr.mp3")}));
  QVERIFY(Run(lame, {q, QStringLiteral("-t"), QStringLiteral("-V"), QStringLiteral("2"), src,
                     path("vbr-noheader.mp3")}));
}

void SongLengthsTest::lengthIsTheDecodedLength_data() {
  QTest::addColumn<QString>("file");
  QTest::addColumn<double>("toleranceMs");
  QTest::addColumn<double>("tolerancePercent");
  QTest::newRow("WAV") << path("song.wav") << 100.0 << 0.0;
  QTest::newRow("FLAC") << path("song.flac") << 100.0 << 0.0;
  QTest::newRow("Ogg Vorbis") << path("song.ogg") << 100.0 << 0.0;
  QTest::newRow("AAC in m4a") << path("song.m4a") << 100.0 << 0.0;
  QTest::newRow("CBR MP3 with Info header") << path("cbr.mp3") << 100.0 << 0.0;
  QTest::newRow("CBR MP3 without header") << path("cbr-noheader.mp3") << 100.0 << 0.0;
  QTest::newRow("VBR MP3 with Xing/LAME header") << path("vbr.mp3") << 100.0 << 0.0;
  // A tolerance of 0 ms selects the percentage instead: 2 % of 7300 ms allows 146 ms either way.
  QTest::newRow("VBR MP3 without header") << path("vbr-noheader.mp3") << 0.0 << 2.0;
}

void SongLengthsTest::lengthIsTheDecodedLength() {
  QFETCH(QString, file);
  QFETCH(double, toleranceMs);
  QFETCH(double, tolerancePercent);
  const std::optional<double> decoded = DecodedMs(file);
  QVERIFY(decoded);
  // Just below the 7300 ms that were made: an encoder that lost a part of the song fails here and
  // not as a wrong reading.
  QVERIFY(*decoded > 7000);  // the fixture is what it should be
  const std::optional<std::int64_t> read = ReadSongLengthMs(file);
  QVERIFY(read);
  const double allowed = toleranceMs > 0 ? toleranceMs : *decoded * tolerancePercent / 100;
  QVERIFY2(std::abs(static_cast<double>(*read) - *decoded) <= allowed,
           qPrintable(QStringLiteral("read %1 ms, decoded %2 ms").arg(*read).arg(*decoded)));
}

void SongLengthsTest::unreadableFilesHaveNoLength() {
  QFile text(path("notes.mp3"));
  QVERIFY(text.open(QIODevice::WriteOnly));
  text.write("not a song, only its name says so\n");
  text.close();
  QFile empty(path("empty.flac"));
  QVERIFY(empty.open(QIODevice::WriteOnly));
  empty.close();

  QCOMPARE(ReadSongLengthMs(path("notes.mp3")), std::nullopt);
  QCOMPARE(ReadSongLengthMs(path("empty.flac")), std::nullopt);
  QCOMPARE(ReadSongLengthMs(path("missing.wav")), std::nullopt);

  // A missing file is Unknown at once, with nothing to wait for. A file that exists is Pending
  // first, even if it holds no song, and turns Unknown when the read has failed.
  TagLibSongInfo info;
  QCOMPARE(info.length(path("missing.wav").toStdString()).state, SongLength::State::Unknown);
  QCOMPARE(info.length(path("notes.mp3").toStdString()).state, SongLength::State::Pending);
  QTRY_COMPARE(info.length(path("notes.mp3").toStdString()).state, SongLength::State::Unknown);
}

void SongLengthsTest::answersArriveLaterAndAreKeptUntilTheFileChanges() {
  // Declared before info, so it is destroyed after it: the reader holds a reference to this
  // counter.
  std::atomic<int> reads{0};
  TagLibSongInfo info([&](const QString& p) {
    ++reads;
    return ReadSongLengthMs(p);
  });
  Listener listener;
  info.addListener(&listener);

  const QString song = path("changing.wav");
  QVERIFY(QFile::copy(path("song.wav"), song));
  const std::string key = song.toStdString();
  QCOMPARE(info.length(key).state, SongLength::State::Pending);
  QTRY_COMPARE(listener.calls, 1);
  const SongLength first = info.length(key);
  QCOMPARE(first.state, SongLength::State::Known);
  QVERIFY(std::abs(first.ms - 7300) <= 100);
  // Asking again must give the kept answer; the read count below stays at 1.
  QCOMPARE(info.length(key).ms, first.ms);
  QCOMPARE(reads.load(), 1);

  // Replaced by a shorter song of another size: read again.
  QVERIFY(QFile::remove(song));
  QVERIFY(QFile::copy(path("quiet.wav"), song));
  // The change is noticed by asking: this call already answers Pending instead of the old 7300 ms.
  // The size differs as well, so the test does not hang on how finely the file system keeps times.
  QCOMPARE(info.length(key).state, SongLength::State::Pending);
  QTRY_COMPARE(listener.calls, 2);
  QVERIFY(std::abs(info.length(key).ms - 2000) <= 100);
  QCOMPARE(reads.load(), 2);

  // Gone, then back with the very size and time: forgotten meanwhile, so the
  // file that came back is read, whatever it holds now.
  const QDateTime written = QFileInfo(song).lastModified();
  QVERIFY(QFile::rename(song, song + QStringLiteral(".away")));
  // This is the one question asked while the file is away, and so the moment the kept answer has
  // to go. Without it, the same size and time would look like an unchanged file.
  QCOMPARE(info.length(key).state, SongLength::State::Unknown);
  QVERIFY(QFile::rename(song + QStringLiteral(".away"), song));
  {
    // setFileTime needs an open file. ReadWrite does not truncate, so the size stays as it was,
    // and the block closes the file before the next question.
    QFile back(song);
    QVERIFY(back.open(QIODevice::ReadWrite));
    QVERIFY(back.setFileTime(written, QFileDevice::FileModificationTime));
  }
  QCOMPARE(info.length(key).state, SongLength::State::Pending);
  QTRY_COMPARE(listener.calls, 3);
  QCOMPARE(reads.load(), 3);
  // The listener is destroyed before info, so it has to be taken off the list first.
  info.removeListener(&listener);
}

void SongLengthsTest::oneReadForAPathAskedAgainWhilePending() {
  std::mutex gate;
  // Locked before the first question, so no read can finish while the loop below asks. The calls
  // to length() must not wait for the reader, or the test would block on its own lock.
  gate.lock();
  std::atomic<int> reads{0};
  TagLibSongInfo info([&](const QString& p) {
    // Counted before waiting at the gate, so a second read of the same path shows even if it is
    // held up there.
    ++reads;
    const std::lock_guard<std::mutex> hold(gate);
    return ReadSongLengthMs(p);
  });
  Listener listener;
  info.addListener(&listener);
  const std::string wav = path("song.wav").toStdString(), flac = path("song.flac").toStdString();
  // Six questions about two paths must lead to two reads.
  for (int k = 0; k < 3; ++k) {
    QCOMPARE(info.length(wav).state, SongLength::State::Pending);
    QCOMPARE(info.length(flac).state, SongLength::State::Pending);
  }
  gate.unlock();
  QTRY_COMPARE(info.length(flac).state, SongLength::State::Known);
  // Compared without waiting: the WAV was asked for first, so it must be finished by the time the
  // FLAC is.
  QCOMPARE(info.length(wav).state, SongLength::State::Known);
  QCOMPARE(reads.load(), 2);
  // At least one and not exactly two, so two answers may share a notification.
  QTRY_VERIFY(listener.calls >= 1);
  info.removeListener(&listener);
}

QTEST_GUILESS_MAIN(SongLengthsTest)
#include "songlengths_test.moc"
