// What mpv itself refuses when a name that is no song reaches it anyway: the
// recording window hands it only local files, and these guards hold behind
// that.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QTest>

#include <clocale>
#include <cmath>
#include <cstdint>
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

// A listening socket on the loopback address that counts who came.
class Listener {
 public:
  Listener() {
    m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof at;
    if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr*>(&at), size) != 0 ||
        ::listen(m_fd, 4) != 0 ||
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&at), &size) != 0) {
      return;
    }
    m_port = ntohs(at.sin_port);
  }
  ~Listener() {
    if (m_fd >= 0) ::close(m_fd);
  }
  Listener(const Listener&) = delete;
  Listener& operator=(const Listener&) = delete;
  int port() const { return m_port; }
  bool anyoneCame() const {
    const int client = ::accept(m_fd, nullptr, nullptr);
    if (client < 0) return false;
    ::close(client);
    return true;
  }

 private:
  int m_fd = -1;
  int m_port = 0;
};

}  // namespace

class MpvGuardsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { std::setlocale(LC_NUMERIC, "C"); }

  void notASong_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("folder holding a song") << "folder";
    QTest::newRow("play list file naming a song") << "playlist";
    QTest::newRow("extended play list file") << "extended";
    QTest::newRow("web address") << "http";
  }
  // Each is one file that cannot be played: never expanded into the songs
  // it names, never fetched.
  void notASong() {
    QFETCH(QString, kind);
    TempDir dir;
    const std::string song = dir.write("inside/song.wav", sorvel::testing::ToneWav(0.2));
    Listener server;
    QVERIFY(server.port() != 0);
    std::string path;
    if (kind == QStringLiteral("folder")) {
      path = dir / "inside";
    } else if (kind == QStringLiteral("playlist")) {
      path = dir.write("list.m3u", song + "\n");
    } else if (kind == QStringLiteral("extended")) {
      path = dir.write("list.m3u8", "#EXTM3U\n#EXTINF:1,x\n" + song + "\n");
    } else {
      path = "http://127.0.0.1:" + std::to_string(server.port()) + "/song.mp3";
    }

    MpvPlayer::Options options;
    options.audioOutput = "null";
    options.gapMilliseconds = 200;
    MpvPlayer player(options);
    QVERIFY(player.isStarted());
    std::vector<std::string> events;
    player.onEndOfStream = [&] { events.push_back("end " + player.fileName()); };
    player.onCannotPlay = [&](const std::string& p) { events.push_back("cannot " + p); };
    player.onNoSoundOutput = [&] { events.push_back("no output"); };
    player.setFileName(path);
    QTRY_VERIFY(!events.empty());
    // Room for whatever an expansion would have played.
    QTest::qWait(600);
    QCOMPARE(FromUtf8(events.front()), FromUtf8("cannot " + path));
    QCOMPARE(events.size(), std::size_t{1});
    QVERIFY(!server.anyoneCame());
  }
};

QTEST_GUILESS_MAIN(MpvGuardsTest)
#include "mpvguards_test.moc"
