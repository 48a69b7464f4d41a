#pragma once

#include <QWidget>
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

  explicit LevelMeter(QWidget* parent = nullptr);

  void feed(double leftDb, double rightDb);
  void resetClip();
  void setClock(Clock clock) { m_clock = std::move(clock); }

  const loudness::PeakMeter& meter() const { return m_meter; }
  std::int64_t now() const { return m_clock(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  loudness::PeakMeter m_meter;
  Clock m_clock;
};

}  // namespace sorvel::dubbing
