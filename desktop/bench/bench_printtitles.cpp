// Titling 99 songs for the print dialog, as RequestFor does on the window's
// thread: the tags TagLib reads first (then ID3v1, then the name), against
// ID3v1 and the name alone, the titles the print dialog had before. Same
// files, same order, rounds interleaved; the page cache is warm on both
// sides, as it is after the list's lengths were read. Prints medians and
// their ratio; asserts nothing.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/print/tracklist.h"
#include "desktop/songtags.h"

namespace {

bool Run(const QStringList& args) {
  QProcess p;
  p.start(QStringLiteral("ffmpeg"), args);
  return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// Four-minute songs tagged as a user's ripper tags them: MP3s with ID3v2 and
// ID3v1, FLACs with Vorbis comments, every other one of each.
std::vector<std::string> MakeSongs(const QString& dir) {
  const QStringList tags{QStringLiteral("-metadata"), QStringLiteral("title=静かな夜"),
                         QStringLiteral("-metadata"), QStringLiteral("artist=歌手"),
                         QStringLiteral("-metadata"), QStringLiteral("album=アルバム")};
  const QStringList source{QStringLiteral("-v"),
                           QStringLiteral("error"),
                           QStringLiteral("-y"),
                           QStringLiteral("-f"),
                           QStringLiteral("lavfi"),
                           QStringLiteral("-i"),
                           QStringLiteral("anoisesrc=d=240:a=0.2:r=44100")};
  const QString mp3 = dir + QStringLiteral("/src.mp3"), flac = dir + QStringLiteral("/src.flac");
  if (!Run(source + tags +
           QStringList{QStringLiteral("-write_id3v1"), QStringLiteral("1"), QStringLiteral("-b:a"),
                       QStringLiteral("192k"), mp3}) ||
      !Run(source + tags + QStringList{flac})) {
    return {};
  }
  std::vector<std::string> songs;
  for (int i = 0; i < 99; ++i) {
    const QString from = i % 2 ? flac : mp3;
    const QString song = dir + QStringLiteral("/%1 song.").arg(i + 1, 2, 10, QLatin1Char('0')) +
                         from.section(QLatin1Char('.'), -1);
    if (!QFile::copy(from, song)) return {};
    songs.push_back(song.toStdString());
  }
  return songs;
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTemporaryDir dir;
  const std::vector<std::string> songs = MakeSongs(dir.path());
  if (songs.empty()) {
    std::fprintf(stderr, "could not make the songs (ffmpeg)\n");
    return 1;
  }
  const sorvel::ui::TagLibSongTags tags;
  const sorvel::FileSystem& fs = sorvel::RealFileSystem();
  std::vector<double> withTags, v1Only;
  std::size_t titled = 0;  // keeps the work from being optimised away
  for (int round = 0; round < 9; ++round) {
    QElapsedTimer t;
    t.start();
    titled += sorvel::print::TrackList(songs, fs).size();
    v1Only.push_back(t.nsecsElapsed() / 1e6);
    t.restart();
    titled += sorvel::print::TrackList(songs, fs, {&tags, {}}).size();
    withTags.push_back(t.nsecsElapsed() / 1e6);
  }
  const double a = Median(v1Only), b = Median(withTags);
  std::printf("titles of 99 songs (median of 9 interleaved rounds, %zu titled)\n", titled);
  std::printf("  ID3v1 and names only (before): %8.2f ms\n", a);
  std::printf("  TagLib tags, then ID3v1, names: %8.2f ms  (%.1fx)\n", b, b / a);
  return 0;
}
