// The loudness measure through the module Sorvel2 loads at its first song.
#include <QTest>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <future>
#include <string>
#include <vector>

#include "dubbing/loudnessmodule.h"
#include "tests/support/tempdir.h"
#include "tests/support/wavfile.h"

using sorvel::dubbing::ModuleMeasure;
using sorvel::loudness::Loudness;
using sorvel::testing::TempDir;

namespace {

// One second of a 1 kHz tone at half scale: 16-bit mono PCM at 44.1 kHz.
std::string KiloHertzTone() {
  constexpr int kRate = 44100;
  std::vector<std::int32_t> samples;
  samples.reserve(kRate);
  for (int i = 0; i < kRate; ++i) {
    samples.push_back(
        static_cast<std::int32_t>(0.5 * std::sin(2 * M_PI * 1000 * i / kRate) * 32767));
  }
  return sorvel::testing::WavBytes(kRate, 1, 16, samples);
}

const std::atomic<bool> kGoOn{false};

}  // namespace

class LoudnessModuleTest : public QObject {
  Q_OBJECT

 private slots:
  // The pool's threads may all ask first at once: one load, one answer.
  void measuresThroughTheModuleFromManyThreads() {
    TempDir dir;
    const std::string song = dir.write("tone.wav", KiloHertzTone());
    const auto measure = ModuleMeasure(SORVEL_LOUDNESS_MODULE);
    std::vector<std::future<Loudness>> results;
    results.reserve(4);
    for (int i = 0; i < 4; ++i) {
      results.push_back(std::async(std::launch::async, [&] { return measure(song, kGoOn); }));
    }
    const Loudness first = results[0].get();
    QVERIFY(first.decodable);
    QVERIFY(std::abs(first.durationSeconds - 1.0) < 0.05);
    // A half-scale sine: about -9 dBTP at its peak, and loud, not silent.
    QVERIFY2(first.truePeakDbtp > -7.0 && first.truePeakDbtp < -5.0,
             qPrintable(QString::number(first.truePeakDbtp)));
    QVERIFY(first.integratedLufs > -15.0 && first.integratedLufs < -3.0);
    for (int i = 1; i < 4; ++i) QCOMPARE(results[static_cast<std::size_t>(i)].get(), first);
    QVERIFY(!measure(dir / "missing.mp3", kGoOn).decodable);
    // The flag reaches the decoder inside the module.
    const std::atomic<bool> stop{true};
    QCOMPARE(measure(song, stop), sorvel::loudness::Undecodable());
  }

  void aMissingModuleMakesEverySongUndecodable() {
    TempDir dir;
    const std::string song = dir.write("tone.wav", KiloHertzTone());
    const auto measure = ModuleMeasure(dir / "sorvel2-loudness");
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("sorvel2-loudness")));
    QCOMPARE(measure(song, kGoOn), sorvel::loudness::Undecodable());
    QCOMPARE(measure(song, kGoOn), sorvel::loudness::Undecodable());  // and warns only once
  }
};

QTEST_GUILESS_MAIN(LoudnessModuleTest)
#include "loudnessmodule_test.moc"
