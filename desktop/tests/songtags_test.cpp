/*
 * Writes small songs with known tags in several formats and checks what ReadSongTags makes of
 * them. Each table row names a file, the options MakeSong gets and the tags expected back. The
 * remaining tests cover ID3v1, which must not be used, and files that are no songs. The result has
 * two levels: no value for a file that cannot be read, and a value with empty fields for a song
 * without tags.
 */
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "desktop/songtags.h"
#include "tests/support/madesong.h"

using sorvel::SongTags;
using sorvel::ui::ReadSongTags;

// Needed for the "expected" column, whose values pass through QVariant.
Q_DECLARE_METATYPE(SongTags)

namespace {

using sorvel::testing::AppendID3v1;
using sorvel::testing::MakeBareMp3;
using sorvel::testing::MakeSong;

QStringList Meta(std::initializer_list<std::pair<const char*, const char*>> pairs) {
  return sorvel::testing::Metadata(pairs);
}

// An empty text or a number 0 stands for a tag that is not given.
SongTags Tags(const char* title, const char* artist, const char* album, int disc, int track) {
  return {title, artist, album, disc, track};
}

}  // namespace

class SongTagsTest : public QObject {
  Q_OBJECT

 private slots:
  void tagsOfEveryFormat_data();
  void tagsOfEveryFormat();
  void id3v1IsLeftOut();
  void notASongCannotBeRead();

 private:
  QTemporaryDir m_dir;
};

void SongTagsTest::tagsOfEveryFormat_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QStringList>("options");
  QTest::addColumn<SongTags>("expected");

  // The numbers are written with their totals, and just the part before the slash is expected:
  // "2/3" is disc 2 and "3/12" is track 3.
  const auto full = Meta({{"title", "静かな夜"},
                          {"artist", "歌手"},
                          {"album", "アルバム"},
                          {"disc", "2/3"},
                          {"track", "3/12"}});
  const SongTags fullTags = Tags("静かな夜", "歌手", "アルバム", 2, 3);
  // ID3v1 is switched off, so the expected tags can come from ID3v2 alone.
  QTest::newRow("MP3 with only ID3v2")
      << QStringLiteral("v2.mp3")
      << (full + QStringList{QStringLiteral("-write_id3v1"), QStringLiteral("0")}) << fullTags;
  QTest::newRow("FLAC's Vorbis comments") << QStringLiteral("vorbis.flac") << full << fullTags;
  // The encoder is named so that the Ogg file holds Vorbis, whatever the default for Ogg may be.
  QTest::newRow("Ogg Vorbis") << QStringLiteral("vorbis.ogg")
                              << (full +
                                  QStringList{QStringLiteral("-c:a"), QStringLiteral("libvorbis")})
                              << fullTags;
  QTest::newRow("MP4") << QStringLiteral("song.m4a") << full << fullTags;
  // INFO has no disc field.
  QTest::newRow("WAV's RIFF INFO")
      << QStringLiteral("info.wav") << full << Tags("静かな夜", "歌手", "アルバム", 0, 3);
  // Disc 5000 is too high and track 0 too low; both come back as 0, while the title beside them is
  // kept.
  QTest::newRow("numbers out of bounds are not given")
      << QStringLiteral("bounds.flac") << Meta({{"title", "T"}, {"disc", "5000"}, {"track", "0"}})
      << Tags("T", "", "", 0, 0);
  // The word is dropped without making the read fail: the result equals a song with no tags.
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
  QVERIFY(MakeSong(path, options));
  const std::optional<SongTags> tags = ReadSongTags(path);
  // Holds for the bare file too: a song without tags still gives a value.
  QVERIFY(tags);
  // Compared as QString, which QCOMPARE can print legibly when the texts differ.
  QCOMPARE(QString::fromStdString(tags->title), QString::fromStdString(expected.title));
  QCOMPARE(QString::fromStdString(tags->artist), QString::fromStdString(expected.artist));
  QCOMPARE(QString::fromStdString(tags->album), QString::fromStdString(expected.album));
  QCOMPARE(tags->disc, expected.disc);
  QCOMPARE(tags->track, expected.track);
}

// TagLib would read its CP932 bytes as Latin-1 nonsense; ID3Tag reads it.
void SongTagsTest::id3v1IsLeftOut() {
  QVERIFY(m_dir.isValid());
  const QString path = m_dir.filePath(QStringLiteral("v1.mp3"));
  QVERIFY(MakeBareMp3(path));
  QVERIFY(AppendID3v1(path, "\x89\xcc", "\x93\xfa\x96\x7b"));
  const std::optional<SongTags> tags = ReadSongTags(path);
  QVERIFY(tags);
  // The file was read, as the check above shows, but its ID3v1 tag adds nothing, so every field is
  // empty.
  QVERIFY(tags->empty());
  // The same file with an ID3v2 tag in front as well: that one counts.
  const QString both = m_dir.filePath(QStringLiteral("both.mp3"));
  QVERIFY(MakeSong(both, Meta({{"title", "静かな夜"}}) +
                             QStringList{QStringLiteral("-write_id3v1"), QStringLiteral("1")}));
  QCOMPARE(QString::fromStdString(ReadSongTags(both)->title), QStringLiteral("静かな夜"));
}

void SongTagsTest::notASongCannotBeRead() {
  QVERIFY(m_dir.isValid());
  const QString text = m_dir.filePath(QStringLiteral("notes.mp3"));
  QFile file(text);
  QVERIFY(file.open(QIODevice::WriteOnly));
  // An MP3 frame starts with the byte 0xFF, so 4096 times 'x' holds none; the ending .mp3 must not
  // be enough.
  file.write(QByteArray(4096, 'x'));
  file.close();
  QVERIFY(!ReadSongTags(text));
  QVERIFY(!ReadSongTags(m_dir.filePath(QStringLiteral("missing.flac"))));
}

QTEST_GUILESS_MAIN(SongTagsTest)
#include "songtags_test.moc"
