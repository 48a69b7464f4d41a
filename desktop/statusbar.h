#pragma once

#include <QDateTime>
#include <QStatusBar>

#include <functional>
#include <memory>

#include "core/services/timer.h"

class QLabel;

// The main windows' status bar: panel 1 the current date (short form),
// panel 2 the current time, both kept current by the bar's own timer, and
// panel 3 the song count ("全0曲" at start), panel 4 the run's length and
// panel 5 what is left of the medium, shown only while it has a text. The
// panels' object names are "panelDate", "panelTime", "panelSongCount",
// "panelTotal" and "panelRemaining".
namespace sorvel::ui {

// From `time` to the next change of a clock that shows minutes (the start of
// the next minute, 1 to 60,000 ms) or seconds as well (the next second).
int MillisecondsToNextChange(const QTime& time, bool showsSeconds);

class SongCountStatusBar : public QStatusBar {
  Q_OBJECT

 public:
  using Clock = std::function<QDateTime()>;

  explicit SongCountStatusBar(QWidget* parent = nullptr);
  ~SongCountStatusBar() override;

  // Writes SongCountText(count) into the third panel.
  void setSongCount(int count);

  // Panel 4 and panel 5; an empty `remaining` hides panel 5, `over` shows it in red.
  void setRunTexts(const QString& total, const QString& remaining, bool over);

  QString dateText() const;
  QString timeText() const;
  QString songCountText() const;
  QString totalText() const;
  QString remainingText() const;  // empty while hidden
  bool remainingIsRed() const { return m_over; }

  // Where the date and time come from; the system clock unless a test sets
  // another. Takes effect at once.
  void setClock(Clock clock);

  // What wakes the bar to bring the panels up to date, started anew at every
  // update for the start of the next minute; the bar's own precise timer
  // unless a test hands in one it fires by hand. It must outlive the bar.
  void setTicker(Timer& ticker);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void showClock();

  QLabel* m_date = nullptr;
  QLabel* m_time = nullptr;
  QLabel* m_count = nullptr;
  QLabel* m_total = nullptr;
  QLabel* m_remaining = nullptr;
  bool m_over = false;
  std::unique_ptr<Timer> m_ownTicker;
  Timer* m_ticker = nullptr;
  Clock m_clock;
};

}  // namespace sorvel::ui
