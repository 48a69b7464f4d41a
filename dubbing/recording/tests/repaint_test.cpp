/*
 * Checks the two decisions that save repaints: whether a meter reading alters the picture, and
 * whether a new slider value moves the handle. Both are tested as plain calculations from data
 * rows, without a window. One more test shows a real meter widget and counts the paint events it
 * receives, with time advanced by hand so that the held peak does not depend on the machine's
 * speed.
 */
#include <QTest>
#include <limits>
#include <vector>

#include "dubbing/recording/levelmeter.h"
#include "dubbing/recording/positioncontrols.h"

// The recording window's fast-changing parts repaint only when what they
// draw changes: the meter fed 25 times a second, the slider ten.
using namespace sorvel;
using dubbing::LevelMeter;
using dubbing::PositionControls;

namespace {

// One reading: the peaks of both channels in dBFS and the time in milliseconds, so 40 between
// readings is 25 a second.
struct Feed {
  double left;
  double right;
  std::int64_t at;
};
using Feeds = std::vector<Feed>;

constexpr double kSilent = -std::numeric_limits<double>::infinity();
// The meter's place in the window: 286 x 8 pixels, 276 of them the scale.
constexpr int kWidth = 286;
constexpr int kHeight = 8;

}  // namespace

// QTest columns carry these types in a QVariant, which needs them declared as metatypes. The macro
// specializes a Qt template and so has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Feed)
Q_DECLARE_METATYPE(Feeds)

class RepaintTest : public QObject {
  Q_OBJECT

 private slots:
  void meterPictureChangesOnlyWithWhatIsDrawn_data() {
    QTest::addColumn<Feeds>("before");
    QTest::addColumn<Feed>("next");
    QTest::addColumn<bool>("changes");
    QTest::newRow("the same reading") << Feeds{{-20, -20, 0}} << Feed{-20, -20, 40} << false;
    // 4.6 pixels a dB: -21.1 and -21.2 dBFS end on the same pixel.
    QTest::newRow("quieter within the pixel")
        << Feeds{{-21.1, -20, 0}} << Feed{-21.2, -20, 40} << false;
    // 0.4 dB is 1.84 pixels, more than one, so the bar's end must land on another pixel.
    QTest::newRow("a pixel quieter") << Feeds{{-21.1, -20, 0}} << Feed{-21.5, -20, 40} << true;
    QTest::newRow("the right channel alone") << Feeds{{-20, -20, 0}} << Feed{-20, -30, 40} << true;
    QTest::newRow("silence goes on")
        << Feeds{{kSilent, kSilent, 0}} << Feed{kSilent, kSilent, 40} << false;
    // 276 pixels at 4.6 a dB span 60 dB, so both readings lie under the bottom of the scale.
    QTest::newRow("below the scale as silence")
        << Feeds{{kSilent, kSilent, 0}} << Feed{-70, -80, 40} << false;
    QTest::newRow("the held peak stays")
        << Feeds{{-10, -10, 0}, {-30, -30, 40}} << Feed{-30, -30, 80} << false;
    // The reading repeats -30, so only the passing of time can change the picture.
    QTest::newRow("the held peak lets go")
        << Feeds{{-10, -10, 0}, {-30, -30, 40}} << Feed{-30, -30, 1500} << true;
    // -0.12 and -0.1 dBFS draw the same bar and held line: only the mark tells.
    QTest::newRow("the clip mark lights") << Feeds{{-0.12, -20, 0}} << Feed{-0.1, -20, 40} << true;
  }
  void meterPictureChangesOnlyWithWhatIsDrawn() {
    QFETCH(Feeds, before);
    QFETCH(Feed, next);
    QFETCH(bool, changes);
    loudness::PeakMeter meter;
    for (const Feed& f : before) meter.feed(f.left, f.right, f.at);
    // Each picture is drawn at the time of its own last reading, since the held peak depends on
    // time. A row therefore needs at least one reading in "before".
    const LevelMeter::Picture was = LevelMeter::Draw(meter, before.back().at, kWidth, kHeight);
    meter.feed(next.left, next.right, next.at);
    const LevelMeter::Picture now = LevelMeter::Draw(meter, next.at, kWidth, kHeight);
    QCOMPARE(now != was, changes);
  }

  // The widget itself: a reading on the same pixels asks for no paint.
  void meterPaintsOnlyWhenItsPictureChanges() {
    LevelMeter meter;
    std::int64_t now = 0;
    meter.setClock([&now] { return now; });
    meter.resize(kWidth, kHeight);
    meter.show();
    // The window's first paint should be over before the counter is installed, or it would be
    // counted as well.
    QVERIFY(QTest::qWaitForWindowExposed(&meter));
    int paints = 0;
    struct Counter : QObject {
      int* count;
      explicit Counter(int* c) : count(c) {}
      bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++*count;
        // False passes the event on, so the widget still paints while it is counted.
        return false;
      }
    } counter(&paints);
    meter.installEventFilter(&counter);
    meter.feed(-21.1, -20);
    QTRY_COMPARE(paints, 1);
    for (int i = 0; i < 5; ++i) {
      now += 40;
      meter.feed(-21.2, -20);
    }
    // A paint asked for by mistake would arrive only through the event loop; without this wait the
    // count would still be 1 and hide it.
    QTest::qWait(50);
    QCOMPARE(paints, 1);
    now += 40;
    meter.feed(-6, -20);
    QTRY_COMPARE(paints, 2);
  }

  void sliderHandleMovesOnlyOffItsPixel_data() {
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("span");
    QTest::addColumn<bool>("moves");
    // Tenths of a second over 270 pixels.
    QTest::newRow("4-minute song, a tenth on") << 2400 << 1000 << 1001 << 270 << false;
    // Ten tenths are 10 x 270 / 2400 = 1.125 pixels, so the handle is sure to leave its pixel.
    QTest::newRow("4-minute song, a second on") << 2400 << 1000 << 1010 << 270 << true;
    QTest::newRow("the same value") << 50 << 10 << 10 << 270 << false;
    // In a short song one tenth is already 270 / 50 = 5.4 pixels.
    QTest::newRow("5-second song, a tenth on") << 50 << 10 << 11 << 270 << true;
    QTest::newRow("back to the start") << 2400 << 2399 << 0 << 270 << true;
    // With a span of 0 there are no pixels to compare, and the change counts as a move.
    QTest::newRow("not laid out yet") << 2400 << 1000 << 1001 << 0 << true;
  }
  void sliderHandleMovesOnlyOffItsPixel() {
    QFETCH(int, maximum);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, span);
    QFETCH(bool, moves);
    QCOMPARE(PositionControls::HandleMoves(maximum, from, to, span), moves);
  }
};

QTEST_MAIN(RepaintTest)
#include "repaint_test.moc"
