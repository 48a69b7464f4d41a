#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "desktop/songtags.h"

using sorvel::SongTags;
using sorvel::ui::ReadSongTags;

Q_DECLARE_METATYPE(SongTags)

namespace {

// Half a second of silence as `name`, with what `extra` adds (metadata,
// muxer options), made by ffmpeg as a user's tools would tag it.
bool Make(const QString& path, const QStringList& extra) {
  QStringList args{QStringLiteral("-v"),
                   QStringLiteral("error"),
                   QStringLiteral("-y"),
                   QStringLiteral("-f"),
                   QStringLiteral("lavfi"),
                   QStringLiteral("-i"),
                   QStringLiteral("anullsrc=r=44100:cl=stereo"),
                   QStringLiteral("-t"),
                   QStringLiteral("0.5")};
  args += extra;
  args << path;
  QProcess p;
  p.start(QStringLiteral("ffmpeg"), args);
  if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
    qWarning() << args << p.readAllStandardError();
    return false;
  }
  return true;
}

QStringList Meta(std::initializer_list<std::pair<const char*, const char*>> pairs) {
  QStringList args;
  for (const auto& [key, value] : pairs) {
    args << QStringLiteral("-metadata")
         << QString::fromUtf8(key) + QLatin1Char('=') + QString::fromUtf8(value);
  }
  return args;
}

SongTags Tags(const char* title, const char* artist, const char* album, int disc, int track) {
  return {title, artist, album, disc, track};
}

}  // namespace

class SongTagsTest : public QObject {
  Q_OBJECT

 private slots:
  void tagsOfEveryFormat_data();
  void tagsOfEveryFormat();
  void notASongCannotBeRead();

 private:
  QTemporaryDir m_dir;
};

void SongTagsTest::tagsOfEveryFormat_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QStringList>("options");
  QTest::addColumn<SongTags>("expected");

  const auto full = Meta({{"title", "静かな夜"},
                          {"artist", "歌手"},
                          {"album", "アルバム"},
                          {"disc", "2/3"},
                          {"track", "3/12"}});
  const SongTags fullTags = Tags("静かな夜", "歌手", "アルバム", 2, 3);
  QTest::newRow("MP3 with only ID3v2")
      << QStringLiteral("v2.mp3")
      << (full + QStringList{QStringLiteral("-write_id3v1"), QStringLiteral("0")}) << fullTags;
  QTest::newRow("FLAC's Vorbis comments") << QStringLiteral("vorbis.flac") << full << fullTags;
  QTest::newRow("Ogg Vorbis") << QStringLiteral("vorbis.ogg")
                              << (full +
                                  QStringList{QStringLiteral("-c:a"), QStringLiteral("libvorbis")})
                              << fullTags;
  QTest::newRow("MP4") << QStringLiteral("song.m4a") << full << fullTags;
  // INFO has no disc field.
  QTest::newRow("WAV's RIFF INFO")
      << QStringLiteral("info.wav") << full << Tags("静かな夜", "歌手", "アルバム", 0, 3);
  // Its Latin-1 reading of CP932 bytes would be nonsense; ID3Tag reads it.
  QTest::newRow("ID3v1 is left out")
      << QStringLiteral("v1.mp3")
      << (Meta({{"title", "Quiet"}, {"artist", "Singer"}, {"track", "4"}}) +
          QStringList{QStringLiteral("-write_id3v1"), QStringLiteral("1"),
                      QStringLiteral("-id3v2_version"), QStringLiteral("0")})
      << SongTags{};
  QTest::newRow("numbers out of bounds are not given")
      << QStringLiteral("bounds.flac") << Meta({{"title", "T"}, {"disc", "5000"}, {"track", "0"}})
      << Tags("T", "", "", 0, 0);
  QTest::newRow("a disc that is not a number")
      << QStringLiteral("word.flac") << Meta({{"disc", "two"}}) << SongTags{};
  QTest::newRow("no tags at all") << QStringLiteral("bare.flac") << QStringList{} << SongTags{};
}

void SongTagsTest::tagsOfEveryFormat() {
  QFETCH(QString, name);
  QFETCH(QStringList, options);
  QFETCH(SongTags, expected);
  QVERIFY(m_dir.isValid());
  const QString path = m_dir.filePath(name);
  QVERIFY(Make(path, options));
  const std::optional<SongTags> tags = ReadSongTags(path);
  QVERIFY(tags);
  QCOMPARE(QString::fromStdString(tags->title), QString::fromStdString(expected.title));
  QCOMPARE(QString::fromStdString(tags->artist), QString::fromStdString(expected.artist));
  QCOMPARE(QString::fromStdString(tags->album), QString::fromStdString(expected.album));
  QCOMPARE(tags->disc, expected.disc);
  QCOMPARE(tags->track, expected.track);
}

void SongTagsTest::notASongCannotBeRead() {
  QVERIFY(m_dir.isValid());
  const QString text = m_dir.filePath(QStringLiteral("notes.mp3"));
  QFile file(text);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(QByteArray(4096, 'x'));
  file.close();
  QVERIFY(!ReadSongTags(text));
  QVERIFY(!ReadSongTags(m_dir.filePath(QStringLiteral("missing.flac"))));
}

QTEST_GUILESS_MAIN(SongTagsTest)
#include "songtags_test.moc"
