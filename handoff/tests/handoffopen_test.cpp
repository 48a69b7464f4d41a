// The hand-off through the real desktop: the main window with the real
// services writes Sorvel.m3u and asks the desktop to open it. Run by
// check_handoff_opens.sh, which registers a recording handler for
// audio/x-mpegurl in a private XDG environment and names the files it writes.
#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "handoff/program.h"

namespace {

QByteArray Env(const char* name) {
  return qEnvironmentVariable(name).toUtf8();
}

QByteArray ReadAll(const QByteArray& path) {
  QFile file(QString::fromUtf8(path));
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class TestHandOffOpen : public QObject {
  Q_OBJECT

 private slots:
  void playListReachesTheAssociatedPlayer() {
    const QByteArray received = Env("SORVEL_RECEIVED");  // the handler's arguments
    const QByteArray handedOver = Env("SORVEL_HANDED");  // a copy of the file it got
    if (received.isEmpty()) QSKIP("run by check_handoff_opens.sh");

    sorvel::handoff::Program program;
    auto& window = program.window;
    auto& desktop = program.desktop;
    auto& folders = program.folders;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Songs that are there: anything else would be asked about first.
    QTemporaryDir music;
    const QByteArray folder = QFile::encodeName(music.path());
    for (const char* name : {"朝の歌.mp3", "b.mp3"}) {
      QFile song(QDir(music.path()).filePath(QString::fromUtf8(name)));
      QVERIFY(song.open(QIODevice::WriteOnly) && song.write("x") == 1);
    }
    window.playList().AppendEntry((folder + "/朝の歌.mp3").toStdString());
    window.playList().AppendEntry((folder + "/b.mp3").toStdString());

    window.findChild<QAbstractButton*>(QStringLiteral("btnPlay"))->click();

    const QByteArray file = QByteArray::fromStdString(folders.Temp()) + "Sorvel.m3u";
    const QByteArray blank = QByteArray::fromStdString(desktop.app().programFolder) + "/Blank.mp3";
    QTRY_VERIFY_WITH_TIMEOUT(ReadAll(handedOver).size() > 0, 20000);
    QCOMPARE(ReadAll(received), file + '\n');
    QCOMPARE(ReadAll(handedOver),
             folder + "/朝の歌.mp3\r\n" + blank + "\r\n" + folder + "/b.mp3\r\n" + blank + "\r\n");
  }
};

QTEST_MAIN(TestHandOffOpen)
#include "handoffopen_test.moc"
