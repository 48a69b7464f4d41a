#pragma once

#include <QDateTime>
#include <QStatusBar>

#include <functional>

class QLabel;
class QTimer;

// The main windows' status bar: panel 1 the current date (short form),
// panel 2 the current time, both kept current by the bar's own timer, and
// panel 3 the song count ("全0曲" at start). The panels' object names are
// "panelDate", "panelTime" and "panelSongCount".
namespace sorvel::ui {

// From `time` to the start of the next minute, 1 to 60,000 ms: when a clock
// that shows minutes next changes.
int MillisecondsToNextMinute(const QTime& time);

class SongCountStatusBar : public QStatusBar {
  Q_OBJECT

 public:
  using Clock = std::function<QDateTime()>;

  explicit SongCountStatusBar(QWidget* parent = nullptr);

  // Writes SongCountText(count) into the third panel.
  void setSongCount(int count);

  QString dateText() const;
  QString timeText() const;
  QString songCountText() const;

  // Where the date and time come from; the system clock unless a test sets
  // another. Takes effect at once.
  void setClock(Clock clock);

  // When the panels are next brought up to date, in ms from now.
  int nextUpdateMilliseconds() const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void showClock();

  QLabel* m_date = nullptr;
  QLabel* m_time = nullptr;
  QLabel* m_count = nullptr;
  QTimer* m_timer = nullptr;
  Clock m_clock;
};

}  // namespace sorvel::ui
