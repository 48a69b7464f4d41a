#pragma once

#include <QByteArray>
#include <QDebug>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

// Song files as a user's tools make them: real audio encoded by ffmpeg, with
// the tags its options give, and ID3v1 blocks with exactly the bytes a test
// wants in them.
namespace sorvel::testing {

// Half a second of silence as `path` (the extension picks the format), with
// what `extra` adds before the name (-metadata, muxer options).
inline bool MakeSong(const QString& path, const QStringList& extra = {}) {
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

// "-metadata key=value" for each pair.
inline QStringList Metadata(std::initializer_list<std::pair<const char*, const char*>> pairs) {
  QStringList args;
  for (const auto& [key, value] : pairs) {
    args << QStringLiteral("-metadata")
         << QString::fromUtf8(key) + QLatin1Char('=') + QString::fromUtf8(value);
  }
  return args;
}

// An MP3 of only MPEG frames: no ID3v2 tag, no Xing header.
inline bool MakeBareMp3(const QString& path) {
  return MakeSong(path, {QStringLiteral("-id3v2_version"), QStringLiteral("0"),
                         QStringLiteral("-write_xing"), QStringLiteral("0")});
}

// Appends an ID3v1 block whose title and artist fields hold these bytes.
inline bool AppendID3v1(const QString& path, const QByteArray& title, const QByteArray& artist) {
  QByteArray block(128, '\0');
  block.replace(0, 3, "TAG");
  block.replace(3, static_cast<int>(std::min<qsizetype>(title.size(), 30)), title.left(30));
  block.replace(33, static_cast<int>(std::min<qsizetype>(artist.size(), 30)), artist.left(30));
  QFile file(path);
  return file.open(QIODevice::Append) && file.write(block) == block.size();
}

}  // namespace sorvel::testing
