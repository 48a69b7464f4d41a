#pragma once

#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>

#include "core/loudness/peakmeter.h"

// The recording window's two-channel peak meter, -60 to 0 dBFS: a bar per
// channel, the held peak as a line, and a clip mark at the right end.
namespace sorvel::dubbing {

class LevelMeter : public QWidget {
  Q_OBJECT

 public:
  using Clock = std::function<std::int64_t()>;  // milliseconds of a steady clock

  // What a paint draws, in pixels: a reading that leaves it as it is needs
  // no repaint (the meter is fed 25 times a second, silence included).
  struct Picture {
    std::array<int, 2> length{};      // each bar's length
    std::array<int, 2> held{-1, -1};  // where the held peak's line is; -1: none
    std::array<bool, 2> clipped{};
    bool operator==(const Picture&) const = default;
  };
  static Picture Draw(const loudness::PeakMeter& meter, std::int64_t now, int width, int height);

  explicit LevelMeter(QWidget* parent = nullptr);

  void feed(double leftDb, double rightDb);
  void resetClip();
  void setClock(Clock clock) { m_clock = std::move(clock); }

  const loudness::PeakMeter& meter() const { return m_meter; }
  std::int64_t now() const { return m_clock(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void updateIfChanged();

  loudness::PeakMeter m_meter;
  Clock m_clock;
  Picture m_shown;  // as last painted or asked for
  bool m_shownValid = false;
};

}  // namespace sorvel::dubbing
