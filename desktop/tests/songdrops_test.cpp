/*
 * Runs a table of drops through SortDrop and checks which paths come out as the play list and
 * which as songs, then sends dragged songs through EncodeSongs and DecodeSongs. The data method
 * fills the rows, and QFETCH picks them up by column name in the test method. Each row gets its
 * own temporary folder with the same ten files, so rows differ just in what is dropped and in the
 * pattern.
 */
#include <QTest>

#include <string>
#include <vector>

#include "desktop/songdrops.h"
#include "tests/support/tempdir.h"

using sorvel::testing::TempDir;
using Paths = std::vector<std::string>;

// The test table carries its values as QVariant, so this type must be declared before addColumn
// and QFETCH can use it.
Q_DECLARE_METATYPE(Paths)

class SongDropsTest : public QObject {
  Q_OBJECT

 private slots:
  void dropSortsItsFiles_data();
  void dropSortsItsFiles();
  void draggedSongsKeepTheirBytes();
};

// "%" in a row stands for the temporary folder.
void SongDropsTest::dropSortsItsFiles_data() {
  QTest::addColumn<Paths>("dropped");
  QTest::addColumn<QString>("pattern");
  QTest::addColumn<QString>("playList");
  QTest::addColumn<Paths>("songs");
  // The pattern is *.mp3, yet a.wav is expected too: files dropped by name are neither filtered
  // nor sorted.
  QTest::newRow("files as dropped") << Paths{"%/top/z.mp3", "%/top/a.wav"} << "*.mp3"
                                    << "" << Paths{"%/top/z.mp3", "%/top/a.wav"};
  // Byte order: upper case and "_" before lower case, UTF-8 after ASCII; the
  // folder below and the list in the folder are left out.
  QTest::newRow("a folder's matching songs in byte order")
      << Paths{"%/top"} << "*.mp3;*.wav"
      << "" << Paths{"%/top/B.mp3", "%/top/_c.wav", "%/top/a.wav", "%/top/z.mp3", "%/top/曲.mp3"};
  // The list wins although a song is dropped before it, its upper-case ending counts, and the
  // first of the two lists is taken.
  QTest::newRow("a play list file loads alone")
      << Paths{"%/top/z.mp3", "%/list.M3U8", "%/other.m3u"} << "*.*"
      << "%/list.M3U8" << Paths{};
  QTest::newRow("what is gone is left out") << Paths{"%/gone.mp3", "%/top/z.mp3"} << "*.*"
                                            << "" << Paths{"%/top/z.mp3"};
}

void SongDropsTest::dropSortsItsFiles() {
  QFETCH(Paths, dropped);
  QFETCH(QString, pattern);
  QFETCH(QString, playList);
  QFETCH(Paths, songs);
  TempDir dir;
  for (const char* name :
       {"top/z.mp3", "top/a.wav", "top/B.mp3", "top/_c.wav", "top/曲.mp3", "top/notes.txt",
        "top/mix.m3u", "top/sub/deep.mp3", "list.M3U8", "other.m3u"}) {
    dir.write(name, "x");
  }
  const auto inDir = [&](std::string path) {
    if (!path.empty() && path[0] == '%') path = dir.path() + path.substr(1);
    return path;
  };
  for (std::string& path : dropped) path = inDir(path);
  for (std::string& path : songs) path = inDir(path);

  const sorvel::ui::DroppedFiles sorted =
      sorvel::ui::SortDrop(sorvel::RealFileSystem(), dropped, pattern.toStdString());
  QCOMPARE(sorted.playList, inDir(playList.toStdString()));
  QCOMPARE(sorted.songs, songs);
}

void SongDropsTest::draggedSongsKeepTheirBytes() {
  // The bytes 0xFF and 0xFE never occur in valid UTF-8, so a detour through QString would change
  // these names and fail the comparison.
  const sorvel::ui::DraggedSongs songs{"/m/\xff", {"a\xfe.mp3", "b.wav"}};
  sorvel::ui::DraggedSongs back;
  QVERIFY(sorvel::ui::DecodeSongs(sorvel::ui::EncodeSongs(songs), &back));
  QCOMPARE(back.folder, songs.folder);
  QCOMPARE(back.names, songs.names);
  // The length 5 is given because a plain C string would end at the first zero byte and repeat the
  // case before it.
  for (const QByteArray& bad : {QByteArray(), QByteArray("/m"), QByteArray("/m\0\0a", 5)}) {
    QVERIFY(!sorvel::ui::DecodeSongs(bad, &back));
  }
}

QTEST_MAIN(SongDropsTest)
#include "songdrops_test.moc"
